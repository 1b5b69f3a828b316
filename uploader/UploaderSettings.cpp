/*
 * Reads and writes the uploader's three values through a ProfileFile opened on the file that
 * Settings keeps for kKey. During load, each value that is missing gets its default, and that
 * default is written back at once. Save writes all three values every time.
 */
#include "UploaderSettings.h"

#include "platform/paths/Paths.h"
#include "platform/profile/ProfileFile.h"
#include "platform/settings/Settings.h"

using ravlin::platform::ProfileFile;

namespace {

constexpr const char* kSection = "Values";  // where Settings keeps a key's values

// Keeps only the first character of the decimal text: 3 gives "3", but 12 gives "1" and -1 gives
// "-".
std::string firstCharacter(int value) { return std::to_string(value).substr(0, 1); }

} // namespace

void UploaderSettings::load(UploaderSettingsValues& values) const
{
    values.lastDir.clear();
    ProfileFile key(settings_.fileForKey(kKey).string());
    if (!key.load())
        return;

    if (const auto path = key.value(kSection, "Path")) {
        values.lastDir = *path;
    } else {
        values.lastDir = ravlin::platform::homeDir().string();
        settings_.setRegistryString(kKey, "Path", values.lastDir);
    }
    if (key.hasKey(kSection, "ComNumber")) {
        values.comNumber = key.getInt(kSection, "ComNumber", 0);
    } else {
        values.comNumber = 0;
        settings_.setRegistryString(kKey, "ComNumber", "0");
    }
    // The fallback -1 fails the range test, so a missing key and a stored index such as 4 both
    // become 3 and are written back.
    const int baudRate = key.getInt(kSection, "BaudRate", -1);
    if (key.hasKey(kSection, "BaudRate") && baudRate >= 0 && baudRate <= 3) {
        values.baudRate = baudRate;
    } else {
        values.baudRate = 3;
        settings_.setRegistryString(kKey, "BaudRate", "3");
    }
}

void UploaderSettings::save(const UploaderSettingsValues& values) const
{
    settings_.setRegistryString(kKey, "Path", values.lastDir);
    settings_.setRegistryString(kKey, "ComNumber", firstCharacter(values.comNumber));
    settings_.setRegistryString(kKey, "BaudRate", firstCharacter(values.baudRate));
}
