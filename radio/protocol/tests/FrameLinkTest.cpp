/*
 * Checks the frame link that sends a request frame to a station address and reads back its answer.
 * It covers the CRC, the exact bytes of example requests and the alternating bit kept per station.
 * It also covers the result each malformed or unexpected answer yields, parameter limits, retries,
 * result texts and the serial trace. Each test attaches a FrameLink to a ScriptedLine, scripts the
 * answer bytes and calls poll, sendCommand or sendData. It then inspects the returned code, the
 * delivered data, the requests the line collected and the station's bit. Answers are built with
 * the library's own buildFrame and altered byte by byte to make each fault.
 */
#include "Crc16.h"
#include "FrameLink.h"
#include "ScriptedLine.h"
#include "SerialTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

using namespace qdx;
using Bytes = std::vector<uint8_t>;

namespace {

// Reads two hex digits every three characters, so pairs must be separated by single spaces. The
// condition i + 1 < size + 1 is just i < size: for "01 08" it takes "01" at 0 and "08" at 3, and
// stops at 6.
Bytes hex(const std::string& s) {
    Bytes out;
    for (size_t i = 0; i + 1 < s.size() + 1; i += 3) out.push_back(static_cast<uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16)));
    return out;
}

// Lays out a frame body as it is sent: address low byte, address high byte, type, data length,
// then the data. buildFrame adds the rest. The expected requests below show that as STX 02 in
// front, two CRC bytes and CR 0D behind, and any 02 in the body escaped as 1B 02.
Bytes wire(uint16_t address, uint8_t type, const Bytes& data) {
    Bytes body{static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8), type,
               static_cast<uint8_t>(data.size())};
    body.insert(body.end(), data.begin(), data.end());
    uint8_t out[kMaxWireFrame];
    const size_t n = buildFrame(body.data(), body.size(), out);
    return Bytes(out, out + n);
}

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out(a.size() + b.size());
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + static_cast<std::ptrdiff_t>(a.size()));
    return out;
}

// Read time-out 25 and no serial trace; each test gets a fresh line and link.
struct Link : ::testing::Test {
    ScriptedLine line;
    FrameLink link;
    void SetUp() override { link.attach(&line, 25, nullptr); }
};

}  // namespace

TEST(Crc16, KnownValues) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(crc16(abc, 3), 0xE5AD);
    // Running the CRC over a frame body and its CRC gives 0.
    const Bytes f = hex("01 08 70 00 53 D3");
    EXPECT_EQ(crc16(f.data(), f.size()), 0);
}

TEST_F(Link, ExampleRequestsOnTheWire) {
    int len = 0;
    link.poll(2049, nullptr, len);
    link.poll(2050, nullptr, len);
    link.sendCommand(2049, nullptr, 0, 1);
    ASSERT_EQ(line.requests.size(), 3u);
    // 2049 is 0x0801, so the address goes out as 01 08. Then comes 'p' (0x70) with its bit clear
    // and length 0, then CRC 53 D3 and CR.
    EXPECT_EQ(line.requests[0], hex("02 01 08 70 00 53 D3 0D"));
    // For 2050 the low address byte is 02, which equals STX and so goes out escaped as 1B 02.
    EXPECT_EQ(line.requests[1], hex("02 1B 02 08 70 00 C8 0F 0D"));
    // Command type 'c' (0x63) with length 1: sendCommand's last argument, 1, becomes the single
    // data byte, and no further data follows.
    EXPECT_EQ(line.requests[2], hex("02 01 08 63 01 01 80 B5 0D"));
}

