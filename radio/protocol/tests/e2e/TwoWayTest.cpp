/*
 * Exercises two-way traffic between terminals and the host over simulated stations 1 and 2. A
 * terminal's question becomes a record and the host answers with Do_Send. The station receives the
 * answer, while the send's result comes back as a slot-6 callback. The tests also cover repeated
 * frames, frames the library answers itself, refused and impossible sends, wire faults, and the
 * resync that reports lost frames and applies the host's decision to held frames. Every test
 * starts from the TwoWay fixture, whose SetUp opens the network on both stations, and the
 * parametrised suites reuse it with their own case tables.
 */
#include "E2eFixture.h"

#include <map>
#include <optional>
#include <thread>

namespace ravlin::e2e {
namespace {

constexpr std::uint8_t kData = 0;
constexpr std::uint8_t kTwoWay = 4;
constexpr std::uint8_t kSync = 8;
constexpr std::uint8_t kTwoWayAuto = 11;

class TwoWay : public RadioNetworkTest {
protected:
    void SetUp() override
    {
        // The base SetUp can fail fatally; stopping here avoids opening a network on a fixture
        // that never came up.
        RadioNetworkTest::SetUp();
        if (HasFatalFailure())
            return;
        addStations({1, 2});
        ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    }

    // Waits until the station has handed over everything and was polled empty once more.
    void settle(std::uint16_t id)
    {
        // First waits for every queued frame to be taken, then for two more polls, since the first
        // one counted may already have been under way when the queue emptied.
        ASSERT_TRUE(sim_->waitFor([&] { return sim_->queuedFrames(id) == 0; }, 5s));
        const std::size_t polls = sim_->newPolls(id);
        ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(id) >= polls + 2; }, 5s));
    }

    // Loads the data, names the terminal to answer and starts the send. A return of 1 means a send
    // was started, and its outcome arrives later as a slot-6 event.
    std::int32_t send(std::uint16_t terminal, const Bytes& data)
    {
        EXPECT_EQ(SetQDXPH_Buffer(h_, data.data(), static_cast<std::int16_t>(data.size())), 1);
        EXPECT_EQ(SetQDXPH_CmdTerm2W(h_, terminal), 1);
        return Do_Send(h_);
    }
};

TEST_F(TwoWay, AnswerReachesTheTerminalAndIsRepeatedForARepeatedFrame)
{
    const Bytes question = BaseStationSim::terminalFrame(12, kTwoWay, 5, text("QTY?"));
    sim_->queueTerminalFrame(2, question);
    ASSERT_TRUE(waitRecords(1));
    const auto r = rec_->records()[0];
    // A question of type kTwoWay is delivered with kind 255, while the kTwoWayAuto frame in the
    // next test yields kind 0.
    EXPECT_EQ(r.kind, 255);
    EXPECT_EQ(r.station, 2);
    EXPECT_EQ(r.terminal, 12);
    EXPECT_EQ(str(r.data), "QTY?");

    // Repeated before the host answered: no second record, nothing sent.
    sim_->queueTerminalFrame(2, question);
    // settle ensures the repeat was polled and handled before the counts are checked; otherwise
    // the absence of a second record would prove nothing.
    ASSERT_NO_FATAL_FAILURE(settle(2));
    EXPECT_EQ(rec_->records().size(), 1u);
    EXPECT_TRUE(sim_->dataReceived(2).empty());

    ASSERT_EQ(send(12, text("1234A5")), 1);
    ASSERT_TRUE(rec_->waitForCount(6, 1, 5s));
    // First value 1 means the send succeeded.
    EXPECT_EQ(rec_->events(6)[0].a, 1);
    // Digit pairs packed, the header word of the question (type 4, counter 5) carried back.
    const Bytes answer{12, 0, 0x80, 0x05, 0x40, 0x8C, 0xA2, 0x41, 0x35};
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(2).size() == 1; }, 2s));
    // The first two bytes are terminal 12, low byte first, as the wire-fault test also reads them.
    EXPECT_EQ(sim_->dataReceived(2)[0], answer);

    // The terminal missed the answer and asks again: the stored answer goes out again.
    sim_->queueTerminalFrame(2, question);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(2).size() == 2; }, 5s));
    EXPECT_EQ(sim_->dataReceived(2)[1], answer);
    // Still one record: the repeated question was answered from the stored answer without reaching
    // the host again.
    EXPECT_EQ(rec_->records().size(), 1u);
    EXPECT_TRUE(sim_->dataReceived(1).empty());

    // Data that cannot be packed go as they are, flags 0.
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kTwoWay, 6, text("NEXT")));
    ASSERT_TRUE(waitRecords(2));
    ASSERT_EQ(send(12, {0x90, '1', '2'}), 1);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(1).size() == 1; }, 5s));
    // Unlike the first answer, the flag byte is 0x00 instead of 0x80, and the counter is 6, the
    // value this question carried.
    EXPECT_EQ(sim_->dataReceived(1)[0], (Bytes{12, 0, 0x00, 0x06, 0x40, 0x90, '1', '2'}));
    ASSERT_TRUE(rec_->waitForCount(6, 2, 5s));
    EXPECT_TRUE(rec_->errors().empty()) << errorList();
}

