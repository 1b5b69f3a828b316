#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/common/RuntimeTrace.h"

using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

// A trace on a clock the test sets, its lines collected.
struct Collected {
    RuntimeTrace trace;
    std::vector<std::string> lines;
    std::chrono::system_clock::time_point t = std::chrono::system_clock::time_point{} + 1000h;
    Collected()
    {
        trace.setListener([this](const std::string& l) { lines.push_back(l); });
        trace.setClock([this] { return t; });
    }
    Collected(const Collected&) = delete;
    long count(const std::string& start) const
    {
        long n = 0;
        for (const auto& l : lines)
            n += l.rfind(start, 0) == 0;
        return n;
    }
};

TEST(RuntimeTrace, DropLinesAreLimitedAndTheRestCounted)
{
    Collected c;
    auto& [trace, lines, t] = c;

    // A flood within one second: the first lines pass, lines of other kinds are not held back.
    for (int i = 0; i < 1000; ++i) {
        trace.step("[DROP] IP[127.0.0.5]: malformed message - ");
        if (i == 500)
            trace.step("Cleaning buffer. - ");
    }
    EXPECT_EQ(c.count("[DROP] IP"), RuntimeTrace::kDropLinesPerSecond);
    EXPECT_EQ(c.count("Cleaning buffer. - "), 1);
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
    EXPECT_EQ(c.count("[DROP] y - "), 1);
}

// A host that logs the trace gets every line of the traffic served, however busy the second;
// only drops are limited, and their count is reported at once by a flush.
TEST(RuntimeTrace, EveryTrafficLineIsRaisedAndOnlyDropsAreCounted)
{
    Collected c;
    auto& [trace, lines, t] = c;
    constexpr int kLines = 3000;
    for (int i = 0; i < kLines; ++i) {
        trace.raw("[IN]127.0.0." + std::to_string(i % 200) + "|420001ABC0000[IN]");
        trace.raw("[OUT]127.0.0.1|421001000000<ACK>[OUT]");
        trace.step("[SEND MSG ACK]: To IP[127.0.0.1] - ");
        trace.step("[SEND MSG]: To IP[127.0.0.1]: No Ecran: 2 - ");
        trace.step("IP[127.0.0." + std::to_string(i % 200) + "]: Msg already have an answer. Send it again. ");
        // The base-station control's lines.
        trace.raw("[SET OUT] DevID: 3 SatID: 1 iNextScreen: 2 [SET OUT]");
        trace.step("DevID: 12 - SatID: 3 : Msg already have an answer. Send it again. ");
        trace.raw("[ERROR] DevID: 12LostFrame -> 3");
        trace.raw("--delete frame--");
        trace.step("[DROP] IP[127.0.0.5]: malformed message - ");
    }
    for (const char* kind : {"[IN]", "[OUT]", "[SEND MSG ACK]", "[SEND MSG]:", "IP[", "[SET OUT]", "DevID",
                             "[ERROR] DevID", "--delete frame--"})
        EXPECT_EQ(c.count(kind), kLines) << kind;
    EXPECT_EQ(c.count("[DROP] IP"), RuntimeTrace::kDropLinesPerSecond);

    lines.clear();
    trace.flush();
    const std::string when = trace.timeText() + " - " + trace.dateText();
    EXPECT_EQ(lines, std::vector<std::string>{"[DROP] " + std::to_string(kLines - RuntimeTrace::kDropLinesPerSecond) +
                                              " further drops not traced - " + when});
    lines.clear();
    trace.flush();
    t += 1s;
    trace.raw("[IN]x[IN]");
    EXPECT_EQ(lines, std::vector<std::string>{"[IN]x[IN]"});
}

}  // namespace
