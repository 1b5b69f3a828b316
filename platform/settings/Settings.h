#pragma once
// Per-user settings of every program, in the manner of VB's GetSetting/SaveSetting and of
// registry keys, stored as profile files under configDir() (see platform/paths).
//
// GetSetting(app, section, key): file "<app>.ini", section and key as given.
// Registry-style keys ("SOFTWARE\QUELVANOR\MARUP", value "Path"): file
// "registry/<key path>.ini", section "Values". Application names and key paths are matched
// without regard to case and turned into safe file names (every byte outside letters, digits,
// "-" and "_" is written as %XX; "\" and "/" separate key components, written as "."), so no
// name can reach outside the settings folder.
//
// Values are stored so that they read back byte for byte (leading/trailing blanks and quotes
// survive). Values or names with a line break are refused.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ravlin::platform {

class Settings {
public:
    // Settings stored under the given folder (tests use a temporary one).
    explicit Settings(std::filesystem::path folder);
    // Settings of the current user, under configDir().
    static Settings forUser();

    const std::filesystem::path& folder() const { return folder_; }

    std::string getSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // False when the value could not be stored (refused name/value, folder or file not writable).
    bool saveSetting(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view value, std::string* error = nullptr) const;
    // Removes one key, or the whole section when key is empty.
    bool deleteSetting(std::string_view app, std::string_view section,
                       std::string_view key = {}, std::string* error = nullptr) const;

    std::string getRegistryString(std::string_view keyPath, std::string_view valueName,
                                  std::string_view defaultValue = {}) const;
    std::int32_t getRegistryInt(std::string_view keyPath, std::string_view valueName,
                                std::int32_t defaultValue) const;
    bool setRegistryString(std::string_view keyPath, std::string_view valueName,
                           std::string_view value, std::string* error = nullptr) const;
    bool setRegistryInt(std::string_view keyPath, std::string_view valueName, std::int64_t value,
                        std::string* error = nullptr) const;

    // The file that holds an application's settings / a registry key's values.
    std::filesystem::path fileForApp(std::string_view app) const;
    std::filesystem::path fileForKey(std::string_view keyPath) const;

    // The safe file-name form of one name (lower-cased, escaped), never empty, never "." or "..".
    static std::string safeName(std::string_view name);

private:
    std::filesystem::path folder_;
};

// VB-style calls on the current user's settings.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});
bool SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view value);
bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key = {});

}  // namespace ravlin::platform