TEST_F(Link, PollDeliversDataAndFlipsTheBit) {
    line.answer(wire(2049, 'd', {0x41, 0x02, 0x0D, 0x1B}));
    uint8_t buf[245];
    int len = 0;
    ASSERT_EQ(link.poll(2049, buf, len), kOk);
    ASSERT_EQ(len, 4);
    EXPECT_EQ(Bytes(buf, buf + 4), (Bytes{0x41, 0x02, 0x0D, 0x1B}));
    // After a good 'd' answer the station's bit turns from 0 to 0x80.
    EXPECT_EQ(link.alternatingBit(2049), 0x80);
    // The next poll carries the bit; an empty 'd' answer succeeds with no data.
    line.answer(wire(2049, 'd' | 0x80, {}));
    ASSERT_EQ(link.poll(2049, buf, len), kOk);
    EXPECT_EQ(len, 0);
    // Byte 3 is the type: it follows STX and the two address bytes, and neither address byte needs
    // escaping for 2049.
    EXPECT_EQ(line.requests[1][3], 'p' | 0x80);
    // This answer carried the bit, so the station's bit flips back to 0.
    EXPECT_EQ(link.alternatingBit(2049), 0);
}

TEST_F(Link, CommandGoesWithBitClearAndTakesAnyAckBit) {
    line.answer(wire(2049, 'd', {}));
    int len = 0;
    ASSERT_EQ(link.poll(2049, nullptr, len), kOk);
    ASSERT_EQ(link.alternatingBit(2049), 0x80);
    line.answer(wire(2049, 'a' | 0x80, {}));
    ASSERT_EQ(link.sendCommand(2049, nullptr, 0, 5), kOk);
    // The command's type byte is a plain 'c' although the station's bit is 0x80, and the 'a'
    // answer with 0x80 set is still accepted.
    EXPECT_EQ(line.requests[1][3], 'c');
    // A completed command leaves the station's bit at 0.
    EXPECT_EQ(link.alternatingBit(2049), 0);
}

// One row of the fault table: the scripted answer, the result poll must return, and how many line
// errors the scripted line reports before handing over the answer.
struct Fault {
    const char* name;
    Bytes answer;
    int result;
    int errorsFirst;
};

TEST_F(Link, FramingFaultsGiveTheirResult) {
    const Bytes good = wire(2049, 'd', {0x30});
    Bytes badCrc = good;
    // Flips the low bit of the byte before CR, which is a CRC byte, so the framing stays intact
    // and only the check fails.
    badCrc[badCrc.size() - 2] ^= 0x01;
    Bytes noCr = good;
    noCr.back() = 0x0A;
    Bytes junk10(10, 0x55), junk11(11, 0x55);
    // Up to 10 bytes before STX are skipped, so late10 succeeds; an 11th byte turns the answer
    // into a format error.
    const Bytes late10 = concat(junk10, good);
    const Bytes late11 = concat(junk11, good);
    // An escaped STX among the leading bytes is data, not the start of a frame.
    const Bytes escStx = concat({0x1B, 0x02}, good);
    // A stray escape at the end waits for a byte that never comes.
    Bytes strayEsc{0x02, 0x01, 0x08, 0x64, 0x01, 0x1B};
    // 246 data bytes is one more than the 245-byte answer buffer the link fills.
    Bytes tooLong = wire(2049, 'd', Bytes(246, 0x31));
    // An 'n' answer is a refusal: its first data byte, 51 here, becomes poll's result, and the
    // rest is its text.
    Bytes refusal = wire(2049, 'n', {51, 'B', 'u', 's', 'y'});
    Bytes refusalNoCode = wire(2049, 'n', {});
    Bytes refusalZero = wire(2049, 'n', {0});

    // A 'd' with 0x80 set and an 'a' are both wrong answers to a poll whose bit is 0, and both
    // give kUnexpectedSequence. A refusal without a usable code gives kUnknownAnswer.
    const Fault table[] = {
        {"good answer", good, kOk, 0},
        {"bad CRC", badCrc, kBadChecksum, 0},
        {"missing CR", noCr, kBadFormat, 0},
        {"10 bytes before STX", late10, kOk, 0},
        {"no STX in 11 bytes", late11, kBadFormat, 0},
        {"escaped STX is skipped", escStx, kOk, 0},
        {"stray escape", strayEsc, kTimeout, 0},
        {"wrong address", wire(2050, 'd', {0x30}), kUnexpectedSource, 0},
        {"wrong address high byte", wire(2049 + 256, 'd', {0x30}), kUnexpectedSource, 0},
        {"wrong bit", wire(2049, 'd' | 0x80, {0x30}), kUnexpectedSequence, 0},
        {"wrong type", wire(2049, 'a', {}), kUnexpectedSequence, 0},
        {"too long an answer", tooLong, kBadFormat, 0},
        {"refusal", refusal, 51, 0},
        {"refusal without code", refusalNoCode, kUnknownAnswer, 0},
        {"refusal with code 0", refusalZero, kUnknownAnswer, 0},
        {"no answer", {}, kTimeout, 0},
        {"byte after a line error", good, kFramingError, 2},
    };
    for (const auto& f : table) {
        SCOPED_TRACE(f.name);
        ScriptedLine l;
        FrameLink k;
        // The scripted line never waits, so the read time-out only bounds the retries after a
        // line error: there the answer, not the clock, must end them, however slow the machine.
        k.attach(&l, f.errorsFirst > 0 ? 2000 : 25, nullptr);
        l.answerAfterErrors(f.answer, f.errorsFirst);
        uint8_t buf[245];
        int len = -1;
        // len starts at -1, so the check below proves that a failed poll writes 0.
        EXPECT_EQ(k.poll(2049, buf, len), f.result);
        // Only a good answer moves the station's bit.
        EXPECT_EQ(k.alternatingBit(2049), f.result == kOk ? 0x80 : 0);
        if (f.result != kOk) {
            EXPECT_EQ(len, 0);
        }
    }
}