TEST_F(TwoWay, AutoAnsweredFrameIsAcknowledgedByTheLibrary)
{
    const Bytes frame = BaseStationSim::terminalFrame(40, kTwoWayAuto, 3, text("AB"));
    sim_->queueTerminalFrame(1, frame);
    ASSERT_TRUE(waitRecords(1));
    EXPECT_EQ(rec_->records()[0].kind, 0);
    EXPECT_EQ(str(rec_->records()[0].data), "AB");
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(1).size() == 1; }, 5s));
    // The acknowledgement is the first five bytes of the terminal's own frame.
    EXPECT_EQ(sim_->dataReceived(1)[0], Bytes(frame.begin(), frame.begin() + 5));
    // A repetition is acknowledged again without a second record.
    sim_->queueTerminalFrame(1, frame);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(1).size() == 2; }, 5s));
    // Still one record: the repeat is acknowledged but not delivered again.
    EXPECT_EQ(rec_->records().size(), 1u);
}

TEST_F(TwoWay, AnswersToSeveralTerminalsEachReachTheirStation)
{
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(50, kTwoWay, 1, text("A?")));
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(51, kTwoWay, 7, text("B?")));
    ASSERT_TRUE(waitRecords(2));
    ASSERT_EQ(send(50, text("A!")), 1);
    ASSERT_EQ(send(51, text("B!")), 1);
    ASSERT_TRUE(rec_->waitForCount(6, 2, 5s));
    for (const auto& e : rec_->events(6))
        EXPECT_EQ(e.a, 1);
    ASSERT_EQ(sim_->dataReceived(1).size(), 1u);
    ASSERT_EQ(sim_->dataReceived(2).size(), 1u);
    // Each answer went to the station that carried its question, with that question's counter: 1
    // for terminal 50 and 7 for terminal 51.
    EXPECT_EQ(sim_->dataReceived(1)[0], (Bytes{50, 0, 0x80, 0x01, 0x40, 'A', '!'}));
    EXPECT_EQ(sim_->dataReceived(2)[0], (Bytes{51, 0, 0x80, 0x07, 0x40, 'B', '!'}));
}

