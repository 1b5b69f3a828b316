#include "E2eFixture.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

namespace ravlin::e2e {
namespace {

enum class CloseOrder {
    NetCloseThenLineCloseAtOnce, // as the link control's CloseLine does
    WaitForNetClosedThenLine,    // the patient host
    ReleaseAllWhilePolling,      // the link control released while polling
};

struct CloseCase {
    const char* name;
    CloseOrder order;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

// The host handles callbacks on its own thread, the library's threads waiting for it, as a
// window host does; closing must not deadlock against frames still being delivered.
class CloseWhilePolling : public RadioNetworkTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    CallbackRecorder::Delivery delivery() const override { return CallbackRecorder::Delivery::HostThread; }
};

TEST_P(CloseWhilePolling, EndsWithoutDeadlockOrLostOrder)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    for (std::uint16_t i = 0; i < 60; ++i) {
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(21, 0, i, text("a" + std::to_string(i))));
        sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(22, 0, i, text("b" + std::to_string(i))));
    }
    ASSERT_TRUE(waitRecords(10));

    std::thread::id hostId;
    const auto bound = std::chrono::seconds(20);
    switch (GetParam().order) {
    case CloseOrder::NetCloseThenLineCloseAtOnce:
        rec_->runOnHost(
            [&] {
                hostId = std::this_thread::get_id();
                rec_->setContinuePolling(false);
                EXPECT_EQ(Do_Net_Close(h_), 1);
                Do_Line_Close(h_);
            },
            bound);
        // The close may still be finishing on the library's side.
        ASSERT_TRUE(rec_->waitForCount(11, 1, 15s));
        break;
    case CloseOrder::WaitForNetClosedThenLine:
        rec_->runOnHost(
            [&] {
                hostId = std::this_thread::get_id();
                rec_->setContinuePolling(false);
                EXPECT_EQ(Do_Net_Close(h_), 1);
            },
            bound);
        ASSERT_TRUE(rec_->waitForCount(11, 1, 10s));
        EXPECT_EQ(rec_->events(11)[0].a, 1);
        rec_->runOnHost([&] { EXPECT_EQ(Do_Line_Close(h_), 1); }, bound);
        break;
    case CloseOrder::ReleaseAllWhilePolling:
        rec_->runOnHost(
            [&] {
                hostId = std::this_thread::get_id();
                Do_Release_All(h_);
            },
            bound);
        break;
    }
    rec_->runOnHost([&] { Do_Release_All(h_); }, bound);

    EXPECT_EQ(rec_->hostWaitTimeouts(), 0u) << "a library thread waited in vain for the host thread";
    for (const auto& e : rec_->events(0))
        EXPECT_EQ(e.thread, hostId);
    // Whatever was delivered is each terminal's sequence from its start, without gap or repeat.
    std::map<std::uint16_t, int> next;
    for (const auto& r : rec_->records()) {
        const char tag = r.terminal == 21 ? 'a' : 'b';
        EXPECT_EQ(str(r.data), tag + std::to_string(next[r.terminal]++));
    }
}

class CloseHostThreadRace : public RadioNetworkTest {
protected:
    CallbackRecorder::Delivery delivery() const override { return CallbackRecorder::Delivery::HostThread; }
};

INSTANTIATE_TEST_SUITE_P(Orders, CloseWhilePolling,
                         ::testing::Values(CloseCase{"NetCloseThenLineCloseAtOnce", CloseOrder::NetCloseThenLineCloseAtOnce},
                                           CloseCase{"WaitForNetClosedThenLine", CloseOrder::WaitForNetClosedThenLine},
                                           CloseCase{"ReleaseAllWhilePolling", CloseOrder::ReleaseAllWhilePolling}),
                         [](const auto& info) { return std::string(info.param.name); });

