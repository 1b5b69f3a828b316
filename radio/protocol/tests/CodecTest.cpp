/*
 * Unit tests for the codec helpers: digit-pair packing, TerminalQueue ordering, error texts, Intel
 * HEX record parsing and reading, pipe records and the serial trace files. The helpers in the
 * first anonymous namespace build packed data, and frames with a type and a 12-bit counter for the
 * queue tests. ProgramSource feeds readHexRecord through a fopencookie stream, so a test can count
 * how much the reader consumed.
 */
#include "DigitPairs.h"
#include "ErrorTexts.h"
#include "HexFile.h"
#include "SerialTrace.h"
#include "TerminalQueue.h"
#include "qdx_pipe_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdx;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns only the packed bytes. The packed flag is reported through the optional pointer.
Bytes pack(const std::string& s, bool* packed = nullptr) {
    uint8_t out[256];
    size_t n = 0;
    const bool p = packDigitPairs(reinterpret_cast<const uint8_t*>(s.data()), s.size(), out, n);
    if (packed) *packed = p;
    return Bytes(out, out + n);
}

std::string unpack(const Bytes& b, bool packed = true) {
    // The string is sized by unpackedSize first, so unpackDigitPairs writes into room already
    // made.
    std::string out(unpackedSize(b.data(), b.size(), packed), '\0');
    unpackDigitPairs(b.data(), b.size(), packed, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// Builds a six-byte frame for terminal 1 with no flags, the header type<<12 | counter in bytes
// 3-4, and one data byte. For example, counter 7 gives 1, 0, 0, 7, 0, 'x'.
Bytes frameWithCounter(uint16_t counter, uint8_t type = 0) {
    const uint16_t header = static_cast<uint16_t>(type << 12 | counter);
    return Bytes{1, 0, 0, static_cast<uint8_t>(header & 0xFF), static_cast<uint8_t>(header >> 8), 'x'};
}

std::vector<uint16_t> counters(const std::vector<QueuedFrame>& v) {
    std::vector<uint16_t> out;
    for (const auto& f : v) out.push_back(f.counter);
    return out;
}

}  // namespace

// Mixed digits and letters pack and set the flag. Letters alone come back unchanged but still
// flagged. A byte with its top bit set leaves the input as it was and clears the flag.
TEST(DigitPairs, PackingExamples) {
    bool packed = false;
    EXPECT_EQ(pack("1234A5", &packed), (Bytes{0x8C, 0xA2, 0x41, 0x35}));
    EXPECT_TRUE(packed);
    EXPECT_EQ(pack("0099"), (Bytes{0x80, 0xE3}));
    EXPECT_EQ(pack("ABC", &packed), text("ABC"));
    EXPECT_TRUE(packed);  // packed even without a pair
    const std::string high = std::string("12") + char(0x80);
    EXPECT_EQ(pack(high, &packed), text(high));
    EXPECT_FALSE(packed);
}

TEST(DigitPairs, UnpackingExamples) {
    EXPECT_EQ(unpack({0xD7, 0x41}), "87A");
    EXPECT_EQ(unpack({0xE3}), "99");
    EXPECT_EQ(unpack({0x80}), "00");
    // With packed false, unpacking copies the bytes unchanged.
    EXPECT_EQ(unpack({0xD7, 0x41}, false), std::string("\xD7" "A"));
    // Packing then unpacking gives the digits back.
    EXPECT_EQ(unpack(pack("0123456789")), "0123456789");
}

TEST(TerminalQueue, PutsFramesInCounterOrder) {
    TerminalQueue q;
    std::vector<uint16_t> delivered;
    // 7 is taken at once and fixes expected. 9 waits. The first 8 releases 8 and 9, leaving
    // expected at 10. The second 8 is then 4094 ahead in 12-bit terms, which counts as behind, so
    // it is refused.
    for (uint16_t c : {7, 9, 8, 8}) {
        const Bytes f = frameWithCounter(c);
        const bool queued = q.add(f.data(), static_cast<int>(f.size()), 2049);
        if (c == 8 && !delivered.empty() && delivered.back() == 9) {
            EXPECT_FALSE(queued);
        }
        for (auto n : counters(q.takeInOrder())) delivered.push_back(n);
    }
    EXPECT_EQ(delivered, (std::vector<uint16_t>{7, 8, 9}));
    EXPECT_EQ(q.expected, 10);
}

TEST(TerminalQueue, DuplicatesAndLateFramesAreDropped) {
    TerminalQueue q;
    Bytes f = frameWithCounter(100);
    ASSERT_TRUE(q.add(f.data(), 6, 2049));
    EXPECT_EQ(q.expected, 100);  // the first frame fixes the counter
    f = frameWithCounter(102);
    ASSERT_TRUE(q.add(f.data(), 6, 2049));
    EXPECT_FALSE(q.add(f.data(), 6, 2049));  // queued twice
    // (100 - 2048) & 0xFFF is 2148, exactly 2048 behind and the first distance refused. 2147 is
    // 2047 ahead and is queued.
    f = frameWithCounter(static_cast<uint16_t>((100 - 2048) & 0xFFF));
    EXPECT_FALSE(q.add(f.data(), 6, 2049));  // 2048 behind
    f = frameWithCounter(static_cast<uint16_t>(100 + 2047));
    EXPECT_TRUE(q.add(f.data(), 6, 2049));
}

TEST(TerminalQueue, CounterWrapsAfter4095) {
    TerminalQueue q;
    // Counter 0 is added first, but 4095 is 1 behind it, so 4095 is inserted in front and both are
    // taken out, leaving expected at 1.
    Bytes a = frameWithCounter(0), b = frameWithCounter(4095);
    q.isNew = false;
    q.expected = 4095;
    ASSERT_TRUE(q.add(a.data(), 6, 2049));
    ASSERT_TRUE(q.add(b.data(), 6, 2049));
    EXPECT_EQ(counters(q.takeInOrder()), (std::vector<uint16_t>{4095, 0}));
    EXPECT_EQ(q.expected, 1);
}

TEST(TerminalQueue, MissingFramesAndDropping) {
    TerminalQueue q;
    q.isNew = false;
    q.expected = 8;
    for (uint16_t c : {11, 10}) {
        const Bytes f = frameWithCounter(c);
        q.add(f.data(), 6, 2049);
    }
    // Expected 8 with 10 and 11 queued: 8 and 9 are missing and nothing can be taken. Dropping
    // moves expected past 11.
    EXPECT_EQ(q.missing(), 2);
    EXPECT_TRUE(q.takeInOrder().empty());
    q.dropAll();
    EXPECT_TRUE(q.queue.empty());
    EXPECT_EQ(q.expected, 12);

    TerminalQueue w;
    w.isNew = false;
    w.expected = 4094;
    const Bytes f = frameWithCounter(1);
    w.add(f.data(), 6, 2049);
    // The gap wraps: 4094, 4095 and 0 are missing before counter 1.
    EXPECT_EQ(w.missing(), 3);
}

TEST(ErrorTexts, EveryCodeByteForByte) {
    // Each text is compared in full, leading spaces and trailing spaces included.
    const std::pair<int, const char*> table[] = {
        {1000, " Error on creating thread synchronization object"},
        {1001, " Error on opening the serial communication"},
        {1002, " Error on reading data"},
        {1003, " No base station is defined"},
        {1004, " One or more base stations having a wrong address"},
        {1005, " Error on creating thread"},
        {1006, " Error on getting base station internal descriptor"},
        {1007, " Error on getting device internal descriptor"},
        {1008, " Wrong base station address"},
        {1009, " Wrong device address"},
        {1010, " Unknown frame type"},
        {1011, " Error in polling: frame length >0 and <5"},
        {1012, " No more in polling state"},
        {1013, " Error: line closed"},
        {1014, " Error on creating command thread"},
        {1016, " Command Alive NOT RIGHT"},
        {1017, " Command Status NOT RIGHT"},
        {1018, " Command Send Cfg NOT RIGHT"},
        {1019, " Command Get Cfg NOT RIGHT"},
        {1020, " Command HW test NOT RIGHT"},
        {1021, " Unknown command"},
        {1022, " Sent Data NOT RIGHT"},
        {1023, " Initial data Get Configuration from base station NO RIGHT"},
        {1024, " Error on opening download file "},
        {1025, " Error on setting base station in download state "},
        {1026, " Poll or Data error for HW test "},
        {1027, " Error on polling initial phase"},
        {1028, " There is one base station with default address. Set new address."},
        {4000, "UNKNOWN SERVER answer. Base station is broken."},
        {4001, "Base station returned error. Recovery failed."},
    };
    for (const auto& [code, t] : table) {
        SCOPED_TRACE(code);
        ASSERT_NE(errorText(code), nullptr);
        EXPECT_STREQ(errorText(code), t);
    }
    // 1015 has no text and gives null.
    EXPECT_EQ(errorText(1015), nullptr);
}

// Type 4 sets the upper sixteen bits of the base, so 0x0001 gives 0x10000. Type 2 sets a segment
// base of the value times 16, so 0x1200 gives 0x12000. Types 3 and 5 leave the base alone.
TEST(HexFile, RecordsAndAddressBase) {
    HexParser p;
    HexRecord r = p.parse(":0300300002337A1E");
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.absoluteAddress, 0x30u);
    EXPECT_EQ(r.data, (Bytes{0x02, 0x33, 0x7A}));
    // Extended linear address 0x0001: data records start at 0x10000 plus their address.
    ASSERT_TRUE(p.parse(":020000040001F9").valid);
    EXPECT_EQ(p.parse(":0300300002337A1E").absoluteAddress, 0x10030u);
    // Start addresses (types 3 and 5) leave the load address alone.
    ASSERT_TRUE(p.parse(":0400000300003800C1").valid);
    ASSERT_TRUE(p.parse(":04000005000000CD2A").valid);
    EXPECT_EQ(p.base(), 0x10000u);
    ASSERT_TRUE(p.parse(":020000021200EA").valid);
    EXPECT_EQ(p.base(), 0x12000u);
    // An end-of-file record with no data is valid.
    EXPECT_TRUE(p.parse(":00000001FF").valid);
}

