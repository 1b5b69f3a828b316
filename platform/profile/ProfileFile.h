#pragma once
// Profile (INI) files with the semantics of the Windows profile functions.
//
// Sections and keys match without regard to case (ASCII and the Windows-1252 letters), the
// first of duplicate sections or keys wins, names and values are trimmed of blanks and tabs,
// a value enclosed in one pair of double or single quotes loses them on reading. Lines are read
// with LF or CRLF ends and written with CRLF. Writing a value replaces it in place and keeps every
// other line (comments, malformed lines, order). Files are written by AtomicFile, so a reader never
// sees a half-written file.
//
// Texts are byte strings (Windows-1252 in this system); no conversion happens here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravlin::platform {

class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // Reads the file at path(). A missing file is not an error: it gives an empty profile.
    // Any other failure (unreadable, a folder, too large) returns false with the reason in
    // *error and leaves the profile empty.
    bool load(std::string* error = nullptr);
    // Writes the whole profile to path() (AtomicFile). False with the reason on failure; the
    // previous file is then untouched. lockHeld: the caller holds the file's lock.
    bool save(std::string* error = nullptr, bool lockHeld = false) const;

    // In-memory text form (CRLF lines), and parsing of a text (LF or CRLF lines).
    std::string text() const;
    void parse(std::string_view text);

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // Section names and key names in file order (first occurrence of each).
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // The value, or std::nullopt when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;
    // Missing key: the default. Present: an optional sign and the leading decimal digits of the
    // value (0 when there are none), as GetPrivateProfileInt reads it; clamped to int32.
    std::int32_t getInt(std::string_view section, std::string_view key,
                        std::int32_t defaultValue) const;

    // Sets a value; creates the section (at the end) and the key (after the section's last
    // entry) when missing. Refuses (false, nothing changed) names or values that could not be
    // read back as written: a line break in any of them, an empty or "]"-bearing section name,
    // an empty key or one holding "=" or starting with "[" or ";".
    bool setString(std::string_view section, std::string_view key, std::string_view value);
    bool setInt(std::string_view section, std::string_view key, std::int64_t value);
    // Removes a key / a whole section (header and lines up to the next section).
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

    // Names compared as the profile functions compare them: ASCII and Windows-1252 letters
    // without regard to case, nothing trimmed.
    static bool sameName(std::string_view a, std::string_view b);

    static bool validSectionName(std::string_view section);
    static bool validKeyName(std::string_view key);
    static bool validValue(std::string_view value);

private:
    std::string path_;
    std::vector<std::string> lines_;  // each line as read, without its end
};

// One-call forms in the manner of the Windows functions; each reads the file anew.
std::string getProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view defaultValue = {});
std::int32_t getProfileInt(const std::string& path, std::string_view section,
                           std::string_view key, std::int32_t defaultValue);
// Read, change, write back, holding the file's lock throughout so that writers in other
// processes lose nothing of each other's changes. False (file untouched) when the file cannot be
// read or written, or change refuses.
bool updateProfile(const std::string& path, const std::function<bool(ProfileFile&)>& change,
                   std::string* error = nullptr);
bool writeProfileString(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view value,
                        std::string* error = nullptr);
bool deleteProfileKey(const std::string& path, std::string_view section, std::string_view key,
                      std::string* error = nullptr);
bool deleteProfileSection(const std::string& path, std::string_view section,
                          std::string* error = nullptr);

}  // namespace ravlin::platform
