#include "E2eFixture.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <thread>

namespace ravlin::e2e {
namespace {

constexpr std::uint16_t kStation = 3;

// A program file of many short data records and its end record.
std::string longProgram(int records)
{
    std::string out;
    char buf[64];
    for (int i = 0; i < records; ++i) {
        const unsigned address = static_cast<unsigned>(i * 16) & 0xFFFF;
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        std::snprintf(buf, sizeof buf, ":10%04X00", address);
        out += buf;
        for (int b = 0; b < 16; ++b) {
            std::snprintf(buf, sizeof buf, "%02X", b);
            out += buf;
            sum += static_cast<unsigned>(b);
        }
        std::snprintf(buf, sizeof buf, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += buf;
    }
    return out + ":00000001FF\r\n";
}

// Runs a library call on its own thread; a call that never comes back fails the run at once
// rather than hanging the other tests.
template <class F>
std::int32_t returnsWithin(F&& call, std::chrono::seconds bound, const char* what)
{
    auto result = std::async(std::launch::async, std::forward<F>(call));
    if (result.wait_for(bound) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return within %lld s\n", what, static_cast<long long>(bound.count()));
        std::_Exit(1);
    }
    return result.get();
}

struct NotAFile {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
};

TEST_F(RadioNetworkTest, DownloadRefusesWhatIsNotARegularFile)
{
    const NotAFile cases[] = {
        {"device", [](const auto&) { return std::filesystem::path("/dev/zero"); }},
        {"fifo",
         [](const auto& dir) {
             const auto p = dir / "program.fifo";
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
             return p;
         }},
        {"folder", [](const auto& dir) { return dir; }},
    };
    addStations({kStation});
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kStation), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = c.make(dataDir_);
        const std::size_t before = rec_->count(15);
        EXPECT_EQ(returnsWithin([&] { return Do_Download(h_, path.c_str(), 0); }, 20s, c.name), 0);
        EXPECT_TRUE(hasError(QDX_ERR_DOWNLOAD_FILE)) << errorList();
        ASSERT_EQ(rec_->count(15), before + 1);
        EXPECT_EQ(rec_->events(15).back().a, -kStation);
        EXPECT_TRUE(sim_->downloadPieces(kStation).empty());
    }
    EXPECT_EQ(Do_Line_Close(h_), 1);
}

enum class Ender { LineClose, ReleaseAll };

struct EndingCase {
    const char* name;
    Ender ender;
    bool stationAnswers; // false: every exchange runs into its time-out and is tried again
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

// On a real line, which the ending closes under the download. Exchanges wait long enough that a
// download left to its retries would outlast the bound.
class DownloadEnding : public RadioNetworkTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    testkit::SimLine line() const override { return testkit::SimLine::PseudoTerminal; }
    std::uint32_t readTimeoutMs() const override { return 200; }
};

// Another thread ends a running download: the download returns, the ending call returns, and
// nothing the download still uses is freed under it (the sanitizers watch the descriptors).
TEST_P(DownloadEnding, AnotherThreadEndsARunningDownload)
{
    const EndingCase& c = GetParam();
    addStations({kStation});
    const auto path = dataDir_ / "program.hex";
    std::ofstream(path, std::ios::binary) << longProgram(3000);
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kStation), 1);
    if (!c.stationAnswers)
        sim_->setAnswering(kStation, false);

    auto download = std::async(std::launch::async, [&] { return Do_Download(h_, path.c_str(), 0); });
    if (c.stationAnswers)
        ASSERT_TRUE(rec_->waitForCount(15, 5, 10s)) << "the download did not start";
    else
        std::this_thread::sleep_for(500ms); // into the retries of the download command

    returnsWithin(
        [&] {
            if (c.ender == Ender::LineClose)
                return Do_Line_Close(h_);
            Do_Release_All(h_);
            return 1;
        },
        15s, c.name);
    ASSERT_EQ(download.wait_for(15s), std::future_status::ready) << "the download went on";
    EXPECT_EQ(download.get(), 0);
    EXPECT_FALSE(sim_->downloadEnded(kStation));
    // The library takes the line again afterwards.
    EXPECT_EQ(Do_Line_Open(h_), 1);
}

INSTANTIATE_TEST_SUITE_P(Enders, DownloadEnding,
                         ::testing::Values(EndingCase{"LineCloseWhileSending", Ender::LineClose, true},
                                           EndingCase{"ReleaseWhileSending", Ender::ReleaseAll, true},
                                           EndingCase{"LineCloseWhileRetrying", Ender::LineClose, false},
                                           EndingCase{"ReleaseWhileRetrying", Ender::ReleaseAll, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two host threads call exports in random order, releases among them; the sanitizers report
// any state freed under a call. RAVLIN_STRESS_SECONDS makes the run longer.
TEST_F(RadioNetworkTest, RandomExportsFromTwoThreadsWithReleases)
{
    addStations({1, 2});
    const auto path = dataDir_ / "program.hex";
    std::ofstream(path, std::ios::binary) << longProgram(40);
    const char* env = std::getenv("RAVLIN_STRESS_SECONDS");
    const auto seconds = std::chrono::seconds(env ? std::atoi(env) : 3);
    const auto until = std::chrono::steady_clock::now() + seconds;
    rec_->setContinuePolling(true);

    auto worker = [&](unsigned seed) {
        QDXPH* h = QDXPH_New();
        const QDX_CallbackTable table = rec_->table();
        SetQDXPH_Callback(h, &table);
        SetQDXPH_ComParam(h, 1, 7, 50);
        const std::uint16_t ids[] = {1, 2};
        SetQDXPH_AddrPoll(h, ids, 2);
        SetQDXPH_CmdSatAddr(h, 1 + seed % 2);
        std::mt19937 rng(seed);
        std::uint8_t buffer[256];
        std::uint16_t length = 0;
        std::uint32_t read = 0;
        std::int32_t state = 0;
        while (std::chrono::steady_clock::now() < until) {
            switch (rng() % 12) {
            case 0: Do_Line_Open(h); break;
            case 1: Do_Net_Open(h); break;
            case 2: Do_Net_Close(h); break;
            case 3: Do_Line_Close(h); break;
            case 4: Do_Release_All(h); break;
            case 5: Do_Download(h, path.c_str(), 0); break;
            case 6: Do_Alive(h); break;
            case 7: Do_SetSatState(h, static_cast<std::int32_t>(rng() % 2)); break;
            case 8: Do_GetSatState(h, &state); break;
            case 9: Do_Single_Poll(h, buffer, &length); break;
            case 10: Do_ReadData(h, buffer, sizeof buffer, &read); break;
            case 11: Do_Status(h); break;
            }
        }
        Do_Release_All(h);
        return h;
    };
    auto a = std::async(std::launch::async, worker, 1u);
    auto b = std::async(std::launch::async, worker, 2u);
    ASSERT_EQ(a.wait_for(seconds + 60s), std::future_status::ready);
    ASSERT_EQ(b.wait_for(60s), std::future_status::ready);
    QDXPH* ha = a.get();
    QDXPH* hb = b.get();
    Do_Release_All(h_);
    QDXPH_Delete(ha);
    QDXPH_Delete(hb);
}

} // namespace
} // namespace ravlin::e2e
