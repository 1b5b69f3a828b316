/*
 * Checks the simulated line's CRC and frame codec: known CRC values, three example frames that
 * must encode to the listed bytes and decode back, escaping across many byte values, and broken
 * inputs whose reported statuses must match. hex() turns the written byte lists into bytes, and
 * decodeAll() runs a fresh decoder over a whole byte string, collecting what it reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "basestation/SimCrc.h"
#include "basestation/SimFrameCodec.h"

using namespace ravlin::testkit;

namespace {

// Reads two hex digits per byte and skips blanks, so "02 01" and "0201" give the same bytes. A
// lone last digit is dropped by the loop bound, and a non-hex pair makes std::stoi throw.
Bytes hex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

struct Decoded {
    std::vector<SimFrameDecoder::Status> statuses;
    std::vector<SimFrame> frames;
};

// Feeds one byte at a time, as a serial line would, and copies each frame out right after the
// Frame status that reports it, before the next byte goes in. A new decoder per call keeps the
// cases from sharing state.
Decoded decodeAll(const Bytes& wire)
{
    SimFrameDecoder d;
    Decoded out;
    for (auto b : wire) {
        const auto s = d.feed(b);
        if (s == SimFrameDecoder::Status::None)
            continue;
        out.statuses.push_back(s);
        if (s == SimFrameDecoder::Status::Frame)
            out.frames.push_back(d.frame());
    }
    return out;
}

} // namespace

TEST(SimCrc, KnownValues)
{
    const std::string abc = "abc";
    EXPECT_EQ(SimCrc::compute(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()), 0xE5AD);
    EXPECT_EQ(SimCrc::compute(nullptr, 0), 0x5A5A);
    // The CRC over a frame's body followed by its CRC is 0.
    const Bytes body = hex("01 08 70 00 53 D3");
    EXPECT_EQ(SimCrc::compute(body.data(), body.size()), 0);
}

struct ExampleFrame {
    const char* name;
    SimFrame frame;
    const char* wire;
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct.
void PrintTo(const ExampleFrame& c, std::ostream* os)
{
    *os << c.name;
}

class SimFrameExamples : public ::testing::TestWithParam<ExampleFrame> {};

TEST_P(SimFrameExamples, EncodeAndDecodeAgree)
{
    const auto& ex = GetParam();
    // Both directions are checked: the encoder must give exactly the listed bytes, and the decoder
    // must find only one frame in them, equal to the source frame.
    EXPECT_EQ(encodeSimFrame(ex.frame), hex(ex.wire));
    const Decoded d = decodeAll(hex(ex.wire));
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], ex.frame);
}

INSTANTIATE_TEST_SUITE_P(
    LineExamples, SimFrameExamples,
    ::testing::Values(
        ExampleFrame{"PollStation1", {0x0801, 'p', {}}, "02 01 08 70 00 53 D3 0D"},
        ExampleFrame{"PollStation2EscapesAddress", {0x0802, 'p', {}}, "02 1B 02 08 70 00 C8 0F 0D"},
        ExampleFrame{"AliveStation1", {0x0801, 'c', {1}}, "02 01 08 63 01 01 80 B5 0D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimFrameCodec, EscapesEveryReservedByteBetweenStxAndCr)
{
    for (unsigned addrLow : {0x02u, 0x0Du, 0x1Bu, 0x41u}) {
        // Covers data bytes 0x00 to 0xFE. An 8-bit counter cannot exceed 0xFF, so a bound of <=
        // would never end. Four address low bytes times these data values put many byte values
        // into the address, the payload and the CRC.
        for (std::uint8_t b = 0; b < 0xFF; ++b) {
            SimFrame f{static_cast<std::uint16_t>(0x0800 | addrLow), 'd', {b, 0x1B, b}};
            const Bytes wire = encodeSimFrame(f);
            ASSERT_EQ(wire.front(), kSimStx);
            ASSERT_EQ(wire.back(), kSimCr);
            // Inside the frame no bare STX or CR may appear, and every ESC escapes the next byte.
            for (std::size_t i = 1; i + 1 < wire.size(); ++i) {
                if (wire[i] == kSimEsc) {
                    ++i;
                    continue;
                }
                ASSERT_NE(wire[i], kSimStx);
                ASSERT_NE(wire[i], kSimCr);
            }
            // Decoding back proves that the escaping can be undone, not only that reserved bytes
            // are hidden.
            const Decoded d = decodeAll(wire);
            ASSERT_EQ(d.frames.size(), 1u);
            ASSERT_EQ(d.frames[0], f);
        }
    }
}

struct BrokenCase {
    const char* name;
    const char* wire;
    std::vector<SimFrameDecoder::Status> statuses;
    std::size_t goodFrames;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimFrameBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SimFrameBroken, ReportsAndResynchronises)
{
    const auto& c = GetParam();
    // Each case lists every non-None status in order. A bad frame followed by a good one must give
    // its error and then Frame, so the decoder must start over at the next frame; bytes before the
    // first frame report nothing.
    const Decoded d = decodeAll(hex(c.wire));
    EXPECT_EQ(d.statuses, c.statuses);
    EXPECT_EQ(d.frames.size(), c.goodFrames);
}

using S = SimFrameDecoder::Status;
INSTANTIATE_TEST_SUITE_P(
    Broken, SimFrameBroken,
    ::testing::Values(
        BrokenCase{"BadCrc", "02 01 08 70 00 53 D4 0D", {S::BadCrc}, 0},
        BrokenCase{"NoCrAfterCrc", "02 01 08 70 00 53 D3 0E 02 01 08 70 00 53 D3 0D", {S::BadFormat, S::Frame}, 1},
        BrokenCase{"CutShortByStx", "02 01 08 70 02 01 08 70 00 53 D3 0D", {S::BadFormat, S::Frame}, 1},
        BrokenCase{"BareCrInsideBody", "02 01 08 0D 02 01 08 70 00 53 D3 0D", {S::BadFormat, S::Frame}, 1},
        BrokenCase{"NoiseBeforeStx", "FF 00 41 02 01 08 70 00 53 D3 0D", {S::Frame}, 1},
        BrokenCase{"EscapedStxIsData", "02 1B 02 08 70 00 C8 0F 0D", {S::Frame}, 1}),
    [](const auto& info) { return std::string(info.param.name); });