TEST(HexFile, MalformedRecords) {
    HexParser p;
    EXPECT_FALSE(p.parse(":0300300002337a1e").valid);   // lower case reads as 0: checksum fails
    EXPECT_FALSE(p.parse(":0300300002337A1F").valid);   // checksum
    EXPECT_FALSE(p.parse(":01000001FFFF").valid);       // end record with a count
    EXPECT_FALSE(p.parse(":0200100400010000").valid);   // address base with an address
    EXPECT_FALSE(p.parse(":00000006FA").valid);         // unknown type
    EXPECT_FALSE(p.parse(":03003000").valid);           // cut short
    EXPECT_FALSE(p.parse("0300300002337A1E").valid);
}

namespace {

// A program file read through stdio: `head`, then `fill` copies of `filler`; counts what the
// reader took from it.
struct ProgramSource {
    std::string head;
    std::size_t fill = 0;
    char filler = '0';
    std::size_t served = 0;

    // The read callback serves head first and then filler until fill bytes are used. It advances
    // served as it goes, and returning 0 ends the stream.
    std::FILE* open() {
        cookie_io_functions_t io{};
        io.read = [](void* cookie, char* buf, std::size_t n) -> ssize_t {
            auto* src = static_cast<ProgramSource*>(cookie);
            std::size_t got = 0;
            for (; got < n && src->served < src->head.size() + src->fill; ++got, ++src->served)
                buf[got] = src->served < src->head.size() ? src->head[src->served] : src->filler;
            return static_cast<ssize_t>(got);
        };
        return ::fopencookie(this, "r", io);
    }
};

}  // namespace

