#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/common/RuntimeTrace.h"

using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

TEST(RuntimeTrace, DropLinesAreLimitedAndTheRestCounted)
{
    RuntimeTrace trace;
    std::vector<std::string> lines;
    auto t = std::chrono::system_clock::time_point{} + 1000h;
    trace.setListener([&](const std::string& l) { lines.push_back(l); });
    trace.setClock([&] { return t; });
    const auto count = [&](const std::string& start) {
        long n = 0;
        for (const auto& l : lines)
            n += l.rfind(start, 0) == 0;
        return n;
    };

    // A flood within one second: the first lines pass, other lines are never held back.
    for (int i = 0; i < 1000; ++i) {
        trace.step("[DROP] IP[127.0.0.5]: malformed message - ");
        if (i == 500)
            trace.step("Cleaning buffer. - ");
    }
    EXPECT_EQ(count("[DROP] IP"), RuntimeTrace::kDropLinesPerSecond);
    EXPECT_EQ(count("Cleaning buffer. - "), 1);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(RuntimeTrace::kDropLinesPerSecond) + 1);

    // The next line after that second reports the count first, whatever the line.
    t += 1s;
    lines.clear();
    trace.raw("[IN]127.0.0.5|010001000000[IN]");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("[DROP] " + std::to_string(1000 - RuntimeTrace::kDropLinesPerSecond) +
                             " further drops not traced - ", 0), 0u);
    EXPECT_EQ(lines[1], "[IN]127.0.0.5|010001000000[IN]");

    // A new second has its own share, and nothing is reported when nothing was held back.
    lines.clear();
    for (int i = 0; i < RuntimeTrace::kDropLinesPerSecond; ++i)
        trace.step("[DROP] x - ");
    t += 2s;
    trace.step("[DROP] y - ");
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(RuntimeTrace::kDropLinesPerSecond) + 1);
    EXPECT_EQ(count("[DROP] y - "), 1);
}

}  // namespace
