/*
 * Checks that the frames stations hand over reach the pipe once for each counter, in counter order
 * for each terminal. Cases cover reordering, duplicates, counter wrap after 4095, counters read at
 * start, digit-pair unpacking and seeded wire faults. Each case queues its frames in the simulator
 * after the network opens. The test waits for the expected number of records, then lets every
 * station be polled empty before it groups the records by terminal. Further tests check the
 * station named in a record, back-pressure when the pipe is full, and release while the pipe is
 * full.
 */
#include "E2eFixture.h"

#include <map>
#include <thread>

namespace ravlin::e2e {
namespace {

// A frame as one station hands it over; flags is passed through to terminalFrame unchanged.
struct Sent {
    std::uint16_t station;
    std::uint16_t terminal;
    std::uint16_t counter;
    Bytes data;
    std::uint8_t flags = 0;
};

// A counter a station reports for a terminal at start; it is set in the simulator before the
// network opens.
struct Counter {
    std::uint16_t station;
    std::uint16_t terminal;
    std::uint16_t counter;
};

struct DeliveryCase {
    // Left null for the generated wire-fault cases; caseName and PrintTo then build a name from
    // the seed.
    const char* name = nullptr;
    std::vector<Counter> counters; // reported by the stations in counter mode
    std::vector<Sent> frames;      // in the order the stations hand them over
    bool faults = false;
    std::uint64_t seed = 0;
    // Keyed by terminal alone, so frames of one terminal coming from different stations end up in
    // one list.
    std::map<std::uint16_t, std::vector<std::string>> expected; // per terminal, in pipe order
};

// Produces n frames with counters first, first+1 and so on, modulo 4096, with payloads
// "T<terminal>#<i>". For example, first 4090 with n 25 gives counters 4090 to 4095 and then 0 to
// 18.
std::vector<Sent> sequence(std::uint16_t station, std::uint16_t terminal, std::uint16_t first, int n)
{
    std::vector<Sent> out;
    for (int i = 0; i < n; ++i)
        out.push_back({station, terminal, static_cast<std::uint16_t>((first + i) % 4096),
                       text("T" + std::to_string(terminal) + "#" + std::to_string(i))});
    return out;
}

// The payloads that sequence() produces for the same terminal, in the order they must come out of
// the pipe.
std::vector<std::string> names(std::uint16_t terminal, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("T" + std::to_string(terminal) + "#" + std::to_string(i));
    return out;
}

// Alternates a[0], b[0], a[1], b[1] and so on; once the shorter list runs out, the rest of the
// longer one follows in order.
std::vector<Sent> interleave(const std::vector<Sent>& a, const std::vector<Sent>& b)
{
    std::vector<Sent> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size())
            out.push_back(a[i]);
        if (i < b.size())
            out.push_back(b[i]);
    }
    return out;
}