TEST_F(Link, BytesWaitingBeforeTheRequestAreDiscarded) {
    // Bytes already waiting before the request are thrown away, so the answer to the request,
    // 0x30, is delivered rather than the stale 0x99.
    line.pending(wire(2049, 'd', {0x99}));
    line.answer(wire(2049, 'd', {0x30}));
    uint8_t buf[245];
    int len = 0;
    ASSERT_EQ(link.poll(2049, buf, len), kOk);
    ASSERT_EQ(len, 1);
    EXPECT_EQ(buf[0], 0x30);
}

TEST_F(Link, RefusalTextIsKeptWithItsZero) {
    Bytes data(101, 'x');
    // The first data byte, 60, is the refusal code; the other 100 bytes are its text.
    data[0] = 60;
    line.answer(wire(2049, 'n', data));
    int len = 0;
    ASSERT_EQ(link.poll(2049, nullptr, len), 60);
    char text[82];
    std::memset(text, 0x7F, sizeof text);
    // readNakAnswer returns the code and copies as much text as fits along with a terminating
    // zero. Here that is 81 of the 100 'x' bytes into the 82-byte buffer, overwriting the 0x7F
    // fill.
    EXPECT_EQ(link.readNakAnswer(text, sizeof text), 60);
    EXPECT_EQ(std::strlen(text), 81u);
    EXPECT_EQ(text[81], 0);
}

TEST_F(Link, ReadsThatAllFailEndInATimeOut) {
    line.deadLine();
    int len = 0;
    EXPECT_EQ(link.poll(2049, nullptr, len), kTimeout);
}

TEST_F(Link, ParametersOutOfRangeSendNothing) {
    uint8_t data[246] = {};
    int len = 0;
    // Station addresses 2047 and 4096 are refused before anything is written; 4048 is accepted
    // below.
    EXPECT_EQ(link.poll(2047, nullptr, len), kBadParameters);
    EXPECT_EQ(link.poll(4096, nullptr, len), kBadParameters);
    EXPECT_EQ(link.sendCommand(2049, data, 244, 1), kBadParameters);  // L would be 245
    // sendData takes at most 245 bytes, so 246 is refused.
    EXPECT_EQ(link.sendData(2049, data, 246), kBadParameters);
    // None of the refused calls touched the line.
    EXPECT_TRUE(line.requests.empty());
    // Accepted sizes do go out and, with no answer scripted, end in kTimeout. A command with 243
    // bytes (L 244) is accepted.
    EXPECT_EQ(link.sendData(2049, data, 245), kTimeout);
    EXPECT_EQ(link.sendCommand(4048, data, 243, 1), kTimeout);
    EXPECT_EQ(line.requests.size(), 2u);
    FrameLink detached;
    // A FrameLink that was never attached refuses as well.
    EXPECT_EQ(detached.poll(2049, nullptr, len), kBadParameters);
}

