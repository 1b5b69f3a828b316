#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// Every kind of line has its share: a flood of traffic lines leaves some of each kind, the count
// of the rest, and every step of a session.
TEST(RuntimeTrace, EveryKindOfLineIsLimitedAndCountedApart)
{
    Collected c;
    auto& [trace, lines, t] = c;

    for (int i = 0; i < 3000; ++i) {
        trace.raw("[IN]127.0.0." + std::to_string(i % 200) + "|420001ABC0000[IN]");
        trace.raw("[OUT]127.0.0.1|421001000000<ACK>[OUT]");
        trace.step("[SEND MSG ACK]: To IP[127.0.0.1] - ");
        trace.step("[SEND MSG]: To IP[127.0.0.1]: No Ecran: 2 - ");
        trace.step("IP[127.0.0." + std::to_string(i % 200) + "]: Msg already have an answer. Send it again. ");
        if (i % 1000 == 0) {
            trace.step("Closing Ravlin 2.4Ghz... - ");
            trace.step("Opening File: /tmp/x.ecr. - ");
        }
    }
    for (const char* kind : {"[IN]", "[OUT]", "[SEND MSG ACK]", "[SEND MSG]:", "IP["})
        EXPECT_EQ(c.count(kind), RuntimeTrace::kLinesPerSecond) << kind;
    EXPECT_EQ(c.count("Closing Ravlin"), 3);
    EXPECT_EQ(c.count("Opening File: "), 3);

    // Counted apart, reported at once by a flush, then nothing more to report.
    lines.clear();
    trace.flush();
    const std::string held = std::to_string(3000 - RuntimeTrace::kLinesPerSecond);
    const std::string when = trace.timeText() + " - " + trace.dateText();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[TRACE] " + held + " further [IN] lines not traced - " + when,
                         "[TRACE] " + held + " further [OUT] lines not traced - " + when,
                         "[TRACE] " + held + " further [SEND MSG ACK] lines not traced - " + when,
                         "[TRACE] " + held + " further [SEND MSG] lines not traced - " + when,
                         "[TRACE] " + held + " further IP lines not traced - " + when,
                     }));
    lines.clear();
    trace.flush();
    t += 1s;
    trace.raw("[IN]x[IN]");
    EXPECT_EQ(lines, std::vector<std::string>{"[IN]x[IN]"});
}

TEST(RuntimeTrace, AKindIsTheFixedTextALineStartsWith)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[IN]127.0.0.5|0100[IN]", "[IN]"},
        {"[SEND MSG ACK]: To IP[127.0.0.5] - ", "[SEND MSG ACK]"},
        {"[DROP] IP[1.2.3.4]: x", "[DROP]"},
        {"IP[127.0.0.5]: Msg already in but no answer... ", "IP"},
        {"IP[127.0.0.5 - TermID: 4 [NEW TERM + NEW MSG]", "IP"},
        {"DevID: 12 - SatID: 3 : Msg already", "DevID"},
        {"Opening File: /x/y.ecr. - ", "Opening File"},
        {"     @Port #1001 - ", "     @Port #"},
        {"Korvanet " "connected", "Korvanet connected"},
        {"[unclosed", "["},
        {"", ""},
    };
    for (const auto& [line, kind] : cases)
        EXPECT_EQ(RuntimeTrace::kindOf(line), kind) << line;
}

}  // namespace
