/*
 * Checks how polling tracks each station's health on a simulated network. A station that stops
 * answering is put to sleep and wakes when it answers again. A refusal with one code switches the
 * station off for good, while a refusal with another code is retried and then recovered. Every
 * test opens stations 1 and 2, so station 1 shows that the others keep being served. State is read
 * two ways: from the state callbacks recorded in slot 2, and by asking the library directly
 * through stateOf.
 */
#include "E2eFixture.h"

namespace ravlin::e2e {
namespace {

class StationHealth : public RadioNetworkTest {
protected:
    // Selects the station as command address, then reads its state. A failing call is recorded as
    // a test failure but still returns, giving 0.
    std::int32_t stateOf(std::uint16_t id)
    {
        std::int32_t state = 0;
        EXPECT_EQ(SetQDXPH_CmdSatAddr(h_, id), 1);
        EXPECT_EQ(Do_GetSatState(h_, &state), 1);
        return state;
    }

    // Counts recorded slot-2 callbacks whose first value is the station and whose second is the
    // state, so a state reported twice counts twice.
    std::size_t stateCallbacks(std::int32_t id, std::int32_t state) const
    {
        std::size_t n = 0;
        for (const auto& e : rec_->events(2))
            n += e.a == id && e.b == state;
        return n;
    }
};

TEST_F(StationHealth, SilentStationFallsAsleepAndWakesWhenItAnswersAgain)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    // Snapshot of station 2's request count, so the check below covers only the silent stretch.
    const std::size_t before = sim_->requests(2);
    sim_->setAnswering(2, false);

    // The 51st time-out in a row puts it to sleep quietly; the next one reports it asleep.
    ASSERT_TRUE(rec_->waitFor([&] { return stateCallbacks(2, QDX_STATION_SLEEPING) >= 1; }, 15s)) << errorList();
    // 52 timed-out polls of three attempts each give at least 156 requests since the snapshot.
    EXPECT_GE(sim_->requests(2) - before, 52u * 3u);
    EXPECT_EQ(stateOf(2), QDX_STATION_SLEEPING);
    EXPECT_EQ(stateOf(1), QDX_STATION_ON);

    // The other station is served all along.
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(3, 0, 1, text("still")));
    ASSERT_TRUE(waitRecords(1));

    sim_->setAnswering(2, true);
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(4, 0, 1, text("awake")));
    ASSERT_TRUE(waitRecords(2, 5s));
    EXPECT_EQ(rec_->records()[1].station, 2);
    // The state is read repeatedly through stateOf until the answered frame has brought the
    // station back on.
    EXPECT_TRUE(rec_->waitFor([&] { return stateOf(2) == QDX_STATION_ON; }, 2s));
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

TEST_F(StationHealth, StationRefusingPollsWithAnUnknownCodeIsSwitchedOff)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    // Refusal code 51 on polls, which the test expects to switch the station off rather than be
    // retried away.
    sim_->refuse(2, {'p', -1, 51, "BROKEN", -1});
    ASSERT_TRUE(rec_->waitFor([&] { return stateCallbacks(2, QDX_STATION_OFF) >= 1; }, 5s)) << errorList();
    EXPECT_TRUE(hasError(3051)) << errorList();
    EXPECT_TRUE(hasError(QDX_ERR_STATION_BROKEN)) << errorList();
    EXPECT_EQ(stateOf(2), QDX_STATION_OFF);
    // Skipped from then on.
    const std::size_t refused = sim_->requests(2);
    // Ten more polls of station 1 with no new request to station 2 show that station 2 has left
    // the cycle.
    const std::size_t p1 = sim_->newPolls(1);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(1) >= p1 + 10; }, 5s));
    EXPECT_EQ(sim_->requests(2), refused);
}

TEST_F(StationHealth, RefusalThatNeedsRecoveryPutsTheStationBackIntoPolling)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    // Commands already sent to station 2, so any later one can only come from the recovery.
    const std::size_t resumes = sim_->commands(2).size();
    // Refused on all three attempts of one poll: a refusal is retried like any failed poll.
    sim_->refuse(2, {'p', -1, 50, "LOST MODE", 3});
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(6, 0, 1, text("after")));
    ASSERT_TRUE(waitRecords(1));
    EXPECT_TRUE(hasError(3050)) << errorList();
    const auto cmds = sim_->commands(2);
    ASSERT_GT(cmds.size(), resumes);
    // The last command is mode command 5, the same one polling sends when a station starts.
    EXPECT_EQ(cmds.back(), (StationCommand{5, {}}));
    EXPECT_EQ(stateOf(2), QDX_STATION_ON);
}

TEST_F(StationHealth, SingleRefusedPollIsAskedAgainBeforeItCounts)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    const std::size_t resumes = sim_->commands(2).size();
    // Refused once: the next attempt of the same poll succeeds, so nothing is reported.
    sim_->refuse(2, {'p', -1, 50, "LOST MODE", 1});
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(6, 0, 1, text("after")));
    ASSERT_TRUE(waitRecords(1));
    EXPECT_FALSE(hasError(3050)) << errorList();
    // No command was added, so no recovery ran for a refusal that the retry cleared.
    EXPECT_EQ(sim_->commands(2).size(), resumes);
    EXPECT_EQ(stateOf(2), QDX_STATION_ON);
}

} // namespace
} // namespace ravlin::e2e