TEST_F(TwoWay, AnswersSurviveWireFaults)
{
    // Every fault kind is set to 50, with a fixed seed for the fault plan.
    testkit::FaultPlan plan;
    plan.seed = 5;
    plan.ignoreRequest = 50;
    plan.dropAnswer = 50;
    plan.corruptByte = 50;
    plan.duplicateAnswer = 50;
    sim_->setFaults(plan);
    const int n = 12;
    // Even i go to station 1 and odd i to station 2, each with terminal 70 + i and counter i.
    for (int i = 0; i < n; ++i)
        sim_->queueTerminalFrame(static_cast<std::uint16_t>(1 + i % 2),
                                 BaseStationSim::terminalFrame(static_cast<std::uint16_t>(70 + i), kTwoWay,
                                                               static_cast<std::uint16_t>(i), text("Q")));
    ASSERT_TRUE(waitRecords(n, 10s));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(send(static_cast<std::uint16_t>(70 + i), text("R" + std::to_string(i))), 1);
    ASSERT_TRUE(rec_->waitForCount(6, n, 10s)) << errorList();

    // Lost acknowledgements make the library repeat with the same bit, which the station
    // recognises: each answer arrives once.
    std::map<std::uint16_t, int> arrived;
    for (std::uint16_t id : {1, 2})
        for (const auto& d : sim_->dataReceived(id)) {
            ASSERT_GE(d.size(), 5u);
            ++arrived[static_cast<std::uint16_t>(d[0] | (d[1] << 8))];
            // Worked check: terminal 71 came from i = 1 on station 2, and 71 % 2 = 1 = (2 + 1) %
            // 2; terminal 70 from station 1 gives 0 = (1 + 1) % 2.
            EXPECT_EQ(static_cast<std::uint16_t>(d[0] | (d[1] << 8)) % 2, (id + 1) % 2) << "answer went to the wrong station";
        }
    std::size_t ok = 0;
    // Every send must report success despite the faults.
    for (const auto& e : rec_->events(6))
        ok += e.a == 1;
    EXPECT_EQ(ok, static_cast<std::size_t>(n));
    // Exactly one arrival per terminal: nothing was lost and nothing was delivered twice despite
    // the repeats.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(arrived[static_cast<std::uint16_t>(70 + i)], 1) << "terminal " << 70 + i;
}

// One refusal code for a send, and whether the test expects that code to switch the station off.
struct RefusedSendCase {
    const char* name;
    std::uint8_t code;
    bool stationOff;
};

// Lets gtest print the case by its name in failure messages instead of as raw bytes.
void PrintTo(const RefusedSendCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedSend : public TwoWay, public ::testing::WithParamInterface<RefusedSendCase> {};

TEST_P(RefusedSend, ReportsFailureAndKeepsOrDropsTheStation)
{
    const RefusedSendCase& c = GetParam();
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(60, kTwoWay, 1, text("Q")));
    ASSERT_TRUE(waitRecords(1));
    // The refusal is set on letter 'd', while the health tests use 'p' to refuse polls.
    sim_->refuse(2, {'d', -1, c.code, "", -1});
    ASSERT_EQ(send(60, text("A")), 1);
    ASSERT_TRUE(rec_->waitForCount(6, 1, 5s));
    // First value 0: the send is reported as failed in both cases; only the station state differs.
    EXPECT_EQ(rec_->events(6)[0].a, 0);
    EXPECT_TRUE(sim_->dataReceived(2).empty());
    std::int32_t state = 0;
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, 2), 1);
    ASSERT_EQ(Do_GetSatState(h_, &state), 1);
    EXPECT_EQ(state, c.stationOff ? QDX_STATION_OFF : QDX_STATION_ON);
    EXPECT_EQ(hasError(QDX_ERR_STATION_BROKEN), c.stationOff) << errorList();
}

