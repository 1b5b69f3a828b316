/*
 * Tests for Paths against a temporary root and controlled environment variables. EnvGuard restores
 * each variable after the test. The tests cover the program folder, the order of data-folder
 * variables, config-folder fallbacks and mode, the home fallback, and where resources and written
 * files go.
 */
#include "platform/paths/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

// Sets or unsets environment variables for one test and restores them afterwards.
class EnvGuard {
public:
    // The old value is saved before each change. Setting one variable twice saves twice, and the
    // reverse restore leaves the first saved, original value last.
    void set(const char* name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "ravlin-paths-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    EnvGuard env_;
};

}  // namespace

TEST_F(PathsTest, ProgramDirIsTheFolderOfTheRunningExecutable)
{
    const fs::path dir = programDir();
    // Expects the test executable to be named platform_paths_tests.
    EXPECT_TRUE(fs::exists(dir / "platform_paths_tests")) << dir;
    EXPECT_EQ(programFile("English.tra"), dir / "English.tra");
}

TEST_F(PathsTest, DataDirFollowsItsVariablesInOrder)
{
    env_.set("HOME", root_.string());
    env_.set("RAVLIN_DATA_DIR", std::nullopt);
    env_.set("XDG_STATE_HOME", std::nullopt);
    // With HOME at the root and both variables unset, the folder is root/.local/state/ravlin.
    EXPECT_EQ(dataDir(false), root_ / ".local/state/ravlin");

    env_.set("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(dataDir(false), root_ / ".local/state/ravlin");

    env_.set("XDG_STATE_HOME", (root_ / "state").string());
    EXPECT_EQ(dataDir(false), root_ / "state/ravlin");
    EXPECT_FALSE(fs::exists(root_ / "state/ravlin")) << "create=false makes nothing";

    env_.set("RAVLIN_DATA_DIR", (root_ / "own").string());
    // RAVLIN_DATA_DIR wins even though XDG_STATE_HOME is still set, and dataDir() with its default
    // create makes the folder.
    EXPECT_EQ(dataDir(), root_ / "own");
    EXPECT_TRUE(fs::is_directory(root_ / "own"));
    EXPECT_EQ(dataFile("QOVMARL.log"), root_ / "own/QOVMARL.log");
}

TEST_F(PathsTest, ConfigDirFollowsXdgConfigHomeAndIsCreatedPrivate)
{
    env_.set("HOME", root_.string());
    env_.set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(configDir(false), root_ / ".config/ravlin");
    // An empty XDG_CONFIG_HOME behaves like an unset one.
    env_.set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(configDir(false), root_ / ".config/ravlin");
    env_.set("XDG_CONFIG_HOME", (root_ / "cfg").string());
    const fs::path dir = configDir();
    EXPECT_EQ(dir, root_ / "cfg/ravlin");
    ASSERT_TRUE(fs::is_directory(dir));
    // Masked to all permission bits, the folder must be exactly owner_all, that is 0700.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PathsTest, HomeFallsBackToThePasswordDatabase)
{
    env_.set("HOME", std::nullopt);
    // Only checks that some folder is found, whether from the password database or the current
    // folder.
    EXPECT_FALSE(homeDir().empty());
}

// Data files beside the program in a build tree, under share/ravlin once installed; a file the
// program writes goes to the data folder where its folder is not the user's to write.
TEST_F(PathsTest, ResourcesSitUnderShareOnceInstalledAndWritesFallBackToTheDataFolder)
{
    const fs::path build = root_ / "build" / "bin";
    const fs::path prefix = root_ / "prefix";
    fs::create_directories(build);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "ravlin");
    // build/bin has no ../share/ravlin, so it is its own resource folder; prefix/bin maps to
    // prefix/share/ravlin.
    EXPECT_EQ(resourceDirOf(build), build);
    EXPECT_EQ(resourceDirOf(prefix / "bin"), prefix / "share" / "ravlin");

    env_.set("RAVLIN_DATA_DIR", (root_ / "state").string());
    EXPECT_EQ(writableFile(build, "trame.txt"), build / "trame.txt");
    // The missing folder is not writable, so the file goes under RAVLIN_DATA_DIR.
    EXPECT_EQ(writableFile(root_ / "missing", "trame.txt"), root_ / "state" / "trame.txt");
}