TEST(HexFile, RecordReader) {
    // The longest record has a count of 0xFF and 255 data bytes, with the checksum as the two's
    // complement of the byte sum. That makes 1 + 8 + 510 + 2 = 521 characters.
    std::string longest = ":FF000000";
    unsigned sum = 0xFF;
    for (int i = 0; i < 255; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", i);
        longest += pair;
        sum += static_cast<unsigned>(i);
    }
    char check[3];
    std::snprintf(check, sizeof check, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    longest += check;
    ASSERT_EQ(longest.size(), kMaxHexRecordText);
    const struct {
        const char* name;
        ProgramSource source;
        HexRead result;
        std::string text;
    } cases[] = {
        {"junk before the colon", {"junk :00000001FF\r\n:0100"}, HexRead::Record, ":00000001FF"},
        {"ends at the first other character", {":0300300002337a1eZ"}, HexRead::Record, ":0300300002337a1e"},
        {"empty file", {""}, HexRead::EndOfFile, ""},
        {"no colon", {"0300300002337A1E\r\n"}, HexRead::EndOfFile, ""},
        {"longest record", {longest + "\r\n"}, HexRead::Record, longest},
        {"one digit more", {longest + "0\r\n"}, HexRead::TooLong, ""},
        // 64 MiB of digits: read no further than one buffer past the longest record.
        {"digits without end", {":", 64u << 20}, HexRead::TooLong, ""},
    };
    // Each case opens its own stream. served bounds the reading at the head, one longest record
    // and 64 KiB beyond.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = c.source.open();
        ASSERT_NE(f, nullptr);
        std::string read;
        EXPECT_EQ(readHexRecord(f, read), c.result);
        if (c.result == HexRead::Record) {
            EXPECT_EQ(read, c.text);
        }
        EXPECT_LE(read.size(), kMaxHexRecordText);
        EXPECT_LE(c.source.served, c.source.head.size() + kMaxHexRecordText + 64 * 1024);
        std::fclose(f);
    }
    EXPECT_TRUE(HexParser().parse(longest).valid);
    // A cancel ends a long stretch of text before the first colon.
    ProgramSource junk{"", 64u << 20, 'x'};
    std::FILE* f = junk.open();
    ASSERT_NE(f, nullptr);
    const std::atomic<bool> cancel{true};
    std::string read;
    EXPECT_EQ(readHexRecord(f, read, &cancel), HexRead::Cancelled);
    EXPECT_LT(junk.served, junk.fill);
    std::fclose(f);
}