// A library thread that has just entered a callback the host forwards to its own thread must not
// be waited for by a release running on that host thread.
TEST_F(CloseHostThreadRace, ReleaseRightAfterCloseDoesNotWaitForACallbackInFlight)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    std::atomic<bool> posted{false};
    std::atomic<long long> tookMs{-1};
    // The network-closed report reaches the host only after the host has begun its release.
    rec_->setBeforeForward([&](int slot) {
        if (slot != 11 || posted.exchange(true))
            return;
        rec_->postToHost([&] {
            const auto start = std::chrono::steady_clock::now();
            Do_Release_All(h_);
            tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                         .count();
        });
    });
    rec_->runOnHost(
        [&] {
            rec_->setContinuePolling(false);
            EXPECT_EQ(Do_Net_Close(h_), 1);
        },
        20s);
    ASSERT_TRUE(rec_->waitFor([&] { return tookMs.load() >= 0; }, 15s));
    rec_->setBeforeForward(nullptr);
    EXPECT_EQ(rec_->hostWaitTimeouts(), 0u) << "the close thread waited in vain for the host thread";
    EXPECT_LT(tookMs.load(), 1000);
}

// Threads of this process, ended ones excluded (joined or not).
std::size_t runningThreads()
{
    std::error_code ec;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

enum class GivenUp {
    Release,   // released from the network-closed notice, which the close thread waits to hear told
    LineClose, // line closed while the polling thread holds it, waiting for the host to take a frame
};

struct GivenUpCase {
    const char* name;
    GivenUp call;
};

void PrintTo(const GivenUpCase& c, std::ostream* os)
{
    *os << c.name;
}

class GivenUpWait : public CloseHostThreadRace, public ::testing::WithParamInterface<GivenUpCase> {};

// The host's thread releases or closes once, while a library thread waits for that very thread in
// a callback: the call gives up its wait, and the library's threads end the work on their own.
// The host calls nothing more; the line ends closed, and whatever the threads were, they are
// joined before the library goes (under ThreadSanitizer, a thread leak at the process's exit
// otherwise).
TEST_P(GivenUpWait, LeavesNoThreadUnjoined)
{
    addStations({1, 2});
    const std::size_t before = runningThreads();
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    std::atomic<bool> called{false};
    std::atomic<bool> posted{false};
    if (GetParam().call == GivenUp::Release) {
        rec_->setAfterHandled([&](const CallbackEvent& ev) {
            if (ev.slot == 11 && !called.load()) {
                Do_Release_All(h_);
                called = true;
            }
        });
        rec_->runOnHost(
            [&] {
                rec_->setContinuePolling(false);
                EXPECT_EQ(Do_Net_Close(h_), 1);
            },
            20s);
    } else {
        // The close reaches the host's thread just before the frame the polling thread hands it.
        rec_->setBeforeForward([&](int slot) {
            if (slot == 0 && !posted.exchange(true))
                rec_->postToHost([&] {
                    EXPECT_EQ(Do_Line_Close(h_), 1);
                    called = true;
                });
        });
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(21, 0, 0, text("held")));
    }
    ASSERT_TRUE(rec_->waitFor([&] { return called.load(); }, 15s));
    ASSERT_TRUE(rec_->waitFor([&] { return runningThreads() == before; }, 15s)) << "library threads still at work";
    rec_->setAfterHandled(nullptr);
    rec_->setBeforeForward(nullptr);
    EXPECT_EQ(rec_->hostWaitTimeouts(), 0u);
    // The line was closed all the same, once the thread that held it let go.
    EXPECT_EQ(Do_HwTest(h_), 0) << "the line is still open";
    QDXPH_Delete(h_);
    h_ = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Calls, GivenUpWait,
                         ::testing::Values(GivenUpCase{"ReleaseFromTheNotice", GivenUp::Release},
                                           GivenUpCase{"LineCloseWhileAFrameWaitsForTheHost", GivenUp::LineClose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioNetworkTest, LineCanBeOpenedAgainAfterAFullRelease)
{
    addStations({1});
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(openNetwork({1}));
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(static_cast<std::uint16_t>(10 + round), 0, 1,
                                                                  text("round" + std::to_string(round))));
        ASSERT_TRUE(waitRecords(static_cast<std::size_t>(round) + 1));
        ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
        rec_->setContinuePolling(true);
    }
    EXPECT_EQ(str(rec_->records()[1].data), "round1");
}

} // namespace
} // namespace ravlin::e2e
