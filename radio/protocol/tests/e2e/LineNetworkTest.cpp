#include "E2eFixture.h"

#include <thread>

namespace ravlin::e2e {
namespace {

// The initial phase, then the mode command that polling sends after the radio was switched on.
const std::vector<StationCommand> kInitialSequence{{128, {5}}, {7, {}}, {5, {}}, {3, {}}, {5, {}}, {128, {10}}, {5, {}}};

using LineNetwork = RadioNetworkTest;

TEST_F(LineNetwork, OpenBringsEveryStationIntoPollingAndCloseEmptiesThem)
{
    const std::vector<std::uint16_t> ids{3, 1, 1999};
    addStations(ids);
    ASSERT_NO_FATAL_FAILURE(openNetwork(ids));
    EXPECT_EQ(rec_->errors().size(), 0u) << errorList();

    for (auto id : ids)
        EXPECT_EQ(sim_->commands(id), kInitialSequence) << "station " << id;

    // Broadcasts go down the list in the order given.
    std::vector<std::uint16_t> firstCommands;
    for (const auto& ex : sim_->exchanges())
        if (ex.valid && ex.frame.letter() == 'c' && firstCommands.size() < 3)
            firstCommands.push_back(static_cast<std::uint16_t>(ex.frame.address - 2048));
    EXPECT_EQ(firstCommands, ids);

    // Each station's configuration reaches the host with its ID in the first word.
    const auto configs = rec_->events(5);
    ASSERT_EQ(configs.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(configs[i].a, ids[i]);
        ASSERT_EQ(configs[i].block.size(), 50u);
        Bytes expected = sim_->config(ids[i]);
        expected[0] = static_cast<std::uint8_t>(ids[i] & 0xFF);
        expected[1] = static_cast<std::uint8_t>(ids[i] >> 8);
        EXPECT_EQ(configs[i].block, expected);
        EXPECT_NE(configs[i].thread, std::this_thread::get_id());
    }
    for (auto id : ids)
        EXPECT_TRUE(sim_->radioOn(id));

    // A second open while polling runs starts nothing new.
    EXPECT_EQ(Do_Net_Open(h_), 0);
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
    for (auto id : ids) {
        auto expected = kInitialSequence;
        expected.push_back({128, {5}});
        expected.push_back({5, {}});
        EXPECT_EQ(sim_->commands(id), expected) << "station " << id;
        EXPECT_FALSE(sim_->radioOn(id));
    }
    EXPECT_NE(rec_->events(11).back().thread, std::this_thread::get_id());

    // Closing a closed line says so and still succeeds.
    EXPECT_EQ(Do_Line_Close(h_), 1);
    EXPECT_TRUE(hasError(QDX_ERR_LINE_CLOSED));
}

TEST_F(LineNetwork, CallsOutOfOrderAreRefusedWithoutSideEffects)
{
    addStations({1});
    EXPECT_EQ(Do_Net_Open(h_), 1); // line not open
    EXPECT_TRUE(rec_->errors().empty());

    ASSERT_EQ(Do_Line_Open(h_), 1);
    EXPECT_EQ(Do_Line_Open(h_), 1);
    // Closing a network that is not open reports the close at once, on the caller's thread.
    EXPECT_EQ(Do_Net_Close(h_), 1);
    ASSERT_EQ(rec_->count(11), 1u);
    EXPECT_EQ(rec_->events(11)[0].a, 1);
    EXPECT_EQ(rec_->events(11)[0].thread, std::this_thread::get_id());
    const std::uint16_t factory[] = {2000};
    ASSERT_EQ(SetQDXPH_AddrPoll(h_, factory, 1), 1);
    EXPECT_EQ(Do_Net_Open(h_), 2);
    EXPECT_TRUE(hasError(QDX_ERR_WRONG_STATION_ADDRESS_LIST)) << errorList();
    EXPECT_TRUE(sim_->exchanges().empty());
}

TEST_F(LineNetwork, FailedInitialPhaseLeavesTheLineOpenForAnotherTry)
{
    const std::vector<std::uint16_t> ids{1, 2};
    addStations(ids);
    sim_->setAnswering(2, false);
    ASSERT_EQ(Do_Line_Open(h_), 1);
    ASSERT_EQ(SetQDXPH_AddrPoll(h_, ids.data(), 2), 1);
    ASSERT_EQ(Do_Net_Open(h_), 0);
    ASSERT_TRUE(rec_->waitForCount(11, 1, 5s));
    EXPECT_EQ(rec_->events(11)[0].a, 1);
    EXPECT_TRUE(hasError(QDX_ERR_INITIAL_PHASE)) << errorList();

    sim_->setAnswering(2, true);
    ASSERT_EQ(Do_Net_Open(h_), 0);
    ASSERT_TRUE(sim_->waitFor([&] { return initialPhaseDone(ids); }, 5s));
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

} // namespace
} // namespace ravlin::e2e
