/*
 * Tests for opening only regular files, for reading and for writing. Each test builds a private
 * temporary folder holding files, folders, FIFOs and symbolic links. It then checks four things:
 * only a regular file yields a descriptor, each refusal reads "path: reason", nothing is written
 * through a link, and nothing is written into a FIFO.
 */
#include "platform/files/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

// Temporary folder made by mkdtemp under the system temp directory and removed with all its
// contents when the test ends.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "ravlin-regular-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    // Writes bytes to a file in the folder, replacing any earlier contents. It returns the full
    // path, so a table row can create its file inline.
    std::string put(const char* name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// Whole contents of a file. A file that cannot be opened gives an empty string, because inserting
// a closed stream buffer copies no characters.
std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RegularFile, WritesOnlyRegularFilesAndNeverThroughALink)
{
    Folder d;
    const std::string target = d.put("target", "keep");
    fs::create_directory(d.path / "folder");
    ::mkfifo((d.path / "fifo").c_str(), 0600);
    ::mkfifo((d.path / "read-fifo").c_str(), 0600);
    // A FIFO with a reader opens at once for writing: the refusal must come from its kind.
    const int reader = ::open((d.path / "read-fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_symlink(target, d.path / "link");
    // A dangling link: an open that followed it with create would make created-by-link, which the
    // check after the loop rules out.
    fs::create_symlink(d.path / "created-by-link", d.path / "dangling");
    struct Case {
        std::string path;
        WriteStart start;
        const char* reason;  // empty: written
        std::string after;   // contents of path after the write
    };
    // An empty reason means success, and after is then compared with the file. For example,
    // "old\n" with AtEnd plus "line\n" gives "old\nline\n", while Emptied leaves only "line\n". On
    // refused rows after is not checked; the target's "keep" is checked once after the loop.
    const Case cases[] = {
        {(d.path / "new").string(), WriteStart::AtEnd, "", "line\n"},
        {d.put("old", "old\n"), WriteStart::AtEnd, "", "old\nline\n"},
        {d.put("emptied", "old\n"), WriteStart::Emptied, "", "line\n"},
        {(d.path / "folder").string(), WriteStart::AtEnd, "is a folder, not a regular file", ""},
        {(d.path / "fifo").string(), WriteStart::AtEnd, "is a named pipe (FIFO), not a regular file", ""},
        {(d.path / "fifo").string(), WriteStart::Emptied, "is a named pipe (FIFO), not a regular file", ""},
        {(d.path / "read-fifo").string(), WriteStart::AtEnd, "is a named pipe (FIFO), not a regular file", ""},
        {(d.path / "link").string(), WriteStart::AtEnd, "is a symbolic link, not a regular file", "keep"},
        {(d.path / "link").string(), WriteStart::Emptied, "is a symbolic link, not a regular file", "keep"},
        {(d.path / "dangling").string(), WriteStart::AtEnd, "is a symbolic link, not a regular file", ""},
        {"/dev/null", WriteStart::AtEnd, "is a device, not a regular file", ""},
        {(d.path / "no-folder" / "x").string(), WriteStart::AtEnd, "No such file or directory", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const int fd = openRegularFileForWriting(c.path, c.start, &error);
        // A non-empty reason expects a negative descriptor and the exact text path + ": " +
        // reason. For a missing parent folder that is the system's "No such file or directory".
        if (*c.reason) {
            EXPECT_LT(fd, 0);
            EXPECT_EQ(error, c.path + ": " + c.reason);
        } else {
            ASSERT_GE(fd, 0) << error;
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // a regular file is written as usual
            ASSERT_EQ(::write(fd, "line\n", 5), 5);
            ::close(fd);
            EXPECT_EQ(contents(c.path), c.after);
        }
    }
    EXPECT_EQ(contents(target), "keep");
    EXPECT_FALSE(fs::exists(d.path / "created-by-link"));
    char byte;
    // A read of 0 rather than -1 with EAGAIN also shows that no writer still holds read-fifo open.
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing reached the reader
    ::close(reader);
}

// emptyFile on a missing file succeeds, and appends then add to it in order. The error argument
// may be left out, and a FIFO is refused by both calls with the same reason.
TEST(RegularFile, AppendsAndEmptiesWithTheReason)
{
    Folder d;
    const std::string log = (d.path / "app.log").string();
    EXPECT_TRUE(emptyFile(log));
    EXPECT_TRUE(appendToFile(log, "a\n"));
    EXPECT_TRUE(appendToFile(log, "b\n"));
    EXPECT_EQ(contents(log), "a\nb\n");
    EXPECT_TRUE(emptyFile(log));
    EXPECT_EQ(contents(log), "");
    ::mkfifo((d.path / "fifo").c_str(), 0600);
    std::string error;
    EXPECT_FALSE(appendToFile((d.path / "fifo").string(), "x", &error));
    EXPECT_EQ(error, (d.path / "fifo").string() + ": is a named pipe (FIFO), not a regular file");
    EXPECT_FALSE(emptyFile((d.path / "fifo").string(), &error));
}

// Opening a FIFO for reading with no writer would normally wait for one, so this test only
// finishes if openRegularFile returns a refusal at once.
TEST(RegularFile, ReadsOnlyRegularFilesWithoutBlocking)
{
    Folder d;
    fs::create_directory(d.path / "folder");
    ::mkfifo((d.path / "fifo").c_str(), 0600);
    std::string error;
    EXPECT_LT(openRegularFile((d.path / "folder").string(), &error), 0);
    EXPECT_EQ(error, (d.path / "folder").string() + ": is a folder, not a regular file");
    EXPECT_LT(openRegularFile((d.path / "fifo").string(), &error), 0);
    EXPECT_EQ(error, (d.path / "fifo").string() + ": is a named pipe (FIFO), not a regular file");
    EXPECT_LT(openRegularFile("/dev/zero", &error), 0);
    EXPECT_EQ(error, "/dev/zero: is a device, not a regular file");
}

}  // namespace
