/*
 * Tests for UploaderSettings, which reads the last folder, COM index and speed index from one key
 * of a Settings store into an UploaderSettingsValues, and writes them back with save. Each test
 * builds the Settings in a fresh TempFolder, so no key file exists unless the test writes one. The
 * tests cover the first run, odd hand-edited values and a key that cannot be read.
 */
#include "UploaderSettings.h"

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "platform/profile/ProfileFile.h"
#include "platform/settings/Settings.h"

using ravlin::platform::Settings;

TEST(UploaderSettings, FirstRunWritesTheDefaults)
{
    TempFolder tmp;
    EnvValue home("HOME", "/home/someone");
    Settings settings(tmp.path);
    UploaderSettings store(settings);
    UploaderSettingsValues v;
    // These starting values differ from the defaults, so the checks below prove that load replaces
    // them.
    v.comNumber = 2;
    v.baudRate = 1;
    store.load(v);
    EXPECT_EQ(v.lastDir, "/home/someone");
    EXPECT_EQ(v.comNumber, 0);
    EXPECT_EQ(v.baudRate, 3);
    EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "Path"), "/home/someone");
    EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "ComNumber"), "0");
    EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "BaudRate"), "3");
}

TEST(UploaderSettings, ValuesFromOutsideAndTheirWayBack)
{
    struct Case {
        const char* comNumber;
        const char* baudRate;
        int comRead;
        int baudRead;
        const char* baudAfterLoad;  // a speed index past the table is written back at once
        const char* comSaved;
        const char* baudSaved;
    };
    // Column order follows Case. For example, {"1","-1"} reads baud 3, because -1 is outside the
    // speed table. "3" is already stored after load, and save keeps it. {"12",…} reads COM 12 but
    // saves "1".
    const Case cases[] = {
        {"2", "2", 2, 2, "2", "2", "2"},
        {"12", "0", 12, 0, "0", "1", "0"},   // a hand-edited COM index reads whole, is stored by its first digit
        {"-", "-", 0, 0, "-", "0", "0"},     // no digits read as 0
        {" 3x", "7", 3, 3, "3", "3", "3"},
        {"1", "-1", 1, 3, "3", "1", "3"},
        {"0", "99999999999", 0, 3, "3", "0", "3"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        Settings settings(tmp.path);
        // A 400-character path checks that Path is neither cut short on read nor on save.
        const std::string longPath = "/data/" + std::string(400, 'p');
        settings.setRegistryString(UploaderSettings::kKey, "Path", longPath);
        settings.setRegistryString(UploaderSettings::kKey, "ComNumber", c.comNumber);
        settings.setRegistryString(UploaderSettings::kKey, "BaudRate", c.baudRate);
        UploaderSettings store(settings);
        UploaderSettingsValues v;
        store.load(v);
        EXPECT_EQ(v.lastDir, longPath);
        EXPECT_EQ(v.comNumber, c.comRead) << c.comNumber;
        EXPECT_EQ(v.baudRate, c.baudRead) << c.baudRate;
        // Checked before save, so any rewrite seen here was done by load itself.
        EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "BaudRate"), c.baudAfterLoad) << c.baudRate;
        store.save(v);
        EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "ComNumber"), c.comSaved) << c.comNumber;
        EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "BaudRate"), c.baudSaved) << c.baudRate;
        EXPECT_EQ(settings.getRegistryString(UploaderSettings::kKey, "Path"), longPath);
    }
}

TEST(UploaderSettings, AKeyThatCannotBeReadChangesNothingButTheFolder)
{
    TempFolder tmp;
    Settings settings(tmp.path);
    // A folder where the key's file belongs cannot be read as one.
    std::filesystem::create_directories(settings.fileForKey(UploaderSettings::kKey));
    UploaderSettings store(settings);
    UploaderSettingsValues v;
    v.lastDir = "/old";
    // The unreadable key leaves lastDir empty rather than "/old", with the defaults of 0 and 3 for
    // the indexes.
    store.load(v);
    EXPECT_EQ(v.lastDir, "");
    EXPECT_EQ(v.comNumber, 0);
    EXPECT_EQ(v.baudRate, 3);
    store.save(v);  // fails quietly
    // The failed save leaves the folder in place rather than replacing it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(settings.fileForKey(UploaderSettings::kKey)));
}
