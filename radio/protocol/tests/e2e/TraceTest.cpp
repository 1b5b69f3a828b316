/*
 * Checks, on a pseudo-terminal, that the serial trace file records exactly what crossed the line,
 * and that no file is written when tracing is off. readTrace splits the file on CRLF and matches
 * each line against the expected layout. It turns the hex pairs back into bytes and collects every
 * line that does not match. The test compares the WRITE lines with the requests the simulator saw,
 * and the joined READ bytes with the bytes the simulator sent.
 */
#include "E2eFixture.h"

#include <termios.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace ravlin::e2e {
namespace {

struct TraceLine {
    std::string direction; // "WRITE" or "READ"
    Bytes bytes;
};

// Returns the well-formed lines in file order. Every other line goes into malformed, and so does
// any text after the last CRLF, so the file must end with CRLF.
std::vector<TraceLine> readTrace(const std::filesystem::path& file, std::vector<std::string>& malformed)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    // Time, a padded number of up to three digits, a direction marker, then zero or more lowercase
    // hex pairs, each after one space. A line with no bytes still matches.
    static const std::regex line(R"(^\d\d:\d\d:\d\d +\d{1,3}, (WRITE-->|READ--->)((?: [0-9a-f]{2})*)$)");
    std::vector<TraceLine> out;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find("\r\n", at);
        if (end == std::string::npos) {
            malformed.push_back(all.substr(at));
            break;
        }
        const std::string text = all.substr(at, end - at);
        at = end + 2;
        std::smatch m;
        if (!std::regex_match(text, m, line)) {
            malformed.push_back(text);
            continue;
        }
        TraceLine t;
        // Keeps the text before the first dash, so WRITE--> becomes WRITE and READ---> becomes
        // READ.
        t.direction = m[1].str().substr(0, m[1].str().find('-'));
        std::istringstream hex(m[2].str());
        unsigned v;
        // std::hex stays set on the stream, so every pair is read as hex until the text runs out.
        while (hex >> std::hex >> v)
            t.bytes.push_back(static_cast<std::uint8_t>(v));
        out.push_back(std::move(t));
    }
    return out;
}

// The network on a pseudo-terminal: the line is a real port.
class OnARealLine : public RadioNetworkTest {
protected:
    // Runs the fixture's network over a pseudo-terminal, so the port settings can be read from the
    // master side.
    testkit::SimLine line() const override { return testkit::SimLine::PseudoTerminal; }
};

TEST_F(OnARealLine, SerialTraceMatchesTheBytesOnTheWire)
{
    addStations({1, 2});
    // Tracing is switched on before the network opens, so the file covers the opening exchanges
    // too.
    SetQDXPH_SerialLogFile(h_, 1);
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    // The port runs at the record's speed (index 7).
    termios settings{};
    ASSERT_EQ(::tcgetattr(sim_->masterFd(), &settings), 0);
    EXPECT_EQ(::cfgetospeed(&settings), B38400);
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(8, 0, 1, {0x02, 0x0D, 0x1B, 'x'}));
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(9, 4, 2, text("two-way")));
    ASSERT_TRUE(waitRecords(2));
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());

    std::vector<std::filesystem::path> files;
    // Only names containing SERIAL are counted, so other files in the data directory do not affect
    // this check.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
        if (entry.path().filename().string().find("SERIAL") != std::string::npos)
            files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "one trace file while it holds fewer than 10000 lines";

    std::vector<std::string> malformed;
    const auto lines = readTrace(files[0], malformed);
    EXPECT_TRUE(malformed.empty()) << "first malformed line: " << (malformed.empty() ? "" : malformed[0]);

    // Two lines per exchange: the frame as written, then every byte read back.
    const auto exchanges = sim_->exchanges();
    std::vector<Bytes> writes;
    Bytes reads;
    // READ bytes are joined before the comparison, so the check does not depend on how reads were
    // split across lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].direction == "WRITE") {
            writes.push_back(lines[i].bytes);
            // A WRITE line must be followed directly by a READ line, even when nothing came back.
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].direction == "READ") << "line " << i;
        } else {
            reads.insert(reads.end(), lines[i].bytes.begin(), lines[i].bytes.end());
        }
    }
    std::vector<Bytes> wire;
    for (const auto& ex : exchanges)
        wire.push_back(ex.request);
    EXPECT_EQ(writes, wire);
    EXPECT_EQ(reads, sim_->bytesWritten());
    // Poll frames of station 1 with either bit are among them, written as on the wire.
    const Bytes poll1{0x02, 0x01, 0x08, 0x70, 0x00, 0x53, 0xD3, 0x0D};
    EXPECT_NE(std::find(writes.begin(), writes.end(), poll1), writes.end());
}

TEST_F(RadioNetworkTest, NoTraceFileUnlessSwitchedOn)
{
    addStations({1});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1}));
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
    // Any entry at all in the data directory fails the test, since tracing was never switched on
    // for this handle.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
        ADD_FAILURE() << "unexpected file " << entry.path();
}

} // namespace
} // namespace ravlin::e2e
