/*
 * Maps VB-style settings and registry-style values onto profile files under one folder. Each
 * application gets "<safe name>.ini", and each key path gets "registry/<safe parts joined by
 * dots>.ini" with section "Values". Reads go straight to getProfileString or getProfileInt. Every
 * write goes through writeValue, which refuses names and values the profile cannot hold, creates a
 * missing folder, and quotes values whose ends would be trimmed or unquoted. The free functions
 * act on forUser(), a fresh Settings over configDir(false) on each call.
 */
#include "platform/settings/Settings.h"

#include "platform/paths/Paths.h"
#include "platform/profile/ProfileFile.h"

#include <system_error>

namespace ravlin::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRegistrySection = "Values";

// Values go in quotes when the profile's trimming or unquoting would change them.
std::string storedForm(std::string_view value)
{
    if (value.empty()) return {};
    const auto special = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    // Only the first and last characters decide: " a" and "a'" are stored wrapped in double
    // quotes, while "a b" is stored unchanged.
    if (special(value.front()) || special(value.back()))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

bool ensureFolder(const fs::path& folder, std::string* error)
{
    std::error_code ec;
    // A folder that already exists is used with whatever permissions it has.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec) {
        if (error) *error = folder.string() + ": " + ec.message();
        return false;
    }
    // Only a newly made folder is set to owner-only access, and only that last folder, not any
    // parents created with it. A failure to set the permissions does not stop the write.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

bool writeValue(const fs::path& file, std::string_view section, std::string_view key,
                std::string_view value, std::string* error)
{
    // The names and the value are checked before any folder is created, so a refused write leaves
    // the disk unchanged.
    if (!ProfileFile::validValue(value) || !ProfileFile::validSectionName(section) ||
        !ProfileFile::validKeyName(key)) {
        if (error) *error = "setting name or value cannot be stored (line break or reserved sign)";
        return false;
    }
    if (!ensureFolder(file.parent_path(), error)) return false;
    return writeProfileString(file.string(), section, key, storedForm(value), error);
}

}  // namespace

Settings::Settings(fs::path folder) : folder_(std::move(folder)) {}

Settings Settings::forUser() { return Settings(configDir(false)); }

// Folds case so that "MyApp" and "MYAPP" share a file; for example, "My.App" becomes "my%2Eapp".
// Because "." is always escaped, the result can never be "." or "..".
std::string Settings::safeName(std::string_view name)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        // Only ASCII letters are folded; every byte from 0x80 up is escaped, so 0xC3 becomes %C3.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Every "%" produced by escaping is followed by two hex digits, so this lone "%" cannot
    // collide with any non-empty name.
    if (out.empty()) out = "%";  // the empty name still gets a file of its own
    return out;
}

fs::path Settings::fileForApp(std::string_view app) const
{
    return folder_ / (safeName(app) + ".ini");
}

// Splits on "\" and "/" and drops empty parts, so "SOFTWARE\\A//B" gives "software.a.b". A dot
// inside a part is escaped, so the part "a.b" gives "a%2Eb" and does not collide with the two
// parts "a" and "b".
fs::path Settings::fileForKey(std::string_view keyPath) const
{
    std::string name;
    std::size_t start = 0;
    // Using <= lets the part after the last separator be handled too; start then becomes size + 1,
    // which ends the loop.
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = keyPath.size();
        const std::string_view part = keyPath.substr(start, end - start);
        if (!part.empty()) {
            if (!name.empty()) name += '.';
            name += safeName(part);
        }
        start = end + 1;
    }
    // A key path made only of separators, or an empty one, maps to the "%" file.
    if (name.empty()) name = "%";
    return folder_ / "registry" / (name + ".ini");
}

std::string Settings::getSetting(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view defaultValue) const
{
    return getProfileString(fileForApp(app).string(), section, key, defaultValue);
}

bool Settings::saveSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view value, std::string* error) const
{
    return writeValue(fileForApp(app), section, key, value, error);
}

bool Settings::deleteSetting(std::string_view app, std::string_view section, std::string_view key,
                             std::string* error) const
{
    const fs::path file = fileForApp(app);
    std::error_code ec;
    // A missing file counts as success, since there is nothing to delete.
    if (!fs::exists(file, ec)) return true;
    return key.empty() ? deleteProfileSection(file.string(), section, error)
                       : deleteProfileKey(file.string(), section, key, error);
}

std::string Settings::getRegistryString(std::string_view keyPath, std::string_view valueName,
                                        std::string_view defaultValue) const
{
    return getProfileString(fileForKey(keyPath).string(), kRegistrySection, valueName,
                            defaultValue);
}

std::int32_t Settings::getRegistryInt(std::string_view keyPath, std::string_view valueName,
                                      std::int32_t defaultValue) const
{
    return getProfileInt(fileForKey(keyPath).string(), kRegistrySection, valueName, defaultValue);
}

bool Settings::setRegistryString(std::string_view keyPath, std::string_view valueName,
                                 std::string_view value, std::string* error) const
{
    return writeValue(fileForKey(keyPath), kRegistrySection, valueName, value, error);
}

bool Settings::setRegistryInt(std::string_view keyPath, std::string_view valueName,
                              std::int64_t value, std::string* error) const
{
    // The integer is stored as decimal text through the same quoting and checks as any other
    // string.
    return writeValue(fileForKey(keyPath), kRegistrySection, valueName, std::to_string(value),
                      error);
}

std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    // Each call builds a fresh Settings for the current user, and no error text is passed back to
    // the caller.
    return Settings::forUser().getSetting(app, section, key, defaultValue);
}

bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view value)
{
    return Settings::forUser().saveSetting(app, section, key, value);
}

bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key)
{
    return Settings::forUser().deleteSetting(app, section, key);
}

}  // namespace ravlin::platform
