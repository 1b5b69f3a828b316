#include "E2eFixture.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace ravlin::e2e {
namespace {

// A host that hands every callback to its own thread and waits there for it, as a window host
// does; the recorder gives up a wait after a few seconds and counts it, so a library thread
// waiting in vain shows as a count instead of a hang.
class RestartFromNotice : public RadioNetworkTest {
protected:
    CallbackRecorder::Delivery delivery() const override { return CallbackRecorder::Delivery::HostThread; }
};

// Every network-closed notice is answered by a new start from inside it, on the host's thread,
// while the library's thread that tells it waits for that thread.
TEST_F(RestartFromNotice, NetworkStartedAgainFromTheNoticeOnTheHostThread)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    constexpr int kRounds = 100;
    std::atomic<bool> restarting{true};
    std::atomic<int> restarts{0};
    std::atomic<int> refused{0};
    rec_->setAfterHandled([&](const CallbackEvent& ev) {
        if (ev.slot != 11 || !restarting.load())
            return;
        if (Do_Net_Open(h_) != 0)
            ++refused;
        ++restarts;
    });
    for (int i = 0; i < kRounds; ++i) {
        rec_->runOnHost([&] { EXPECT_EQ(Do_Net_Close(h_), 1); }, 20s);
        ASSERT_TRUE(rec_->waitFor([&] { return restarts.load() > i; }, 10s)) << "round " << i;
        ASSERT_EQ(rec_->hostWaitTimeouts(), 0u) << "a library thread waited in vain for the host, round " << i;
    }
    restarting = false;
    EXPECT_EQ(refused.load(), 0);
    // The last network started is a working one.
    const auto polls = sim_->newPolls(1);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(1) > polls + 2; }, 10s));
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(21, 0, 0, text("after")));
    ASSERT_TRUE(waitRecords(1, 10s));
    EXPECT_EQ(str(rec_->records().back().data), "after");
    rec_->setAfterHandled(nullptr);
    const auto closed = rec_->count(11);
    rec_->setContinuePolling(false);
    rec_->runOnHost([&] { EXPECT_EQ(Do_Net_Close(h_), 1); }, 20s);
    ASSERT_TRUE(rec_->waitForCount(11, closed + 1, 10s));
    EXPECT_EQ(rec_->hostWaitTimeouts(), 0u);
}

// A start on the host's thread while a library thread is telling the end of the network before:
// the start goes on at once, and the notice, late, names the network it belongs to.
TEST_F(RestartFromNotice, NoticeOvertakenByAStartNamesItsOwnNetwork)
{
    addStations({1});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1}));
    const std::uint32_t first = Do_Net_Session(h_);
    EXPECT_GE(first, 1u);
    std::mutex m;
    std::vector<std::uint32_t> told;
    std::atomic<int> started{-1};
    std::atomic<std::uint32_t> startedAs{0};
    rec_->setBeforeForward([&](int slot) {
        if (slot != 11)
            return;
        if (started.load() < 0) {
            // The host's thread starts the next network before the notice reaches it.
            rec_->postToHost([&] {
                started = Do_Net_Open(h_);
                startedAs = Do_Net_Session(h_);
            });
            rec_->waitFor([&] { return started.load() >= 0; }, 2s);
        }
        std::lock_guard lk(m);
        told.push_back(Do_Net_Session(h_));
    });
    rec_->runOnHost([&] { EXPECT_EQ(Do_Net_Close(h_), 1); }, 20s);
    ASSERT_TRUE(rec_->waitForCount(11, 1, 10s));
    rec_->setBeforeForward(nullptr);
    EXPECT_EQ(started.load(), 0) << "the start waited for the notice in flight";
    EXPECT_EQ(startedAs.load(), first + 1);
    std::lock_guard lk(m);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], first) << "a late notice must name the network it ends";
    EXPECT_EQ(Do_Net_Session(h_), first + 1);
}

// A command thread that gets the line only after the host closed it, while the host opens the
// line again: whatever the command thread tells, it tells without the line held, so the opening
// goes on at once.
TEST_F(RestartFromNotice, LineOpenedAgainWhileACommandFindsItClosed)
{
    addStations({1});
    rec_->runOnHost([&] { ASSERT_EQ(Do_Line_Open(h_), 1); }, 20s);
    std::atomic<int> step{0};
    std::atomic<int> reopened{-1};
    std::atomic<bool> waitedInVain{false};
    std::thread::id host;
    // The single exchange below fails and tells it on the host's thread, the line held: from
    // there the host starts a command, whose thread waits for the line, and closes the line.
    rec_->setAfterHandled([&](const CallbackEvent& ev) {
        if (ev.slot == 1 && step.load() == 0) {
            host = std::this_thread::get_id();
            step = 1;
            EXPECT_EQ(Do_Alive(h_), 1);
            EXPECT_EQ(Do_Line_Close(h_), 1);
            return;
        }
        // Traces are not forwarded by the recorder: this host waits for its thread for them too.
        if (ev.slot != 12 || step.load() != 1 || std::this_thread::get_id() == host)
            return;
        int expected = 1;
        if (!step.compare_exchange_strong(expected, 2))
            return;
        rec_->postToHost([&] { reopened = Do_Line_Open(h_); });
        if (!rec_->waitFor([&] { return reopened.load() >= 0; }, 3s))
            waitedInVain = true;
    });
    // The first callback of the command thread: meanwhile the host opens the line again.
    rec_->setBeforeForward([&](int) {
        int expected = 1;
        if (std::this_thread::get_id() == host || !step.compare_exchange_strong(expected, 2))
            return;
        rec_->postToHost([&] { reopened = Do_Line_Open(h_); });
    });
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, 9), 1); // no such station: the exchange times out
    rec_->runOnHost(
        [&] {
            std::uint8_t buf[245];
            std::uint16_t len = 0;
            EXPECT_EQ(Do_Single_Poll(h_, buf, &len), 0);
        },
        20s);
    ASSERT_TRUE(rec_->waitFor([&] { return reopened.load() >= 0; }, 10s));
    rec_->setAfterHandled(nullptr);
    rec_->setBeforeForward(nullptr);
    EXPECT_EQ(reopened.load(), 1);
    EXPECT_FALSE(waitedInVain.load()) << "the line's opening waited for a callback in progress";
    EXPECT_EQ(rec_->hostWaitTimeouts(), 0u) << "the command thread waited in vain for the host";
}

} // namespace
} // namespace ravlin::e2e