// Code 57 leaves the station on; code 51 switches it off and raises the broken-station error.
INSTANTIATE_TEST_SUITE_P(Codes, RefusedSend,
                         ::testing::Values(RefusedSendCase{"TerminalUnknownToStation", 57, false},
                                           RefusedSendCase{"UnknownRefusal", 51, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether terminal 33 had a dialogue that a one-way frame then closed, or never spoke at all.
struct NoDialogueCase {
    const char* name;
    bool hadDialogue;
};

void PrintTo(const NoDialogueCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendWithoutDialogue : public TwoWay, public ::testing::WithParamInterface<NoDialogueCase> {};

TEST_P(SendWithoutDialogue, SendsNothingAndReportsFailure)
{
    if (GetParam().hadDialogue) {
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(33, kTwoWay, 1, text("Q")));
        ASSERT_TRUE(waitRecords(1));
        ASSERT_EQ(send(33, text("A")), 1);
        ASSERT_TRUE(sim_->waitFor([&] { return sim_->dataReceived(1).size() == 1; }, 5s));
        ASSERT_TRUE(rec_->waitForCount(6, 1, 5s));
        // A one-way frame closes the dialogue.
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(33, kData, 2, text("D")));
        ASSERT_TRUE(waitRecords(2));
    }
    const std::size_t results = rec_->count(6);
    const std::size_t sent1 = sim_->dataReceived(1).size();
    // The library may refuse to start the send or start it and then report failure; either is
    // accepted, but nothing may reach a station.
    const std::int32_t started = send(33, text("LATE"));
    if (started == 1) {
        ASSERT_TRUE(rec_->waitForCount(6, results + 1, 5s));
        EXPECT_EQ(rec_->events(6).back().a, 0);
    }
    // Both stations are settled, so a late answer would have had time to go out.
    ASSERT_NO_FATAL_FAILURE(settle(1));
    ASSERT_NO_FATAL_FAILURE(settle(2));
    EXPECT_EQ(sim_->dataReceived(1).size(), sent1);
    EXPECT_TRUE(sim_->dataReceived(2).empty());
}

INSTANTIATE_TEST_SUITE_P(Terminal, SendWithoutDialogue,
                         ::testing::Values(NoDialogueCase{"NeverSpoke", false},
                                           NoDialogueCase{"DialogueClosedByOneWayFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Worked example DeliverHeld: first 7, held 10 and 11, so 8 and 9 are missing, giving 2.
struct LostCase {
    const char* name;
    std::uint16_t first;                 // delivered at once, fixes the counter
    std::vector<std::uint16_t> held;     // arrive behind a gap
    std::int32_t decision;               // given inside the lost-frame callback
    std::int32_t missing;
    std::vector<std::string> delivered;  // all records of the terminal
};

void PrintTo(const LostCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostFrames : public TwoWay, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostFrames, ResyncReportsEachGapOnceAndAppliesTheDecision)
{
    const LostCase& c = GetParam();
    // The recorder answers the lost-frame callback from inside it with this decision.
    rec_->setLostFrameDecision(c.decision);
    const std::uint16_t terminal = 9;
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(terminal, kData, c.first, text("first")));
    ASSERT_TRUE(waitRecords(1));
    for (std::size_t i = 0; i < c.held.size(); ++i)
        sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(terminal, kData, c.held[i],
                                                                  text("held" + std::to_string(i))));
    // The sync frame carries this info, which must reappear unchanged in the slot-4 event.
    const Bytes info{0x00, 0x01, 3, 7, 0x34, 0x12};
    const Bytes sync = BaseStationSim::terminalFrame(terminal, kSync, 0, info);
    sim_->queueTerminalFrame(2, sync);

    // The slot-4 event is awaited, and exactly one slot-3 report must come before it.
    ASSERT_TRUE(rec_->waitForCount(4, 1, 5s)) << errorList();
    const auto lost = rec_->events(3);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].a, terminal);
    EXPECT_EQ(lost[0].b, c.missing);
    EXPECT_EQ(lost[0].c, 1); // Do_LostFrame accepted the decision
    const auto dev = rec_->events(4)[0];
    EXPECT_EQ(dev.a, terminal);
    EXPECT_EQ(dev.block, info);

    // The station hears the resync answered with the library's own parameters.
    Bytes echoed = sync;
    // The station's sync frame is expected back with these bytes written from offset 5 onward, the
    // first five staying as sent.
    const Bytes params{100, 0, 21, 1, 0, 128};
    std::copy(params.begin(), params.end(), echoed.begin() + 5);
    ASSERT_TRUE(sim_->waitFor([&] { return !sim_->dataReceived(2).empty(); }, 5s));
    EXPECT_EQ(sim_->dataReceived(2).back(), echoed);
    const auto cmds = sim_->commands(2);
    // Command 6 with the terminal and 0 must appear among station 2's commands, with mode command
    // 5 sent last.
    const StationCommand clear{6, {terminal, 0}};
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), clear), cmds.end());
    EXPECT_EQ(cmds.back(), (StationCommand{5, {}}));

    // After the resync the terminal counts from 0 again.
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(terminal, kData, 0, text("fresh")));
    ASSERT_TRUE(waitRecords(c.delivered.size() + 1));
    std::vector<std::string> got;
    for (const auto& r : rec_->records())
        got.push_back(str(r.data));
    auto expected = c.delivered;
    expected.push_back("fresh");
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rec_->count(3), 1u);

    // The held frames were released by the decision, so after the report in the callback order.
    const auto all = rec_->events();
    // Counts slot-0 records between the report and the first slot-4 event. Held frames released by
    // the decision fall there, while the first record came before the report.
    std::size_t reportAt = 0, readyAfter = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].slot == 3)
            reportAt = i;
        if (all[i].slot == 4)
            break;
        if (reportAt && all[i].slot == 0)
            ++readyAfter;
    }
    // DeliverHeld expects 2 records there and DropHeld expects 0.
    EXPECT_EQ(readyAfter, c.delivered.size() - 1);
}

