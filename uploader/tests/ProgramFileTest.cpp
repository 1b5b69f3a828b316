/*
 * Checks that ProgramFile reads a program as a text-mode stream. CR LF becomes LF, a lone CR and
 * NUL bytes stay, and 0x1A ends the file. Each case writes raw bytes to a temporary file, opens it
 * and compares count() and the lines from nextLine() against expected values, before and after
 * rewind(). Other tests show that anything but a regular file is refused with a reason, without
 * blocking. They also show that a line past kMaxLineBytes stops reading with a status, and that a
 * shared cancel flag stops both reading and counting.
 */
#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

#include "TestEnv.h"

namespace {

// Reads from the current position until nextLine() fails, so after the end it yields nothing until
// rewind() is called.
std::vector<std::string> linesOf(ProgramFile& f)
{
    std::vector<std::string> out;
    std::string line;
    while (f.nextLine(line))
        out.push_back(line);
    return out;
}

} // namespace

TEST(ProgramFile, ReadsLinesAsATextModeStream)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        // Bytes are counted as read, with CR LF as one byte. For example, ":00\r\n:01" gives 4 + 3
        // = 7.
        std::uint64_t byteCount;
    };
    const std::string longLine(1000, 'x');
    // Worked case: "a\rb\r\r\n\r" reads as "a\rb\r\n" (only the CR right before LF is dropped) and
    // a last "\r", so 5 + 1 = 6 bytes.
    const Case cases[] = {
        {"", {}, 0},
        {":00\n:01\n", {":00\n", ":01\n"}, 8},
        {":00\r\n:01", {":00\n", ":01"}, 7},                 // CR LF reads as one LF; last line without end
        {"a\rb\r\r\n\r", {"a\rb\r\n", "\r"}, 6},             // a lone CR stays
        {"A\n\x1A" "B\n", {"A\n"}, 2},                        // 0x1A ends the file
        {"A\r\x1A\n", {"A\r"}, 2},
        {std::string("N\0L\n", 4), {std::string("N\0L\n", 4)}, 4},
        {longLine + "\r\n", {longLine + "\n"}, 1001},
        {"\n\n", {"\n", "\n"}, 2},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        const std::string path = tmp.write("p.hex", c.bytes);
        ProgramFile f;
        ASSERT_TRUE(f.open(path));
        // count() comes before any read, and all lines still follow it, so counting leaves the
        // reading position at the start.
        const ProgramFile::Count n = f.count();
        EXPECT_EQ(n.lines, c.lines.size()) << c.bytes;
        EXPECT_EQ(n.bytes, c.byteCount) << c.bytes;
        EXPECT_EQ(linesOf(f), c.lines) << c.bytes;
        // After a full read, rewind() must give the same lines again.
        ASSERT_TRUE(f.rewind());
        EXPECT_EQ(linesOf(f), c.lines) << c.bytes;
    }
    // A failed open leaves the object closed, and count() on it reports zero lines rather than
    // failing.
    ProgramFile missing;
    EXPECT_FALSE(missing.open(tmp.path / "none.hex"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.count().lines, 0u);
}

// An ordinary open of a FIFO for reading waits for a writer, so this test would hang if open() did
// not refuse it first.
TEST(ProgramFile, OpensOnlyRegularFilesWithoutBlocking)
{
    TempFolder tmp;
    std::filesystem::create_directory(tmp.path / "dir.hex");
    ASSERT_EQ(::mkfifo((tmp.path / "fifo.hex").c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {tmp.path / "dir.hex", "is a folder, not a regular file"},
        {tmp.path / "fifo.hex", "is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {tmp.path / "none.hex", "No such file or directory"},
    };
    for (const auto& c : cases) {
        ProgramFile f;
        std::string reason;
        EXPECT_FALSE(f.open(c.path, &reason)) << c.path;
        // For a missing file, the reason is the system's text for the error.
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(f.isOpen());
    }
}

TEST(ProgramFile, ALineLongerThanTheBoundStopsTheReading)
{
    struct Case {
        std::string bytes;
        std::uint64_t lines;  // counted before the end or the failure
        ProgramFile::Status status;
    };
    const std::size_t max = ProgramFile::kMaxLineBytes;
    // A line may hold kMaxLineBytes bytes counting its LF. Max − 1 bytes plus LF passes, but max
    // bytes plus LF fails. NUL bytes are ordinary content, so the all-NUL case fails before any
    // line ends.
    const Case cases[] = {
        {std::string(max - 1, 'x') + "\n", 1, ProgramFile::Status::Ok},
        {std::string(max - 1, 'x') + "\r\n", 1, ProgramFile::Status::Ok},  // CR LF reads as one byte
        {std::string(max, 'x'), 1, ProgramFile::Status::Ok},
        {"A\n" + std::string(max, 'x') + "\n", 1, ProgramFile::Status::LineTooLong},
        {std::string(10 * max, '\0'), 0, ProgramFile::Status::LineTooLong},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        ProgramFile f;
        ASSERT_TRUE(f.open(tmp.write("p.hex", c.bytes)));
        // Only lines ended before the failure are counted. For example, "A\n" and then an overlong
        // line give 1.
        EXPECT_EQ(f.count().lines, c.lines);
        EXPECT_EQ(f.status(), c.status);
        // Once the bound is passed, nextLine() fails and hands back an empty string, not part of
        // the line.
        if (c.status == ProgramFile::Status::LineTooLong) {
            EXPECT_EQ(f.statusText(), "a line is longer than 4096 bytes");
            std::string line;
            EXPECT_FALSE(f.nextLine(line));
            EXPECT_TRUE(line.empty());
        }
    }
}

TEST(ProgramFile, ACancelStopsTheCount)
{
    TempFolder tmp;
    ProgramFile f;
    ASSERT_TRUE(f.open(tmp.write("p.hex", ":00\n:01\n")));
    std::atomic<bool> cancel{false};
    f.setCancel(&cancel);
    std::string line;
    ASSERT_TRUE(f.nextLine(line));
    // The flag is read between lines, so the next nextLine() fails with Cancelled even though a
    // line is left.
    cancel = true;
    EXPECT_FALSE(f.nextLine(line));
    EXPECT_EQ(f.status(), ProgramFile::Status::Cancelled);
    // With the flag still set, count() reports zero and keeps Cancelled. Once the flag is cleared,
    // it counts from the start and resets the status to Ok.
    EXPECT_EQ(f.count().lines, 0u);
    EXPECT_EQ(f.status(), ProgramFile::Status::Cancelled);
    cancel = false;
    EXPECT_EQ(f.count().lines, 2u);
    EXPECT_EQ(f.status(), ProgramFile::Status::Ok);
}
