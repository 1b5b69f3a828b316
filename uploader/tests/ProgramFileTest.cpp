#include "ProgramFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestEnv.h"

namespace {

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
        std::uint64_t byteCount;
    };
    const std::string longLine(1000, 'x');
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
        const ProgramFile::Count n = f.count();
        EXPECT_EQ(n.lines, c.lines.size()) << c.bytes;
        EXPECT_EQ(n.bytes, c.byteCount) << c.bytes;
        EXPECT_EQ(linesOf(f), c.lines) << c.bytes;
        ASSERT_TRUE(f.rewind());
        EXPECT_EQ(linesOf(f), c.lines) << c.bytes;
    }
    ProgramFile missing;
    EXPECT_FALSE(missing.open(tmp.path / "none.hex"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.count().lines, 0u);
}
