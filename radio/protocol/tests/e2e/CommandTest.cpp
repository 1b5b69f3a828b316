/*
 * Sends single commands to a simulated base station and checks how they end. Each parameterized
 * case prepares the simulator, sets the command address and issues one call. The shared test body
 * then waits for that case's result callback, compares the sign of the station address and the
 * ordered error codes, and runs the case's own check. Last, it makes sure polling goes on
 * afterwards. The other tests cover the station's text in a server error, late answers that are
 * flushed before each retry, a station switched off and on, and single poll and data exchanges
 * while the network is closed.
 */
#include "E2eFixture.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace ravlin::e2e {
namespace {

// Station that every command here addresses; most tests open it together with station 1, so the
// network is polling another station as well.
constexpr std::uint16_t kTarget = 2;

// One row of the parameterized suite. prepare runs on the simulator before the call and may be
// null. issue makes the library call and returns its result. check inspects the result event and
// the simulator afterwards and may also be null.
struct CommandCase {
    const char* name;
    std::function<void(BaseStationSim&)> prepare;
    std::function<std::int32_t(QDXPH*)> issue;
    // Index of the callback the test waits on; the first event in this slot is taken as the
    // command's result.
    int slot;                          // result callback
    // Picks the expected sign of the result's a field: kTarget on success, -kTarget on failure.
    bool succeeds;
    // Compared after QDX_ERR_STATION_BROKEN and QDX_ERR_RECOVERY_FAILED are filtered out, so it
    // lists only the codes the command itself should raise.
    std::vector<std::int32_t> errors;  // error codes reported, in order
    std::function<void(const CallbackEvent&, const BaseStationSim&)> check;
};

// Builds a 50-byte config block whose bytes start at 0xA0 and count up to 0xD1, then overwrites
// the first word little-endian. For example, firstWord 2050 (0x0802) gives b[0] = 0x02 and b[1] =
// 0x08.
Bytes configWithId(std::uint16_t firstWord)
{
    Bytes b(50);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(0xA0 + i);
    b[0] = static_cast<std::uint8_t>(firstWord & 0xFF);
    b[1] = static_cast<std::uint8_t>(firstWord >> 8);
    return b;
}

// Looks for an exact match, code plus argument bytes, anywhere in the commands the simulator
// logged for kTarget, not only the last one.
bool hasCommand(const BaseStationSim& sim, const StationCommand& cmd)
{
    const auto cmds = sim.commands(kTarget);
    return std::find(cmds.begin(), cmds.end(), cmd) != cmds.end();
}

std::vector<CommandCase> cases()
{
    std::vector<CommandCase> out;
    out.push_back({"Alive", nullptr, Do_Alive, 7, true, {}, [](const CallbackEvent& e, const BaseStationSim& sim) {
                       EXPECT_EQ(e.text, "STATION 2 ALIVE");
                       EXPECT_TRUE(hasCommand(sim, {1, {}}));
                   }});
    out.push_back({"Status", [](BaseStationSim& sim) { sim.setStatus(kTarget, {1, 0, 2, 0, 3, 0, 4, 1}); },
                   Do_Status, 10, true, {}, [](const CallbackEvent& e, const BaseStationSim&) {
                       EXPECT_EQ(e.block, (Bytes{1, 0, 2, 0, 3, 0, 4, 1}));
                   }});
    // The station stores the block with first word kTarget + 2048, and the check expects the
    // callback block to show kTarget instead. SendConfig below expects the reverse of this.
    out.push_back({"GetConfig", [](BaseStationSim& sim) { sim.setConfig(kTarget, configWithId(kTarget + 2048)); },
                   Do_GetConfig, 8, true, {}, [](const CallbackEvent& e, const BaseStationSim&) {
                       EXPECT_EQ(e.block, configWithId(kTarget));
                   }});
    out.push_back({"SendConfig", nullptr,
                   [](QDXPH* h) {
                       const Bytes cfg = configWithId(kTarget);
                       // The cast to int16 is safe here because the block is only 50 bytes.
                       SetQDXPH_Buffer(h, cfg.data(), static_cast<std::int16_t>(cfg.size()));
                       return Do_SendConfig(h);
                   },
                   9, true, {}, [](const CallbackEvent&, const BaseStationSim& sim) {
                       EXPECT_EQ(sim.config(kTarget), configWithId(kTarget + 2048));
                   }});
    out.push_back({"HardwareTest", nullptr,
                   [](QDXPH* h) {
                       // The argument byte set here must show up as the single argument of command
                       // 128 at the station.
                       SetQDXPH_CmdArg(h, 0x21);
                       return Do_HwTest(h);
                   },
                   14, true, {}, [](const CallbackEvent&, const BaseStationSim& sim) {
                       EXPECT_TRUE(hasCommand(sim, {128, {0x21}}));
                   }});
    // The station refuses with text; the expected codes are 3060 first, then the command's own
    // failure code. RefusedServerErrorCarriesTheStationsText checks the text that 3060 carries.
    out.push_back({"AliveRefused", [](BaseStationSim& sim) { sim.refuse(kTarget, {'c', 1, 60, "BUSY", 1}); },
                   Do_Alive, 7, false, {3060, QDX_ERR_ALIVE}, [](const CallbackEvent& e, const BaseStationSim&) {
                       EXPECT_FALSE(e.hasPointer);
                   }});
    // With empty refusal text, QDX_ERR_SERVER_NO_TEXT takes the place of the text-carrying code.
    out.push_back({"StatusRefusedWithoutText", [](BaseStationSim& sim) { sim.refuse(kTarget, {'c', 2, 61, "", 1}); },
                   Do_Status, 10, false, {QDX_ERR_SERVER_NO_TEXT, QDX_ERR_STATUS},
                   [](const CallbackEvent& e, const BaseStationSim&) { EXPECT_FALSE(e.hasPointer); }});
    // A stored block one byte short of 50 makes the command fail with only its own code and no
    // pointer in the callback.
    out.push_back({"GetConfigOfWrongLength", [](BaseStationSim& sim) { sim.setConfig(kTarget, Bytes(49, 7)); },
                   Do_GetConfig, 8, false, {QDX_ERR_GET_CONFIG},
                   [](const CallbackEvent& e, const BaseStationSim&) { EXPECT_FALSE(e.hasPointer); }});
    // Sending a 49-byte block fails as well, and there is nothing at the station to check.
    out.push_back({"SendConfigOfWrongLength", nullptr,
                   [](QDXPH* h) {
                       const Bytes cfg = Bytes(49, 7);
                       SetQDXPH_Buffer(h, cfg.data(), static_cast<std::int16_t>(cfg.size()));
                       return Do_SendConfig(h);
                   },
                   9, false, {QDX_ERR_SEND_CONFIG}, nullptr});
    // A station that never answers yields only the command's own failure code, with no server
    // error.
    out.push_back({"AliveToASilentStation", [](BaseStationSim& sim) { sim.setAnswering(kTarget, false); }, Do_Alive,
                   7, false, {QDX_ERR_ALIVE}, [](const CallbackEvent& e, const BaseStationSim&) {
                       EXPECT_FALSE(e.hasPointer);
                   }});
    return out;
}

// gtest uses this to print the parameter, so failure output shows the case name instead of raw
// bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class StationCommands : public RadioNetworkTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(StationCommands, EndWithOneResultCallback)
{
    // Order matters: the network is open and polling before prepare changes the station, and the
    // command address is set before the call.
    const CommandCase& c = GetParam();
    addStations({1, kTarget});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, kTarget}));
    if (c.prepare)
        c.prepare(*sim_);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kTarget), 1);
    ASSERT_EQ(c.issue(h_), 1);
    // Waits up to 5 s for the first event in the case's slot; on timeout the error list is printed
    // to help diagnose.
    ASSERT_TRUE(rec_->waitForCount(c.slot, 1, 5s)) << errorList();
    const CallbackEvent result = rec_->events(c.slot)[0];
    EXPECT_EQ(result.a, c.succeeds ? kTarget : -kTarget);
    // The result must be delivered from the library's own thread, not from the thread that issued
    // the command.
    EXPECT_NE(result.thread, std::this_thread::get_id());

    // Collects the error codes in the order they were reported, leaving out the two
    // station-failure codes.
    std::vector<std::int32_t> codes;
    for (const auto& e : rec_->errors())
        if (e.first != QDX_ERR_STATION_BROKEN && e.first != QDX_ERR_RECOVERY_FAILED)
            codes.push_back(e.first);
    EXPECT_EQ(codes, c.errors) << errorList();
    if (c.check)
        c.check(result, *sim_);

    // Polling goes on: the station is put back into polling mode and polled again.
    sim_->setAnswering(kTarget, true);
    // A queued frame gives the next poll something to return, so waitRecords proves the station
    // was polled again.
    sim_->queueTerminalFrame(kTarget, BaseStationSim::terminalFrame(77, 0, 1, text("after")));
    ASSERT_TRUE(waitRecords(1));
    // After the frame is fetched, the last thing the station received must be command 5 with no
    // argument bytes.
    EXPECT_EQ(sim_->commands(kTarget).back(), (StationCommand{5, {}}));
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

