/*
 * Tests the atomic writer from outside: the shared safe-write cases, backup modes, failures that
 * must leave the target untouched with no temporary, writes through links, and a second write from
 * the same thread. Each test works in its own temporary folder. It counts the folder's entries to
 * catch a leftover hidden file.
 */
#include "platform/files/AtomicFile.h"

#include "files/SafeWriteCases.h"
#include "kvt/DossierTemporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace ravlin::platform;
using ravlin::testkit::safewrite::modeOf;
using ravlin::testkit::safewrite::put;
using ravlin::testkit::safewrite::read;

namespace {

// The test kit's temporary folder, by path.
class TempDir : public ravlin::testkit::DossierTemporaire {
public:
    const fs::path& path() const { return chemin(); }
    fs::path operator/(const std::string& name) const { return chemin() / name; }
    std::size_t entries() const
    {
        // Hidden names count too, so a ".x.tmp" or ".x.lock" left behind raises the number.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(chemin()), {}));
    }
};

}  // namespace

TEST(AtomicFile, MeetsTheCasesOfEveryWriter)
{
    TempDir dir;
    ravlin::testkit::checkSafeWrites(
        dir.path(), {".dat", [](const std::string& p) { return writeFileAtomically(p, "new bytes"); }, {}});
}

TEST(AtomicFile, ABackupTakesTheModeOfTheFileItCopies)
{
    struct Case {
        const char* name;
        const char* source;  // nullptr: no source file
        mode_t sourceMode;
        bool ok;
    };
    // The missing source must fail with a message naming doc.ecr and leave the older backup in
    // place.
    const Case cases[] = {
        {"private file", "content", 0600, true},
        {"shared file", "content", 0664, true},
        {"empty file", "", 0640, true},
        {"missing file", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path from = dir / "doc.ecr";
        const fs::path to = dir / "doc.bak";
        if (c.source) put(from, c.source, c.sourceMode);
        put(to, "older backup", 0644);
        std::string error;
        EXPECT_EQ(copyFileAtomically(from.string(), to.string(), &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(read(to), c.source);
            // E.g. a 0600 source gives a 0600 backup, although the backup it replaces was 0644.
            EXPECT_EQ(modeOf(to), c.sourceMode);
        } else {
            EXPECT_NE(error.find("doc.ecr"), std::string::npos) << error;
            EXPECT_EQ(read(to), "older backup");
        }
        // The expected entries are the two files, or only the backup when there is no source.
        EXPECT_EQ(dir.entries(), c.source ? 2u : 1u) << "nothing but the two files";
    }
}

TEST(AtomicFile, EveryFailureLeavesTheFileAndNoTemporary)
{
    TempDir dir;
    const fs::path file = dir / "keep.cfg";
    put(file, "old", 0644);

    {  // Abandoned in the middle of the write (the writer failed or threw).
        AtomicFile f;
        ASSERT_TRUE(f.open(file.string()));
        // Leaving the block runs the destructor, which abandons the half-written temporary.
        ASSERT_TRUE(f.write("half"));
    }
    EXPECT_EQ(read(file), "old");
    // The single entry also shows that the lock file went with the abandon.
    EXPECT_EQ(dir.entries(), 1u);

    // The target is a folder, or its folder is missing: a clear error naming the file.
    fs::create_directory(dir / "sub.cfg");
    std::string error;
    EXPECT_FALSE(writeFileAtomically((dir / "sub.cfg").string(), "x", &error));
    EXPECT_NE(error.find("sub.cfg: is a folder, not a regular file"), std::string::npos) << error;
    // This fails while creating the lock file in the missing folder, and the message carries the
    // target's name.
    EXPECT_FALSE(writeFileAtomically((dir / "none/x.cfg").string(), "x", &error));
    EXPECT_NE(error.find("x.cfg"), std::string::npos) << error;
    fs::remove(dir / "sub.cfg");

    // A link that leads round in a circle is refused, not replaced.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    // followLinks gives up after its hop bound with ELOOP, before any lock is taken.
    EXPECT_FALSE(writeFileAtomically((dir / "loop1").string(), "x", &error));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "loop1")));
    fs::remove(dir / "loop1");
    fs::remove(dir / "loop2");

    // The folder takes no new file (not for root, who ignores folder permissions).
    if (::geteuid() != 0) {
        // With read and search permission only, the lock file cannot be created, so the write
        // fails before any temporary exists.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(writeFileAtomically(file.string(), "new", &error));
        EXPECT_FALSE(error.empty());
        fs::permissions(dir.path(), fs::perms::owner_all);
    }
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(AtomicFile, ALinkToAMissingFileCreatesItsTarget)
{
    TempDir dir;
    // The link dangles until the write creates later.cfg.
    fs::create_symlink("later.cfg", dir / "now.cfg");
    ASSERT_TRUE(writeFileAtomically((dir / "now.cfg").string(), "made"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "now.cfg")));
    EXPECT_EQ(read(dir / "later.cfg"), "made");
}

TEST(AtomicFile, ASecondWriteOfTheSameFileFromTheWritingThreadFailsAndTheFirstCompletes)
{
    TempDir dir;
    const std::string file = (dir / "doc.ecr").string();
    AtomicFile outer;
    ASSERT_TRUE(outer.open(file));
    // As a save started from an event handled in the middle of a save.
    std::string error;
    // FileLock refuses a lock this thread already holds at once, instead of waiting on itself.
    EXPECT_FALSE(writeFileAtomically(file, "inner", &error));
    EXPECT_NE(error.find("already being written"), std::string::npos) << error;
    ASSERT_TRUE(outer.write("outer"));
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(read(file), "outer");
    EXPECT_EQ(dir.entries(), 1u);
    // commit released the lock and removed the lock file, so a new write goes through.
    EXPECT_TRUE(writeFileAtomically(file, "again"));  // the lock went with the first write
}