TEST(PipeRecord, WriteAndReadBack) {
    uint8_t rec[256];
    size_t n = 0;
    const Bytes data = text("87A");
    ASSERT_TRUE(writePipeRecord(255, 3, 513, data.data(), data.size(), rec, n));
    // The first byte counts the bytes after it: one kind byte, a two-byte station id and a
    // two-byte terminal number, both little-endian, then three data bytes, so 8 in all.
    EXPECT_EQ(Bytes(rec, rec + n), (Bytes{8, 255, 3, 0, 1, 2, '8', '7', 'A'}));
    PipeRecordView v;
    size_t used = 0;
    ASSERT_EQ(nextPipeRecord(rec, n, v, used), PipeParse::Record);
    EXPECT_EQ(used, n);
    EXPECT_EQ(v.kind, 255);
    EXPECT_EQ(v.stationId, 3);
    EXPECT_EQ(v.terminal, 513);
    EXPECT_EQ(std::string(v.data, v.data + v.size), "87A");
    // One byte short of the length given, the record is incomplete rather than malformed.
    EXPECT_EQ(nextPipeRecord(rec, n - 1, v, used), PipeParse::Incomplete);
    const uint8_t bad[] = {5, 0, 0, 0, 0, 0};
    EXPECT_EQ(nextPipeRecord(bad, sizeof bad, v, used), PipeParse::Malformed);
    // Writing fails for empty data and for more than 250 data bytes.
    EXPECT_FALSE(writePipeRecord(0, 0, 0, data.data(), 0, rec, n));
    Bytes big(251, '1');
    EXPECT_FALSE(writePipeRecord(0, 0, 0, big.data(), big.size(), rec, n));
}