// Each instance is named after its case, for example
// Each/StationCommands.EndWithOneResultCallback/Alive.
INSTANTIATE_TEST_SUITE_P(Each, StationCommands, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioNetworkTest, RefusedServerErrorCarriesTheStationsText)
{
    addStations({1, kTarget});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, kTarget}));
    sim_->refuse(kTarget, {'c', 1, 60, "BUSY", 1});
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kTarget), 1);
    ASSERT_EQ(Do_Alive(h_), 1);
    ASSERT_TRUE(rec_->waitForCount(7, 1, 5s));
    const auto errors = rec_->errors();
    ASSERT_FALSE(errors.empty());
    // The first error reported carries the station's refusal text after a leading space and "
    // SERVER error: ".
    EXPECT_EQ(errors[0], (std::pair<std::int32_t, std::string>{3060, " SERVER error: BUSY"}));
}

// Every answer of the station comes after the read that waited for it timed out. Each one is
// flushed before the next request goes out, so none is taken for the answer of a later request
// (here the same command asked again), and the command fails after its retries.
TEST_F(RadioNetworkTest, AnAnswerThatComesLateIsNotTakenForTheNextOne)
{
    addStations({kTarget});
    // Only the line is opened, not the network, so no polling traffic mixes with the command's
    // exchanges.
    ASSERT_EQ(Do_Line_Open(h_), 1);
    testkit::FaultPlan plan;
    plan.delayAnswer = 1000;
    sim_->setFaults(plan);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kTarget), 1);
    SetQDXPH_CmdArg(h_, 0x21);
    ASSERT_EQ(Do_HwTest(h_), 1);
    ASSERT_TRUE(rec_->waitForCount(14, 1, 5s));
    // The command still ends in a single failure callback with the negated address.
    EXPECT_EQ(rec_->events(14)[0].a, -kTarget);
    EXPECT_TRUE(hasError(QDX_ERR_HW_TEST)) << errorList();
    // Asked again and again, answered each time, late each time.
    EXPECT_GT(sim_->requests(kTarget), 1u);
    for (const auto& ex : sim_->exchanges())
        EXPECT_FALSE(ex.answer.empty());
    EXPECT_EQ(Do_Line_Close(h_), 1);
}

