/*
 * Writes program files as Intel HEX text and checks that Do_Download sends their data to the
 * station in pieces at absolute load addresses. Progress callbacks must come on the caller's
 * thread, and the last command the station sees must be command 4. A good file ends the download
 * at the station; a malformed one leaves a HEX format error trace and a negated progress event.
 */
#include "E2eFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <thread>

namespace ravlin::e2e {
namespace {

constexpr std::uint16_t kStation = 3;

// Builds one record as ":LLAAAATT", then the data, then a checksum. The checksum is the two's
// complement of the low byte of the sum of count, both address bytes, type and data. For example,
// the end record sums to 1, giving ":00000001FF".
std::string hexRecord(std::uint8_t type, std::uint16_t address, const Bytes& data)
{
    // The count goes out as two hex digits, so data may hold at most 255 bytes; counting(255) uses
    // exactly that maximum.
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    char buf[16];
    std::snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    std::string out = buf;
    for (auto b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
        sum += b;
    }
    std::snprintf(buf, sizeof buf, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return out + buf;
}

std::string endRecord()
{
    return hexRecord(1, 0, {});
}

// Bytes 0, 1, 2 and so on, wrapping modulo 256, so any piece shows where it was cut.
Bytes counting(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i);
    return b;
}

struct DownloadCase {
    const char* name;
    std::string file;
    bool succeeds;
    // Each entry is an absolute load address and the bytes the station got in one piece.
    std::vector<std::pair<std::uint32_t, Bytes>> pieces; // what the station must have received
    // Number of records, end record included, that the progress callbacks must count through on
    // success.
    std::int32_t records;                                 // record count of a good file
};

std::vector<DownloadCase> cases()
{
    // The same record in lower-case hex; the test expects this file to fail.
    std::string lower = hexRecord(0, 0x0010, {0xAB, 0xCD});
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const Bytes long255 = counting(255);
    return {
        {"StartAddressRecordsKeepTheLoadAddress",
         hexRecord(4, 0, {0x00, 0x01}) + hexRecord(0, 0x0100, {0xDE, 0xAD, 0xBE, 0xEF}) +
             hexRecord(3, 0, {0x12, 0x34, 0x56, 0x78}) + hexRecord(5, 0, {0x00, 0xAB, 0xCD, 0xEF}) +
             hexRecord(0, 0x0200, {0x01, 0x02, 0x03}) + endRecord(),
         true,
         {{0x10100, {0xDE, 0xAD, 0xBE, 0xEF}}, {0x10200, {0x01, 0x02, 0x03}}},
         6},
        {"SegmentRecordMovesTheBase",
         "junk before the colon " + hexRecord(2, 0, {0x10, 0x00}) + hexRecord(0, 0x0010, {0x55}) + endRecord(), true,
         {{0x10010, {0x55}}}, 3},
        {"LongRecordGoesInTwoPieces", hexRecord(0, 0x0000, counting(255)) + endRecord(), true,
         {{0, Bytes(long255.begin(), long255.begin() + 241)}, {241, Bytes(long255.begin() + 241, long255.end())}},
         2},
        {"MissingEndRecord", hexRecord(0, 0x0000, {1, 2, 3}), false, {}, 0},
        {"LowerCaseHexFailsItsChecksum", lower + endRecord(), false, {}, 0},
        {"BadChecksum", ":0100000001FF\r\n" + endRecord(), false, {}, 0},
        // A good record whose digits go on past the longest record there is.
        {"OverLongRecord", ":0100000001FE" + std::string(600, '0') + "\r\n" + endRecord(), false, {}, 0},
    };
}

void PrintTo(const DownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class Download : public RadioNetworkTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(Download, ProgramFileReachesTheStation)
{
    const DownloadCase& c = GetParam();
    addStations({kStation});
    const auto path = dataDir_ / "program.hex";
    // The file is written into the test's temporary data folder and read from there.
    std::ofstream(path, std::ios::binary) << c.file;
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kStation), 1);

    // Returns 1 on success and 0 on failure; the error list is printed if the result is wrong.
    EXPECT_EQ(Do_Download(h_, path.c_str(), 0), c.succeeds ? 1 : 0) << errorList();
    const auto progress = rec_->events(15);
    ASSERT_FALSE(progress.empty());
    for (const auto& e : progress)
        EXPECT_EQ(e.thread, std::this_thread::get_id());
    // Whether the download succeeds or fails, command 4 must be the last one the station received.
    EXPECT_TRUE(sim_->commands(kStation).size() >= 1 && sim_->commands(kStation).back() == (StationCommand{4, {}}));
    if (c.succeeds) {
        EXPECT_EQ(sim_->downloadPieces(kStation), c.pieces);
        EXPECT_TRUE(sim_->downloadEnded(kStation));
        ASSERT_EQ(progress.size(), static_cast<std::size_t>(c.records));
        for (std::size_t i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(progress[i].a, kStation);
            // b counts records from 1, and c holds the total number of records in every event.
            EXPECT_EQ(progress[i].b, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(progress[i].c, c.records);
        }
        EXPECT_TRUE(rec_->errors().empty()) << errorList();
    } else {
        EXPECT_FALSE(sim_->downloadEnded(kStation));
        const auto traces = rec_->traces();
        EXPECT_NE(std::find(traces.begin(), traces.end(), " CLIENT error - HEX file format error "), traces.end());
        // On failure, the last progress event carries the negated address and a count of 0.
        EXPECT_EQ(progress.back().a, -kStation);
        EXPECT_EQ(progress.back().b, 0);
    }
    EXPECT_EQ(Do_Line_Close(h_), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, Download, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioNetworkTest, DownloadOfAMissingFileFailsWithoutTouchingTheStation)
{
    addStations({kStation});
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kStation), 1);
    EXPECT_EQ(Do_Download(h_, (dataDir_ / "absent.hex").c_str(), 0), 0);
    EXPECT_TRUE(hasError(QDX_ERR_DOWNLOAD_FILE)) << errorList();
    EXPECT_TRUE(sim_->downloadPieces(kStation).empty());
    // A missing file gives exactly one progress event, a failure with the negated address, and no
    // data reaches the station.
    ASSERT_EQ(rec_->count(15), 1u);
    EXPECT_EQ(rec_->events(15)[0].a, -kStation);
}

} // namespace
} // namespace ravlin::e2e
