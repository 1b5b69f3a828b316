/*
 * Exercises Settings against a fresh temporary folder per test: profile values read back
 * unchanged, one CRLF ini file per application, refusal of line breaks and section brackets, file
 * names that stay inside the settings folder, registry-style keys, and the free
 * GetSetting/SaveSetting/DeleteSetting calls. Each test builds its own Settings on root_, and the
 * fixture removes the whole tree afterwards, so tests share no files. The lower- and upper-case
 * reads show that application, section and key names are matched without regard to case.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "ravlin-settings-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the
        // folder, so tmpl must be a writable buffer; the result becomes root_.
        root_ = ::mkdtemp(tmpl.data());
    }
    // remove_all deletes everything the test wrote, including the ravlin subfolder and the
    // registry files.
    void TearDown() override { fs::remove_all(root_); }

    std::string read(const fs::path& p)
    {
        // Binary mode keeps the CRLF line ends, so the expected texts are compared exactly as
        // written.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path root_;
};

}  // namespace

TEST_F(SettingsTest, SavedSettingsReadBackByteForByte)
{
    // The folder does not exist yet; the exists check at the end shows that saving creates it.
    const Settings s(root_ / "ravlin");
    // Before anything is saved, the default comes back unchanged.
    EXPECT_EQ(s.getSetting("Generateur", "Language", "Langue", "English"), "English");
    // Empty text, surrounding blanks, quotes, '=', backslashes, high bytes, brackets and ';' must
    // all come back byte for byte, so none may be trimmed, unquoted or read as a comment.
    const std::vector<std::string> values = {
        "French", "", "  leading and trailing  ", "\"quoted\"", "'", "a=b", "C:\\dir\\x.ecr",
        "/home/u/\xE9\xE8.ecr", "[x]", ";semi"};
    for (const std::string& v : values) {
        ASSERT_TRUE(s.saveSetting("Generateur", "Sauvegarde Ancien Noms", "Fichier1", v)) << v;
        // Other spellings of the same names reach the value that was just saved.
        EXPECT_EQ(s.getSetting("generateur", "sauvegarde ancien noms", "FICHIER1", "dflt"), v);
    }
    EXPECT_TRUE(fs::exists(root_ / "ravlin" / "generateur.ini"));
}

TEST_F(SettingsTest, OneFileperApplicationWithCrlfProfileLines)
{
    const Settings s(root_);
    ASSERT_TRUE(s.saveSetting("Generateur", "Language", "Langue", "French"));
    ASSERT_TRUE(s.saveSetting("Generateur", "Sauvegarde Ancien Noms", "Fichier1", "/a.ecr"));
    // The blank in the application name becomes %20 in the file name, and each application gets
    // its own file.
    ASSERT_TRUE(s.saveSetting("Other App", "S", "k", "v"));
    EXPECT_EQ(read(root_ / "generateur.ini"),
              "[Language]\r\nLangue=French\r\n[Sauvegarde Ancien Noms]\r\nFichier1=/a.ecr\r\n");
    EXPECT_EQ(read(root_ / "other%20app.ini"), "[S]\r\nk=v\r\n");
    // Sections live in each application's own file, so another application has no Language
    // section.
    EXPECT_EQ(s.getSetting("Other App", "Language", "Langue", "none"), "none");

    ASSERT_TRUE(s.deleteSetting("Generateur", "Language", "Langue"));
    EXPECT_EQ(s.getSetting("Generateur", "Language", "Langue", "gone"), "gone");
    ASSERT_TRUE(s.deleteSetting("Generateur", "Sauvegarde Ancien Noms"));
    // Deleting a whole section leaves the other section's header in the file, now with no keys.
    EXPECT_EQ(read(root_ / "generateur.ini"), "[Language]\r\n");
    // Deleting from an application that never saved anything succeeds.
    EXPECT_TRUE(s.deleteSetting("Never saved", "S", "k"));
}

TEST_F(SettingsTest, RefusesLineBreaksAndKeepsTheFile)
{
    const Settings s(root_);
    ASSERT_TRUE(s.saveSetting("App", "S", "k", "v"));
    std::string error;
    // A value holding CR/LF could start a new section; the save is refused, an error text is
    // given, and the file keeps its earlier content.
    EXPECT_FALSE(s.saveSetting("App", "S", "k", "a\r\n[Evil]\r\nx=1", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(s.saveSetting("App", "S", "k\nj", "v"));
    // A ']' in a section name is refused like a line break.
    EXPECT_FALSE(s.saveSetting("App", "S]", "k", "v"));
    EXPECT_EQ(read(root_ / "app.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(SettingsTest, NamesNeverLeaveTheSettingsFolder)
{
    const Settings s(root_ / "cfg");
    // Parent references, dots, empty text, separators and '~' must each map to a file directly
    // inside the folder, with a name that does not start with a dot.
    for (const char* name : {"../../etc/passwd", "..", ".", "", "a/b", "\\..\\x", "~root"}) {
        const fs::path app = s.fileForApp(name);
        EXPECT_EQ(app.parent_path(), root_ / "cfg") << name;
        EXPECT_NE(app.filename().string().front(), '.') << name;
        const fs::path key = s.fileForKey(name);
        EXPECT_EQ(key.parent_path(), root_ / "cfg" / "registry") << name;
        EXPECT_NE(key.filename().string().front(), '.') << name;
    }
    EXPECT_EQ(Settings::safeName("Generateur"), "generateur");
    // Dots are escaped, so a name can never be "." or "..", and a dot stays free to join key
    // components.
    EXPECT_EQ(Settings::safeName("a.b"), "a%2Eb");
    EXPECT_EQ(s.fileForKey("SOFTWARE\\QUELVANOR\\MARUP"),
              root_ / "cfg" / "registry" / "software.quelvanor.marup.ini");
    // Backslash and slash both separate components, case is ignored, and a trailing separator adds
    // nothing.
    EXPECT_EQ(s.fileForKey("software/quelvanor/marup\\"), s.fileForKey("SOFTWARE\\QUELVANOR\\MARUP"));
    // Component boundaries cannot be forged with a dot inside a component.
    EXPECT_NE(s.fileForKey("a.b\\c"), s.fileForKey("a\\b.c"));
}

TEST_F(SettingsTest, RegistryKeysHoldStringsAndNumbers)
{
    const Settings s(root_);
    const char* key = "SOFTWARE\\QUELVANOR\\MARUP";
    EXPECT_EQ(s.getRegistryInt(key, "ComNumber", 1), 1);
    EXPECT_EQ(s.getRegistryString(key, "Path", "none"), "none");
    ASSERT_TRUE(s.setRegistryString(key, "Path", "/home/u/prog.hex"));
    ASSERT_TRUE(s.setRegistryInt(key, "ComNumber", 2));
    ASSERT_TRUE(s.setRegistryInt(key, "BaudRate", 57600));
    EXPECT_EQ(s.getRegistryString("software\\quelvanor\\marup", "path"), "/home/u/prog.hex");
    EXPECT_EQ(s.getRegistryInt(key, "ComNumber", 1), 2);
    EXPECT_EQ(s.getRegistryInt(key, "BaudRate", 0), 57600);
}

TEST_F(SettingsTest, VbStyleCallsUseXdgConfigHome)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    EXPECT_EQ(GetSetting("Generateur", "Language", "Langue", "English"), "English");
    EXPECT_TRUE(SaveSetting("Generateur", "Language", "Langue", "French"));
    EXPECT_EQ(GetSetting("Generateur", "Language", "Langue", "English"), "French");
    EXPECT_TRUE(fs::exists(root_ / "ravlin" / "generateur.ini"));
    EXPECT_TRUE(DeleteSetting("Generateur", "Language", "Langue"));
    EXPECT_EQ(GetSetting("Generateur", "Language", "Langue", "English"), "English");
    // Puts the variable back, or removes it if it was unset, so later tests see the same
    // environment.
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}