std::vector<DeliveryCase> cases()
{
    std::vector<DeliveryCase> out;
    // Counters 7, 9, 9, 8, 8: 9 is held back until 8 arrives, and only the first frame for each
    // counter is kept, so "c-again" and "b-late" are dropped.
    out.push_back({"OutOfOrderAndDuplicates",
                   {},
                   {{1, 7, 7, text("a")}, {1, 7, 9, text("c")}, {1, 7, 9, text("c-again")},
                    {1, 7, 8, text("b")}, {1, 7, 8, text("b-late")}},
                   false, 0, {{7, {"a", "b", "c"}}}});
    // 4095 is followed by 0, so the order 4094, 0, 4095, 1 must come out as a, b, c, d.
    out.push_back({"CounterWrapsAfter4095",
                   {},
                   {{1, 7, 4094, text("a")}, {1, 7, 0, text("c")}, {1, 7, 4095, text("b")}, {1, 7, 1, text("d")}},
                   false, 0, {{7, {"a", "b", "c", "d"}}}});
    // The first frame seen, counter 3000, sets where the terminal starts; 2000 lies behind that
    // and is dropped.
    out.push_back({"FirstFrameFixesTheCounterAndOlderOnesAreDropped",
                   {},
                   {{1, 7, 3000, text("a")}, {1, 7, 2000, text("old")}, {1, 7, 3001, text("b")}},
                   false, 0, {{7, {"a", "b"}}}});
    // Terminal 3 gets frames from stations 1 and 2, and they share one counter order: 3a, 3b, 3c.
    out.push_back({"TerminalsAcrossStations",
                   {},
                   {{1, 3, 1, text("3a")}, {2, 4, 10, text("4a")}, {2, 3, 3, text("3c")}, {1, 3, 2, text("3b")},
                    {2, 4, 11, text("4b")}},
                   false, 0, {{3, {"3a", "3b", "3c"}}, {4, {"4a", "4b"}}}});
    // With flag 0x80, the expected strings show 0xD7 giving "87", 0xE3 giving "99", 0x80 giving
    // "00" and 0x41 kept as "A". With flag 0 the byte 0xD7 passes through unchanged.
    out.push_back({"DigitPairsUnpacked",
                   {},
                   {{1, 5, 1, {0xD7, 0x41}, 0x80}, {1, 5, 2, {0xE3, 0x80}, 0x80}, {1, 5, 3, {0xD7}, 0x00}},
                   false, 0, {{5, {"87A", "9900", "\xD7"}}}});
    // The empty frame at counter 2 yields no record, and the frame at counter 3 flagged 0x81
    // yields none either. The later "c" with the same counter 3 is still delivered.
    out.push_back({"EmptyAndIgnoredFrames",
                   {},
                   {{1, 6, 1, text("a")}, {1, 6, 2, {}}, {1, 6, 3, text("x"), 0x81}, {1, 6, 3, text("c")}},
                   false, 0, {{6, {"a", "c"}}}});
    // The counters read at start, 42 and 7, mean that the frames with counters 43 and 8 are held
    // back until 42 and 7 arrive.
    out.push_back({"CountersReadAtStartFixTheOrder",
                   {{1, 5, 42}, {2, 70, 7}},
                   {{1, 5, 43, text("b")}, {1, 5, 42, text("a")}, {2, 70, 8, text("y")}, {2, 70, 7, text("x")}},
                   false, 0, {{5, {"a", "b"}}, {70, {"x", "y"}}}});
    // Three seeds of the same fault run. Terminal 9 starts at 4090, so its counter wraps partway
    // through.
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        DeliveryCase c;
        c.faults = true;
        c.seed = seed;
        c.frames = interleave(sequence(1, 8, 100, 25), sequence(2, 9, 4090, 25));
        c.expected = {{8, names(8, 25)}, {9, names(9, 25)}};
        out.push_back(c);
    }
    return out;
}

// gtest test names must be valid identifiers, so a null name is replaced by one built from the
// seed.
std::string caseName(const ::testing::TestParamInfo<DeliveryCase>& info)
{
    if (info.param.name)
        return info.param.name;
    return "WireFaultsSeed" + std::to_string(info.param.seed);
}

void PrintTo(const DeliveryCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "WireFaults") << " seed " << c.seed;
}

class Delivery : public RadioNetworkTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, EachTerminalsFramesArriveOnceInCounterOrder)
{
    const DeliveryCase& c = GetParam();
    const std::vector<std::uint16_t> ids{1, 2};
    addStations(ids);
    // Counters are set before openNetwork so that they are in place for the network's opening
    // phase.
    for (const auto& k : c.counters)
        sim_->setTerminalCounter(k.station, k.terminal, k.counter);
    ASSERT_NO_FATAL_FAILURE(openNetwork(ids));
    if (c.faults) {
        // Enables every fault kind in the simulator, seeded per case; it is installed only after
        // the network is open, so the opening phase runs without faults.
        testkit::FaultPlan plan;
        plan.seed = c.seed;
        plan.ignoreRequest = 40;
        plan.dropAnswer = 60;
        plan.duplicateAnswer = 60;
        plan.delayAnswer = 60;
        plan.delayMs = 10;
        plan.corruptByte = 60;
        plan.dropByte = 40;
        plan.duplicateByte = 40;
        sim_->setFaults(plan);
    }
    // Frames are queued in case order; within one station, the simulator hands them over in that
    // order.
    for (const auto& f : c.frames)
        sim_->queueTerminalFrame(f.station, BaseStationSim::terminalFrame(f.terminal, 0, f.counter, f.data, f.flags));

    std::size_t total = 0;
    for (const auto& [t, list] : c.expected)
        total += list.size();
    // Up to 10 s, because with faults many exchanges are retried; on failure, prints how many
    // records arrived and the error list.
    ASSERT_TRUE(waitRecords(total, 10s)) << rec_->records().size() << " of " << total << "\n" << errorList();
    // Let every station be polled empty twice more so that nothing extra is still on its way.
    std::map<std::uint16_t, std::size_t> polls;
    for (auto id : ids)
        polls[id] = sim_->newPolls(id);
    ASSERT_TRUE(sim_->waitFor(
        [&] {
            for (auto id : ids)
                if (sim_->queuedFrames(id) != 0 || sim_->newPolls(id) < polls[id] + 2)
                    return false;
            return true;
        },
        5s));