TEST_F(RadioNetworkTest, StationSwitchedOffIsNotPolledUntilSwitchedOn)
{
    addStations({1, kTarget});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, kTarget}));
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kTarget), 1);
    // Argument 0 switches the station off, which Do_GetSatState then reports as QDX_STATION_OFF.
    ASSERT_EQ(Do_SetSatState(h_, 0), 1);
    std::int32_t state = 0;
    ASSERT_EQ(Do_GetSatState(h_, &state), 1);
    EXPECT_EQ(state, QDX_STATION_OFF);

    // One pass may still be under way; after that the station is skipped.
    const std::size_t p1 = sim_->newPolls(1);
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(1) >= p1 + 2; }, 5s));
    const std::size_t off = sim_->newPolls(kTarget);
    // Ten further polls of station 1 without any new poll of kTarget show that the switched-off
    // station is skipped.
    ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(1) >= p1 + 12; }, 5s));
    EXPECT_EQ(sim_->newPolls(kTarget), off);

    // A command still reaches it.
    ASSERT_EQ(Do_Alive(h_), 1);
    ASSERT_TRUE(rec_->waitForCount(7, 1, 5s));
    EXPECT_EQ(rec_->events(7)[0].a, kTarget);

    ASSERT_EQ(Do_SetSatState(h_, 1), 1);
    ASSERT_EQ(Do_GetSatState(h_, &state), 1);
    EXPECT_EQ(state, QDX_STATION_ON);
    // Once the station is switched back on, the frame it holds must be fetched by polling and
    // recorded under its address.
    sim_->queueTerminalFrame(kTarget, BaseStationSim::terminalFrame(5, 0, 1, text("back")));
    ASSERT_TRUE(waitRecords(1));
    EXPECT_EQ(rec_->records()[0].station, kTarget);
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

TEST_F(RadioNetworkTest, SingleExchangesWhileTheNetworkIsClosed)
{
    addStations({kTarget});
    // The frame is queued before the line opens and is fetched only by the explicit single poll
    // below.
    sim_->queueTerminalFrame(kTarget, BaseStationSim::terminalFrame(9, 0, 1, text("raw")));
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_CmdSatAddr(h_, kTarget), 1);
    std::uint8_t buf[256] = {};
    std::uint16_t len = 0;
    // The single poll returns the raw frame bytes, unparsed, into buf and sets len to their count.
    ASSERT_EQ(Do_Single_Poll(h_, buf, &len), 1) << errorList();
    EXPECT_EQ(Bytes(buf, buf + len), BaseStationSim::terminalFrame(9, 0, 1, text("raw")));
    const Bytes out{1, 2, 3, 0x02, 0x0D};
    ASSERT_EQ(Do_Single_Data(h_, out.data(), static_cast<std::uint16_t>(out.size())), 1) << errorList();
    // The station must have received exactly this one block, unchanged.
    EXPECT_EQ(sim_->dataReceived(kTarget), std::vector<Bytes>{out});

    sim_->setAnswering(kTarget, false);
    // With the station silent, the single poll returns 0 and reports QDX_ERR_HW_EXCHANGE.
    EXPECT_EQ(Do_Single_Poll(h_, buf, &len), 0);
    EXPECT_TRUE(hasError(QDX_ERR_HW_EXCHANGE)) << errorList();
    EXPECT_EQ(Do_Line_Close(h_), 1);
}

} // namespace
} // namespace ravlin::e2e