TEST_F(Link, CommandRetriesFollowTheRetryCount) {
    // With the default setting, a command is sent 20 times before kTimeout.
    EXPECT_EQ(link.sendCommandWithRetry(2049, nullptr, 0, 1), kTimeout);
    EXPECT_EQ(line.requests.size(), 20u);
    EXPECT_EQ(link.setRetryCount(3), kOk);
    EXPECT_EQ(link.setRetryCount(0), kBadParameters);
    // The refused 0 leaves the setting alone. retryCount reports one more than the 3 that was set,
    // which matches the 4 requests below.
    EXPECT_EQ(link.retryCount(), 4);
    line.requests.clear();
    EXPECT_EQ(link.sendCommandWithRetry(2049, nullptr, 0, 1), kTimeout);
    EXPECT_EQ(line.requests.size(), 4u);
    // A refusal ends the retries at once.
    line.requests.clear();
    line.answer(wire(2049, 'n', {55}));
    EXPECT_EQ(link.sendCommandWithRetry(2049, nullptr, 0, 1), 55);
    EXPECT_EQ(line.requests.size(), 1u);
}

TEST(TransportTexts, AreTheLibraryVocabulary) {
    // Texts are indexed by result code; code 8 has no text and gives nullptr.
    EXPECT_STREQ(transportText(0), " OK ");
    EXPECT_STREQ(transportText(1), " Time out ");
    EXPECT_STREQ(transportText(2), " CLIENT error - Framing error ");
    EXPECT_STREQ(transportText(3), " CLIENT error - Bad frame, incorrect format ");
    EXPECT_STREQ(transportText(4), " CLIENT error - Ckecksum failed ");
    EXPECT_STREQ(transportText(5), " CLIENT error - Unexpected sequence number/control value ");
    EXPECT_STREQ(transportText(6), " CLIENT error - Unexpected source ");
    EXPECT_STREQ(transportText(7), " CLIENT error - HEX file format error ");
    EXPECT_STREQ(transportText(10), " CLIENT error - Input parameters error ");
    EXPECT_EQ(transportText(8), nullptr);
}

TEST(LinkTrace, EveryExchangeWritesItsTwoLines) {
    namespace fs = std::filesystem;
    // A per-process directory keeps concurrent runs from sharing a trace file.
    const fs::path dir = fs::temp_directory_path() / ("qdx-link-trace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SerialTrace trace;
    trace.start(dir.string());
    ScriptedLine line;
    FrameLink link;
    link.attach(&line, 25, &trace);
    // A stray 0x55 ahead of STX shows up in the READ line, which logs every byte read, not just
    // the frame.
    line.answer(concat({0x55}, wire(2049, 'd', {})));
    int len = 0;
    ASSERT_EQ(link.poll(2049, nullptr, len), kOk);
    EXPECT_EQ(link.poll(2049, nullptr, len), kTimeout);  // nothing comes: the READ line still ends
    std::ifstream in(dir / "QDXP_SERIAL0.TXT", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = [&](const std::string& what) { return all.find(what); };
    // Trace lines end in CRLF and write their hex in lower case.
    EXPECT_NE(at(", WRITE--> 02 01 08 70 00 53 d3 0d\r\n"), std::string::npos) << all;
    EXPECT_NE(at(", READ---> 55 02 01 08 64 00"), std::string::npos) << all;
    EXPECT_NE(at(", READ--->\r\n"), std::string::npos) << all;
    size_t lines = 0;
    for (char c : all) lines += c == '\n';
    // Two exchanges, each with one WRITE line and one READ line.
    EXPECT_EQ(lines, 4u);
    fs::remove_all(dir);
}