    std::map<std::uint16_t, std::vector<std::string>> got;
    for (const auto& r : rec_->records()) {
        EXPECT_EQ(r.kind, 0);
        got[r.terminal].push_back(str(r.data));
    }
    EXPECT_EQ(got, c.expected);
    // Wire faults may raise errors the library recovers from, so an empty error list is only
    // required without faults.
    if (!c.faults) {
        EXPECT_TRUE(rec_->errors().empty()) << errorList();
    }
    // Every record came with its own data-ready call.
    EXPECT_EQ(rec_->count(0), rec_->records().size());
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

INSTANTIATE_TEST_SUITE_P(Frames, Delivery, ::testing::ValuesIn(cases()), caseName);

// Both stations send frames for terminal 300, using consecutive counters 1 and 2, so the second
// frame is not held back and each record names its own station.
TEST_F(RadioNetworkTest, PipeRecordsNameTheStationThatBroughtTheFrame)
{
    addStations({4, 9});
    ASSERT_NO_FATAL_FAILURE(openNetwork({4, 9}));
    sim_->queueTerminalFrame(9, BaseStationSim::terminalFrame(300, 0, 1, text("first")));
    ASSERT_TRUE(waitRecords(1));
    sim_->queueTerminalFrame(4, BaseStationSim::terminalFrame(300, 0, 2, text("second")));
    ASSERT_TRUE(waitRecords(2));
    const auto r = rec_->records();
    EXPECT_EQ(r[0].station, 9);
    EXPECT_EQ(r[0].terminal, 300);
    EXPECT_EQ(str(r[0].data), "first");
    EXPECT_EQ(r[1].station, 4);
    EXPECT_EQ(str(r[1].data), "second");
    // Data-ready comes on the polling thread, not the host's.
    for (const auto& e : rec_->events(0))
        EXPECT_NE(e.thread, std::this_thread::get_id());
}

TEST_F(RadioNetworkTest, FullPipeHoldsPollingBackWithoutLosingFrames)
{
    addStations({1, 2});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1, 2}));
    // With data-ready no longer reading, records pile up in the pipe until the test reads them.
    rec_->setReadOnDataReady(false);
    // About 40 KB of records against a pipe of 16 KB.
    const int perTerminal = 100;
    // Each payload is the index, a colon and 190 bytes; 2 × 100 frames of about 193 bytes make the
    // roughly 40 KB.
    const Bytes filler(190, 'z');
    for (int i = 0; i < perTerminal; ++i) {
        Bytes data = text(std::to_string(i) + ":");
        data.insert(data.end(), filler.begin(), filler.end());
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(31, 0, static_cast<std::uint16_t>(i), data));
        sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(32, 0, static_cast<std::uint16_t>(i), data));
    }
    // Polling stops short of the end while nobody reads.
    ASSERT_TRUE(rec_->waitFor([&] { return rec_->announcedRecords() >= 60; }, 5s));
    // Frames still queued in the simulator show that polling stopped instead of dropping records.
    const std::size_t stalled = sim_->queuedFrames(1) + sim_->queuedFrames(2);
    EXPECT_GT(stalled, 0u);

    // Reading lets it go on; everything arrives once and in order.
    ASSERT_TRUE(rec_->waitFor(
        [&] {
            // Reads what has been announced on each check of the wait, letting polling continue
            // step by step.
            rec_->readAnnounced();
            return rec_->records().size() >= 2u * perTerminal;
        },
        10s))
        << rec_->records().size();
    std::map<std::uint16_t, int> next;
    for (const auto& r : rec_->records()) {
        const std::string s = str(r.data);
        // The index before the colon must count 0, 1, 2 and so on for each terminal, with no gap
        // and no repeat.
        EXPECT_EQ(s.substr(0, s.find(':')), std::to_string(next[r.terminal]++)) << "terminal " << r.terminal;
    }
    EXPECT_EQ(next[31], perTerminal);
    EXPECT_EQ(next[32], perTerminal);
    // Restores reading on data-ready before closing, so closeNetworkAndLine does not meet a full
    // pipe.
    rec_->setReadOnDataReady(true);
    ASSERT_NO_FATAL_FAILURE(closeNetworkAndLine());
}

TEST_F(RadioNetworkTest, ReleaseWithAFullPipeDoesNotHang)
{
    addStations({1});
    ASSERT_NO_FATAL_FAILURE(openNetwork({1}));
    rec_->setReadOnDataReady(false);
    const Bytes filler(200, 'q');
    // 120 frames of 200 bytes come to about 24 KB, more than the 16 KB pipe, so polling stalls.
    for (int i = 0; i < 120; ++i)
        sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(33, 0, static_cast<std::uint16_t>(i), filler));
    ASSERT_TRUE(rec_->waitFor([&] { return rec_->announcedRecords() >= 60; }, 5s));
    const auto start = std::chrono::steady_clock::now();
    Do_Release_All(h_);
    // Release must return within 5 s even though polling is held back by the full pipe.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
} // namespace ravlin::e2e