TEST_F(TwoWay, LostFrameDecisionTakenLaterOnTheHostsThread)
{
    // No decision inside the callback, so the held frame waits until the host calls Do_LostFrame.
    rec_->setLostFrameDecision(std::nullopt);
    const std::uint16_t terminal = 14;
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(terminal, kData, 20, text("first")));
    ASSERT_TRUE(waitRecords(1));
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(terminal, kData, 22, text("held")));
    sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(terminal, kSync, 0, {0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(rec_->waitForCount(3, 1, 5s));
    // Counter 20 followed by 22 means only 21 is missing.
    EXPECT_EQ(rec_->events(3)[0].b, 1);
    // Nothing is polled while the decision is awaited.
    const std::size_t polls = sim_->newPolls(2);
    // No more than one new poll of station 2 in 150 ms shows that polling is paused while the
    // decision is pending.
    EXPECT_FALSE(sim_->waitFor([&] { return sim_->newPolls(2) > polls + 1; }, 150ms));
    EXPECT_EQ(Do_LostFrame(h_, 1), 1);
    ASSERT_TRUE(waitRecords(2));
    EXPECT_EQ(str(rec_->records()[1].data), "held");
    // The held record is delivered on the thread that called Do_LostFrame.
    EXPECT_EQ(rec_->events(0).back().thread, std::this_thread::get_id());
    ASSERT_TRUE(rec_->waitForCount(4, 1, 5s));
    sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(terminal, kData, 0, text("fresh")));
    ASSERT_TRUE(waitRecords(3));
    // A second call with no report pending returns 0.
    EXPECT_EQ(Do_LostFrame(h_, 1), 0); // nothing pending any more
}

// In GapCountedModulo4096 the counter expects 4094 after 4093. Held frame 1 means 4094, 4095 and 0
// were lost, which gives 3 when counted modulo 4096.
INSTANTIATE_TEST_SUITE_P(
    Resync, LostFrames,
    ::testing::Values(LostCase{"DeliverHeld", 7, {10, 11}, 1, 2, {"first", "held0", "held1"}},
                      LostCase{"DropHeld", 7, {10, 11}, 0, 2, {"first"}},
                      LostCase{"GapCountedModulo4096", 4093, {1, 2}, 1, 3, {"first", "held0", "held1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ravlin::e2e