namespace {
// getline leaves the carriage return on each line, which the trace tests compare.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}
}  // namespace

// A FIFO or a link planted as a trace file neither holds the start nor is written through.
TEST(SerialTrace, NamesThatAreNoRegularFileAreLeftAlone) {
    namespace fs = std::filesystem;
    // Trace file 0 is a FIFO, and file 1 is a symbolic link to another file. Each is reported and
    // passed over, the link's target keeps its content, and file 2 is written.
    const fs::path dir = fs::temp_directory_path() / ("qdx-trace-odd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "QDXP_SERIAL0.TXT").c_str(), 0600), 0);
    std::ofstream(dir / "precious", std::ios::binary) << "keep";
    fs::create_symlink(dir / "precious", dir / "QDXP_SERIAL1.TXT");
    SerialTrace t(1);
    t.start(dir.string());
    EXPECT_EQ(t.error(), (dir / "QDXP_SERIAL0.TXT").string() + ": is a named pipe (FIFO), not a regular file");
    const uint8_t poll[] = {0x02, 0x01};
    t.writeFrame(poll, sizeof poll);  // lost, then the next file: the link
    EXPECT_EQ(t.error(), (dir / "QDXP_SERIAL1.TXT").string() + ": is a symbolic link, not a regular file");
    t.writeFrame(poll, sizeof poll);
    EXPECT_EQ(lines((dir / "precious").string()), std::vector<std::string>{"keep"});
    t.writeFrame(poll, sizeof poll);  // QDXP_SERIAL2.TXT is a file again
    EXPECT_EQ(t.error(), "");
    EXPECT_EQ(lines((dir / "QDXP_SERIAL2.TXT").string()).size(), 1u);
    fs::remove_all(dir);
}

TEST(SerialTrace, LinesAndRotation) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qdx-trace-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The argument 2 gives two lines to a file here.
    SerialTrace t(2);
    t.start(dir.string());
    const uint8_t poll[] = {0x02, 0x01, 0x08, 0x70, 0x00, 0x53, 0xD3, 0x0D};
    t.writeFrame(poll, sizeof poll);
    t.beginRead();
    t.endRead();  // a time-out before any byte still ends its line
    auto l = lines((dir / "QDXP_SERIAL0.TXT").string());
    ASSERT_EQ(l.size(), 2u);
    // The eight bytes at three characters each make the 24, and the closing carriage return makes
    // the 1.
    EXPECT_EQ(l[0].size(), 8 + 14 + 24 + 1u);
    EXPECT_EQ(l[0][2], ':');
    EXPECT_EQ(l[0].substr(12, 10), ", WRITE-->") << l[0];
    EXPECT_EQ(l[0].substr(l[0].size() - 25), " 02 01 08 70 00 53 d3 0d\r");
    EXPECT_EQ(l[1].substr(12), ", READ--->\r");
    // Two lines a file here: 0, then 1 to 20, then 1 again.
    std::vector<std::string> seen{t.currentFile()};
    // Each pass writes one read line, so 42 passes fill 21 two-line files. That is enough to wrap
    // from file 20 back to file 1.
    for (int i = 0; i < 2 * 21; ++i) {
        t.beginRead();
        t.readByte(0x02);
        t.endRead();
        if (seen.back() != t.currentFile()) seen.push_back(t.currentFile());
    }
    ASSERT_GE(seen.size(), 22u);
    EXPECT_NE(seen[0].find("QDXP_SERIAL1.TXT"), std::string::npos);
    EXPECT_NE(seen[19].find("QDXP_SERIAL20.TXT"), std::string::npos);
    EXPECT_NE(seen[20].find("QDXP_SERIAL1.TXT"), std::string::npos);
    fs::remove_all(dir);
}
