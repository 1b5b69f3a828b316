/*
 * Tests StartSysInfo, which starts a system information program found through registry values kept
 * by Settings, and otherwise shows the caller's message and title in an Ok box. It also tests
 * GetKeyValue on a key that is missing. Settings is rooted in a fresh temporary folder, so the
 * values set here stay within this test.
 */
#include "platform/ui/SysInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestApp.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {

// A temporary folder made by mkdtemp, which replaces the trailing XXXXXX in place; it is removed
// with all its contents when the test ends.
struct Dossier {
    Dossier()
    {
        std::string modele = (std::filesystem::temp_directory_path() / "sysinfo-XXXXXX").string();
        chemin = ::mkdtemp(modele.data());
    }
    ~Dossier() { std::filesystem::remove_all(chemin); }
    std::filesystem::path chemin;
};

TEST(SysInfo, MissingProgramShowsTheCallersTextAndANamedOneStarts)
{
    testApp();
    Dossier d;
    Settings reglages(d.chemin);
    ScriptedDialogs dialogues;
    dialogues.answer(MsgAnswer::Ok);
    StartSysInfo(reglages, dialogues, "not available", "Title");
    ASSERT_EQ(dialogues.questionCount(), 1u);
    EXPECT_EQ(dialogues.lastQuestion().text, "not available");
    EXPECT_EQ(dialogues.lastQuestion().title, "Title");
    EXPECT_EQ(dialogues.lastQuestion().buttons, MsgButtons::Ok);

    // A folder named by the second key, without the program in it: the same message.
    ASSERT_TRUE(reglages.setRegistryString("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                                           d.chemin.string()));
    dialogues.answer(MsgAnswer::Ok);
    StartSysInfo(reglages, dialogues, "not available", "Title");
    EXPECT_EQ(dialogues.questionCount(), 2u);

    // The program found in that folder starts; nothing is asked.
    const auto programme = d.chemin / "MSINFO32.EXE";
    { std::ofstream(programme) << "#!/bin/sh\nexit 0\n"; }
    // The file is a shell script with owner execute permission, so it can be started as a program
    // here.
    std::filesystem::permissions(programme, std::filesystem::perms::owner_all);
    StartSysInfo(reglages, dialogues, "not available", "Title");
    EXPECT_EQ(dialogues.questionCount(), 2u);

    std::string valeur = "x";
    // A missing key gives false and empties the out value, which started as "x".
    EXPECT_FALSE(GetKeyValue(reglages, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", valeur));
    EXPECT_EQ(valeur, "");
}

}  // namespace
