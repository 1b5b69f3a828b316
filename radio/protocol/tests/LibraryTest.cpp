/*
 * Drives the library through its exported C functions against MiniStation base stations. It checks
 * both what the stations receive and what HostRecorder collects from the callbacks. The NetOn
 * fixture makes a record, installs the recorder's callbacks and sets COM1. Stations answer either
 * in the library's own thread (Served) or over a pseudo-terminal whose path goes into RAVLIN_COM1.
 * Network tests open the line, set the polled IDs, open the network and wait for the "->Start
 * polling" trace. Results arrive on library threads, so each check of them waits with a deadline.
 */
#include "HostRecorder.h"
#include "MiniStation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <deque>
#include <fstream>
#include <set>
#include <future>
#include <sys/file.h>

using Bytes = std::vector<uint8_t>;

namespace {

// A code of -1 matches any request of the type; otherwise the first data byte must equal code, so
// an empty request never matches.
bool hasRequest(const std::vector<MiniStation::Request>& log, char type, int code = -1) {
    for (const auto& r : log)
        if (r.type == type && (code < 0 || (!r.data.empty() && r.data[0] == code))) return true;
    return false;
}

size_t countData(const std::vector<MiniStation::Request>& log) {
    size_t n = 0;
    for (const auto& r : log) n += r.type == 'd';
    return n;
}

// Data requests carrying a frame for the given terminal (its number leads the data, low byte
// first).
size_t countDataFor(const std::vector<MiniStation::Request>& log, uint16_t terminal) {
    size_t n = 0;
    for (const auto& r : log)
        n += r.type == 'd' && r.data.size() >= 2 && (r.data[0] | r.data[1] << 8) == terminal;
    return n;
}

// Polls of a station that the library asked for after the first `from` requests of the log.
size_t pollsSince(const std::vector<MiniStation::Request>& log, size_t from, uint16_t id) {
    size_t n = 0;
    // A station's wire address is its ID plus 2048, so polls of ID 1 go to 2049.
    for (size_t i = from; i < log.size(); ++i) n += log[i].type == 'p' && log[i].address == id + 2048;
    return n;
}

// The stations serve the library's COM1 in its own thread, so an answer is never late and
// silence is a time-out at once; on the pseudo-terminal, for what only a real line shows, the
// read time-out is the longest the record takes, so that none runs out in a correct run.
template <MiniStation::Line kLine>
struct NetOn : ::testing::Test {
    MiniStation bs{kLine};
    HostRecorder host;
    QDXPH* h = nullptr;

    void SetUp() override {
        HostRecorder::current() = &host;
        // Only the pseudo-terminal run gives a device path; the served run sets none.
        if (kLine == MiniStation::Line::PseudoTerminal) ::setenv("RAVLIN_COM1", bs.slave().c_str(), 1);
        h = QDXPH_New();
        host.handle = h;
        const QDX_CallbackTable t = HostRecorder::table();
        SetQDXPH_Callback(h, &t);
        // Port 1 and setting 7, with a time-out of 100 on the served line and 2000, the largest
        // accepted value, on the pseudo-terminal.
        ASSERT_EQ(SetQDXPH_ComParam(h, 1, 7, kLine == MiniStation::Line::Served ? 100 : 2000), 1);
    }
    void TearDown() override {
        // Release comes before delete, and current() is cleared last, so callbacks raised while
        // the library winds down still find the recorder.
        Do_Release_All(h);
        QDXPH_Delete(h);
        HostRecorder::current() = nullptr;
        ::unsetenv("RAVLIN_COM1");
    }
    // Fails the test when the network does not start; call it under ASSERT_NO_FATAL_FAILURE.
    void startNetwork(std::vector<uint16_t> ids) {
        for (auto id : ids) bs.addStation(id);
        // Stations are added before the line opens, so the first polls are answered.
        ASSERT_EQ(Do_Line_Open(h), 1);
        ASSERT_EQ(SetQDXPH_AddrPoll(h, ids.data(), static_cast<int16_t>(ids.size())), 1);
        // Unlike most calls, Do_Net_Open reports success with 0, also when the network is already
        // running; with the line closed it gives 1.
        ASSERT_EQ(Do_Net_Open(h), 0);
        // Polling starts on a library thread, and this trace marks that it began.
        ASSERT_TRUE(host.waitFor([&] { return host.hasTrace("->Start polling"); })) << "network did not start";
    }
    void closeNetwork() {
        ASSERT_EQ(Do_Net_Close(h), 1);
        ASSERT_TRUE(host.waitFor([&] { return !host.netClosed.empty(); }));
        // A close that drained every station reports 1; the silent-station test shows 0.
        EXPECT_EQ(host.netClosed, std::vector<int>{1});
        EXPECT_EQ(Do_Line_Close(h), 1);
    }
};

using Net = NetOn<MiniStation::Line::Served>;
using NetOnARealLine = NetOn<MiniStation::Line::PseudoTerminal>;

}  // namespace

TEST(Record, DefaultsAndSetters) {
    QDXPH* h = QDXPH_New();
    ASSERT_NE(h, nullptr);
    int16_t port = 0, baud = 0;
    uint32_t timeout = 0;
    // The defaults come back as port 1, setting 7 and, as the return value, time-out 100.
    EXPECT_EQ(GetQDXPH_ComParam(h, &port, &baud, &timeout), 100u);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(baud, 7);
    // Accepted time-outs run from 25 to 2000, ports up to 4 and settings up to 9; a refused call
    // returns 0.
    EXPECT_EQ(SetQDXPH_ComParam(h, 1, 7, 24), 0);
    EXPECT_EQ(SetQDXPH_ComParam(h, 1, 7, 2001), 0);
    EXPECT_EQ(SetQDXPH_ComParam(h, 5, 7, 100), 0);
    EXPECT_EQ(SetQDXPH_ComParam(h, 1, 10, 100), 0);
    EXPECT_EQ(SetQDXPH_ComParam(h, 4, 9, 25), 1);
    EXPECT_EQ(SetQDXPH_ComParam(h, 4, 9, 2000), 1);

    const uint16_t ids[] = {5, 3000, 7};
    // 3000 is above 2047 and is dropped. The two IDs kept are stored as wire addresses, ID plus
    // 2048, so 5 becomes 2053 and 7 becomes 2055.
    EXPECT_EQ(SetQDXPH_AddrPoll(h, ids, 3), 1);
    uint16_t out[2048] = {};
    int16_t count = 0;
    EXPECT_EQ(GetQDXPH_AddrPoll(h, out, &count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(h->addresses[0], 2053);
    EXPECT_EQ(h->addresses[1], 2055);
    // A count of 2049 is refused, and the list set before stays at 2.
    EXPECT_EQ(SetQDXPH_AddrPoll(h, ids, 2049), 0);
    EXPECT_EQ(h->count, 2);
    const uint16_t high[] = {2048, 4000};
    // When every ID is out of range, the call returns 0 and leaves the list empty.
    EXPECT_EQ(SetQDXPH_AddrPoll(h, high, 2), 0);
    EXPECT_EQ(h->count, 0);
    std::vector<uint16_t> many(2001);
    for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint16_t>(i);
    EXPECT_EQ(SetQDXPH_AddrPoll(h, many.data(), 2001), 1);
    EXPECT_EQ(GetQDXPH_AddrPoll(h, out, &count), 2001);
    EXPECT_EQ(count, 0);

    uint8_t buf[241] = {};
    // The buffer holds at most 240 bytes, and a negative length is refused too.
    EXPECT_EQ(SetQDXPH_Buffer(h, buf, 240), 1);
    EXPECT_EQ(SetQDXPH_Buffer(h, buf, 241), 0);
    EXPECT_EQ(SetQDXPH_Buffer(h, buf, -1), 0);
    EXPECT_EQ(SetQDXPH_CmdSatAddr(h, 2047), 1);
    // The command target is stored as a wire address: 2047 + 2048 = 4095.
    EXPECT_EQ(h->cmdTarget, 4095);
    EXPECT_EQ(SetQDXPH_CmdSatAddr(h, 2048), 0);
    EXPECT_EQ(SetQDXPH_CmdTerm2W(h, 1999), 1);
    EXPECT_EQ(SetQDXPH_CmdTerm2W(h, 2000), 0);

    QDXPH* c = QDXPH_New();
    const uint8_t data[] = {1, 2, 3};
    SetQDXPH_Buffer(h, data, 3);
    SetQDXPH_LostFrameBehaviour(h, 0, 9, 4);
    // The copy takes over the buffer, the lost-frame settings and the address list.
    QDXPH_Copy(c, h);
    uint8_t back[504] = {};
    int16_t len = 0;
    GetQDXPH_Buffer(c, back, &len);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(c->send2pc, 0);
    EXPECT_EQ(c->timeGoingOn, 4);
    EXPECT_EQ(c->count, 2001);
    // Reset empties the list and restores the lost-frame values checked here, but keeps the
    // command target.
    EXPECT_EQ(QDXPH_Reset(c), 0);
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(c->send2pc, 1);
    EXPECT_EQ(c->timeNotify, 5);
    EXPECT_EQ(c->cmdTarget, 4095);
    QDXPH_Delete(c);
    QDXPH_Delete(h);
    // Deleting a null record is allowed.
    QDXPH_Delete(nullptr);
}

TEST(Exports, OrdinalsAndVersion) {
    EXPECT_EQ(QDX_GetProcByOrdinal(1), reinterpret_cast<QDX_Proc>(&Do_Line_Open));
    EXPECT_EQ(QDX_GetProcByOrdinal(11), reinterpret_cast<QDX_Proc>(&Do_ReadData));
    EXPECT_EQ(QDX_GetProcByOrdinal(19), reinterpret_cast<QDX_Proc>(&Do_Release_All));
    EXPECT_EQ(QDX_GetProcByOrdinal(20), reinterpret_cast<QDX_Proc>(&QDXPH_New));
    EXPECT_EQ(QDX_GetProcByOrdinal(33), reinterpret_cast<QDX_Proc>(&GetQDXPH_ComParam));
    EXPECT_EQ(QDX_GetProcByOrdinal(34), reinterpret_cast<QDX_Proc>(&GetQDXPH_Buffer));
    EXPECT_EQ(QDX_GetProcByOrdinal(35), reinterpret_cast<QDX_Proc>(&QDXPH_Copy));
    EXPECT_EQ(QDX_GetProcByOrdinal(36), reinterpret_cast<QDX_Proc>(&SetQDXPH_CmdSend));
    EXPECT_EQ(QDX_GetProcByOrdinal(37), reinterpret_cast<QDX_Proc>(&Do_Net_Session));
    EXPECT_EQ(QDX_GetProcByOrdinal(0), nullptr);
    EXPECT_EQ(QDX_GetProcByOrdinal(38), nullptr);
    char text[64];
    const int32_t n = Do_Get_Version(text);
    // The version call returns the length of the text it wrote.
    EXPECT_EQ(n, static_cast<int32_t>(std::strlen(text)));
    EXPECT_STREQ(text, "\r\n Radio Protocol ZA433 Dll - Ver. 1.21 \r\n");
}

TEST_F(Net, LineOpensOnceAndClosesOnce) {
    EXPECT_EQ(Do_Line_Close(h), 0);  // never opened: no mutex yet
    ASSERT_EQ(Do_Line_Open(h), 1);
    // Opening gives the record an open pipe read descriptor.
    EXPECT_GE(h->pipeRead, 0);
    // A second open of an open line also returns 1.
    EXPECT_EQ(Do_Line_Open(h), 1);
    EXPECT_EQ(Do_Net_Close(h), 1);  // network not open: told at once
    EXPECT_EQ(host.netClosed, std::vector<int>{1});
    EXPECT_EQ(Do_Line_Close(h), 1);
    // Closing sets the pipe read descriptor back to -1.
    EXPECT_EQ(h->pipeRead, -1);
    EXPECT_FALSE(host.hasError(1013));
    EXPECT_EQ(Do_Line_Close(h), 1);
    // A second close still returns 1 but raises error 1013.
    EXPECT_TRUE(host.hasError(1013));
    // With the line closed the network cannot open, so the call gives 1.
    EXPECT_EQ(Do_Net_Open(h), 1);
}

// A line given for a port stands in for its device until it is taken back: a line still open on
// it then fails its exchanges, none reaching the functions taken back, and the next opening is
// the device's again.
TEST_F(Net, AGivenLineServesThePortUntilTakenBack) {
    ::setenv("RAVLIN_COM1", "/nonexistent/ravlin-line", 1);
    // The device path points nowhere, so port 1 works here only through the line given for it.
    bs.addStation(1);
    ASSERT_EQ(Do_Line_Open(h), 1);
    SetQDXPH_CmdSatAddr(h, 1);
    uint8_t buf[245];
    uint16_t len = 0;
    EXPECT_EQ(Do_Single_Poll(h, buf, &len), 1);
    const size_t served = bs.requests().size();
    // Taking port 1's line back succeeds, and the poll that follows fails without reaching the
    // stations.
    EXPECT_EQ(QDX_SetPortLine(1, nullptr), 1);
    EXPECT_EQ(Do_Single_Poll(h, buf, &len), 0);
    EXPECT_EQ(bs.requests().size(), served);
    EXPECT_EQ(Do_Line_Close(h), 1);
    EXPECT_FALSE(host.hasError(1001));
    // Reopening now goes to the device path, which fails with error 1001.
    EXPECT_EQ(Do_Line_Open(h), 0);
    EXPECT_TRUE(host.hasError(1001));
    // Ports 0 and 5 are refused.
    EXPECT_EQ(QDX_SetPortLine(0, nullptr), 0);
    EXPECT_EQ(QDX_SetPortLine(5, nullptr), 0);
}

TEST_F(NetOnARealLine, FailedOpenLeavesThePortFree) {
    // Another open file holds an exclusive flock on the device, so the library's open fails with
    // error 1001 and must leave the port free.
    int holder = ::open(bs.slave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Do_Line_Open(h), 0);
    EXPECT_TRUE(host.hasError(1001));
    ::close(holder);
    ASSERT_EQ(Do_Line_Open(h), 1);
    EXPECT_EQ(Do_Line_Close(h), 1);
    // Closed for good: another user can take the port.
    holder = ::open(bs.slave().c_str(), O_RDWR | O_NOCTTY);
    // This lock can succeed only if the closed line let go of its own lock.
    EXPECT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    ::close(holder);
}

TEST_F(Net, NetworkCarriesTerminalFramesAndAnswers) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1, 2}));
    ASSERT_EQ(Do_Net_Open(h), 0);  // already running
    // Starting the network reports a configuration for each polled station.
    ASSERT_EQ(host.stationConfigs.size(), 2u);
    EXPECT_EQ(host.stationConfigs[0].first, 1);
    EXPECT_EQ(host.stationConfigs[0].second[0], 1);  // the ID, not the wire address

    // A frame from terminal 5 with flag 0x80, header fields 4 and 7 and two data bytes. The host
    // receives it as a kind-255 record whose data is three characters long.
    bs.queueFrame(1, MiniStation::terminalFrame(5, 0x80, 4, 7, {0xD7, 0x41}));
    ASSERT_TRUE(host.waitFor([&] { return !host.records.empty(); }));
    EXPECT_EQ(host.records[0].kind, 255);
    EXPECT_EQ(host.records[0].station, 1);
    EXPECT_EQ(host.records[0].terminal, 5);
    EXPECT_EQ(host.records[0].data, "87A");

    const std::string reply = "1234A5";
    SetQDXPH_Buffer(h, reinterpret_cast<const uint8_t*>(reply.data()), static_cast<int16_t>(reply.size()));
    SetQDXPH_CmdTerm2W(h, 5);
    // The reply goes to terminal 5, which has an open dialogue since its frame above.
    ASSERT_EQ(Do_Send(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return !host.sendResults.empty(); }));
    EXPECT_EQ(host.sendResults[0], 1);
    const auto log = bs.requests();
    Bytes sent;
    // Keeps the last data request, the one that carried the reply.
    for (const auto& r : log)
        if (r.type == 'd') sent = r.data;
    // 4 << 12 | 7 is 0x4007, sent low byte first as 07 40. It follows terminal 05 00 and flag
    // 0x80, and the six-character reply goes out as four bytes.
    const uint16_t header = 4 << 12 | 7;
    EXPECT_EQ(sent, (Bytes{5, 0, 0x80, header & 0xFF, header >> 8, 0x8C, 0xA2, 0x41, 0x35}));

    // No open dialogue: nothing goes out and the host hears of the failure. (Terminal 5's answer
    // may legitimately go out again meanwhile, when a slow poll makes its frame repeat.)
    SetQDXPH_CmdTerm2W(h, 9);
    EXPECT_EQ(Do_Send(h), 0);
    EXPECT_EQ(host.sendResults.back(), 0);
    EXPECT_EQ(countDataFor(bs.requests(), 9), 0u);

    SetQDXPH_CmdSatAddr(h, 1);
    // Alive, status and configuration go to station 1 and report through their callbacks, not
    // through their return values.
    ASSERT_EQ(Do_Alive(h), 1);
    ASSERT_EQ(Do_Status(h), 1);
    ASSERT_EQ(Do_GetConfig(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return !host.alive.empty() && !host.status.empty() && !host.configs.empty(); }));
    EXPECT_EQ(host.alive[0], (std::pair<int, std::string>{1, "ALIVE"}));
    EXPECT_EQ(host.status[0].first, 1);
    EXPECT_EQ(host.status[0].second, std::string("\1\0\2\0\3\0\4\0", 8));
    EXPECT_EQ(host.configs[0].first, 1);
    EXPECT_EQ(host.configs[0].second[0], 1);

    // Each command works on the record as it was when it was started.
    ASSERT_EQ(Do_Alive(h), 1);
    SetQDXPH_CmdSatAddr(h, 2);
    ASSERT_EQ(Do_Alive(h), 1);
    // Three alive results in any order: two for station 1 and one for station 2, although the
    // target changed between the starts.
    ASSERT_TRUE(host.waitFor([&] { return host.alive.size() == 3; }));
    std::multiset<int> ids;
    for (auto& a : host.alive) ids.insert(a.first);
    EXPECT_EQ(ids, (std::multiset<int>{1, 1, 2}));
    SetQDXPH_CmdSatAddr(h, 1);

    int32_t state = 0;
    // 0 switches the station off and 1 switches it on; Do_GetSatState reads the state back.
    ASSERT_EQ(Do_SetSatState(h, 0), 1);
    ASSERT_EQ(Do_GetSatState(h, &state), 1);
    EXPECT_EQ(state, QDX_STATION_OFF);
    ASSERT_EQ(Do_SetSatState(h, 1), 1);
    ASSERT_EQ(Do_GetSatState(h, &state), 1);
    EXPECT_EQ(state, QDX_STATION_ON);

    ASSERT_NO_FATAL_FAILURE(closeNetwork());
    EXPECT_TRUE(host.hasTrace("End polling procedure executed"));
    // Closing sends station 1 a command whose code is 128.
    EXPECT_TRUE(hasRequest(bs.requests(), 'c', 128));
}

// One terminal's frames through two stations: 9 comes before 8 and waits for it; a second 8 is
// dropped.
TEST_F(Net, FramesComeInCounterOrder) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1, 2}));
    // The terminal's first frame fixes its counter.
    bs.queueFrame(1, MiniStation::terminalFrame(3, 0, 0, 7, {'7'}));
    ASSERT_TRUE(host.waitFor([&] { return host.records.size() == 1; }));
    // Handed over and looked at: polled a second time since.
    size_t from = bs.requests().size();
    bs.queueFrame(1, MiniStation::terminalFrame(3, 0, 0, 9, {'9'}));
    ASSERT_TRUE(bs.waitFor([&](auto& log) { return pollsSince(log, from, 1) >= 2; }));
    {
        std::lock_guard<std::mutex> g(host.m);
        // records is read under host.m because callbacks write it on a library thread.
        EXPECT_EQ(host.records.size(), 1u) << "frame 9 went out before frame 8";
    }
    from = bs.requests().size();
    bs.queueFrame(2, MiniStation::terminalFrame(3, 0, 0, 8, {'8'}));
    // Frame 8 is queued twice; the second copy must be dropped.
    bs.queueFrame(2, MiniStation::terminalFrame(3, 0, 0, 8, {'8'}));
    ASSERT_TRUE(host.waitFor([&] { return host.records.size() >= 3; }));
    // Three polls of station 2 since queueing ensure the duplicate was also read before the order
    // is checked.
    ASSERT_TRUE(bs.waitFor([&](auto& log) { return pollsSince(log, from, 2) >= 3; }));
    std::string order;
    for (auto& r : host.records) order += r.data;
    EXPECT_EQ(order, "789");
    ASSERT_NO_FATAL_FAILURE(closeNetwork());
}

TEST_F(Net, LostFramesReportedOnceAndDecidedLater) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1}));
    // Counters 7, 10 and 11 leave out 8 and 9, hence the report of terminal 4 with 2 missing.
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 7, {'a'}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 10, {'b'}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 11, {'c'}));
    // Header fields 8 and 0 with a six-byte block make a re-sync; the block reaches the host
    // through the device-information callback.
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 8, 0, {0x10, 0x00, 1, 2, 0x34, 0x12}));
    ASSERT_TRUE(host.waitFor([&] { return !host.lostFrames.empty(); }));
    EXPECT_EQ(host.lostFrames[0], (std::pair<int, int>{4, 2}));
    // While the decision is pending no station is polled and the report is not repeated.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(host.lostFrames.size(), 1u);
    // Switching on a station meanwhile asks it its last request again, never the no-request marker.
    SetQDXPH_CmdSatAddr(h, 7);
    // Station 7 is not in the polled list, yet switching it on is accepted.
    EXPECT_EQ(Do_SetSatState(h, 1), 1);
    EXPECT_FALSE(hasRequest(bs.requests(), 'c', 130));
    SetQDXPH_CmdSatAddr(h, 1);
    // Decision 1 delivers the held frames; a second decision, with none pending, returns 0.
    EXPECT_EQ(Do_LostFrame(h, 1), 1);
    EXPECT_EQ(Do_LostFrame(h, 1), 0);
    ASSERT_TRUE(host.waitFor([&] { return host.records.size() == 3 && !host.deviceInfos.empty(); }));
    EXPECT_EQ(host.records[1].data, "b");
    EXPECT_EQ(host.records[2].data, "c");
    EXPECT_EQ(host.deviceInfos[0], (Bytes{0x10, 0x00, 1, 2, 0x34, 0x12}));
    // Waits for the 11-byte data request the library sends after the re-sync.
    ASSERT_TRUE(bs.waitFor([](auto& log) {
        for (auto& r : log)
            if (r.type == 'd' && r.data.size() == 11 && r.data[5] == 100 && r.data[10] == 128) return true;
        return false;
    }));
    // No further gap was reported after the decision.
    EXPECT_EQ(host.lostFrames.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(closeNetwork());
}

TEST_F(Net, LostFramesDecidedInsideTheCallback) {
    // Decision 0, given inside the callback on the library's thread, drops the frame after the
    // gap.
    host.onLostFrame = [this](int, int) { EXPECT_EQ(Do_LostFrame(h, 0), 1); };
    ASSERT_NO_FATAL_FAILURE(startNetwork({1}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 7, {'a'}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 10, {'b'}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 8, 0, {0x10, 0x00, 1, 2, 0x34, 0x12}));
    ASSERT_TRUE(host.waitFor([&] { return !host.deviceInfos.empty(); }));
    // Counter 0 after the re-sync is accepted as a fresh start.
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 0, {'z'}));
    ASSERT_TRUE(host.waitFor([&] { return host.records.size() == 2; }));
    EXPECT_EQ(host.records[0].data, "a");
    EXPECT_EQ(host.records[1].data, "z");  // the dropped frame never comes; counting restarts at 0
    EXPECT_EQ(host.lostFrames.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(closeNetwork());
}

TEST_F(Net, EachGapIsReportedOnce) {
    host.onLostFrame = [this](int, int) { EXPECT_EQ(Do_LostFrame(h, 1), 1); };
    ASSERT_NO_FATAL_FAILURE(startNetwork({1}));
    // Counters 7, 10 and 13 carry 'a' + counter − 7, that is a, d and g, leaving two gaps of two
    // frames each.
    for (uint16_t c : {7, 10, 13})
        bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, c, {static_cast<uint8_t>('a' + c - 7)}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 8, 0, {0x10, 0x00, 1, 2, 0x34, 0x12}));
    ASSERT_TRUE(host.waitFor([&] { return !host.deviceInfos.empty(); }));
    // Each gap gets its own report, and each is decided with 1 inside the callback.
    EXPECT_EQ(host.lostFrames, (std::vector<std::pair<int, int>>{{4, 2}, {4, 2}}));
    std::string order;
    for (auto& r : host.records) order += r.data;
    EXPECT_EQ(order, "adg");
    ASSERT_NO_FATAL_FAILURE(closeNetwork());
}

TEST_F(Net, MalformedTerminalFramesAreRefused) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 8, 0, {1, 2, 3}));      // re-sync without its block
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0x80, 0, 0, Bytes(126, 0x99)));  // unpacks to 252 bytes
    bs.queueFrame(1, MiniStation::terminalFrame(2500, 0, 0, 0, {'x'}));
    bs.queueFrame(1, MiniStation::terminalFrame(4, 0, 0, 1, {'o', 'k'}));
    ASSERT_TRUE(host.waitFor([&] { return !host.records.empty(); }));
    // Each refused frame raises an error and is not delivered; only the fourth frame, counter 1,
    // reaches the host.
    EXPECT_TRUE(host.hasError(1010));
    EXPECT_TRUE(host.hasError(1002));
    EXPECT_TRUE(host.hasError(1009));
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_EQ(host.records[0].data, "ok");
    EXPECT_EQ(countData(bs.requests()), 0u);  // nothing answered the short re-sync
    ASSERT_NO_FATAL_FAILURE(closeNetwork());
}

TEST_F(Net, AStationThatFallsSilentDuringTheDrainEndsTheClose) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1}));
    // Station 1 stops answering polls, so the close cannot drain it.
    bs.mutePolls(1);
    ASSERT_EQ(Do_Net_Close(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return !host.netClosed.empty(); }));
    // A close cut short reports 0 instead of 1. It switches the radio off but skips the
    // end-of-polling step.
    EXPECT_EQ(host.netClosed, std::vector<int>{0});
    EXPECT_TRUE(host.hasTrace("Switching off radio executed"));
    EXPECT_FALSE(host.hasTrace("End polling procedure executed"));
    EXPECT_EQ(Do_Line_Close(h), 1);
}

TEST_F(NetOnARealLine, ReleaseAllWhilePollingEndsEverything) {
    ASSERT_NO_FATAL_FAILURE(startNetwork({1, 2}));
    SetQDXPH_CmdSatAddr(h, 2);
    ASSERT_EQ(Do_Alive(h), 1);
    // The release returns only after the running command has finished and the network close has
    // been reported.
    Do_Release_All(h);
    EXPECT_EQ(host.netClosed, std::vector<int>{1});
    ASSERT_EQ(host.alive.size(), 1u);  // the command ran to its end before the release returned
    const size_t seen = bs.requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(bs.requests().size(), seen);  // nothing polls any more
    const int fd = ::open(bs.slave().c_str(), O_RDWR | O_NOCTTY);
    // The lock succeeds, so the released line no longer holds the device.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    // The line is closed now, so opening the network fails.
    EXPECT_EQ(Do_Net_Open(h), 1);
}

namespace {
// Builds one Intel HEX line: length, 16-bit address and type, then the data, then the
// two's-complement checksum of all those bytes. For hexRecord(0, 1, {}) the sum is 1, so the
// checksum is FF and the line is ":00000001FF\r\n".
std::string hexRecord(uint16_t address, int type, const Bytes& data) {
    unsigned sum = static_cast<unsigned>(data.size() + (address >> 8) + (address & 0xFF) + type);
    char head[16];
    std::snprintf(head, sizeof head, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    std::string out = head;
    for (uint8_t b : data) {
        char x[4];
        std::snprintf(x, sizeof x, "%02X", b);
        out += x;
        sum += b;
    }
    char c[4];
    std::snprintf(c, sizeof c, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return out + c + "\r\n";
}
}  // namespace

TEST_F(Net, DownloadSendsTheFileInPieces) {
    bs.addStation(4);
    ASSERT_EQ(Do_Line_Open(h), 1);
    SetQDXPH_CmdSatAddr(h, 4);
    const std::string path = ::testing::TempDir() + "qdx-download-" + std::to_string(::getpid()) + ".hex";
    // 255 bytes, 0 to 254, which is more than one data request carries, so the record has to be
    // split.
    Bytes big(255);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
    {
        std::ofstream f(path, std::ios::binary);
        f << hexRecord(0, 4, {0x00, 0x01}) << hexRecord(0x0010, 0, big) << hexRecord(0, 5, {0, 0, 0x12, 0x34})
          << hexRecord(0x0400, 0, {0xAA}) << hexRecord(0, 1, {});
    }
    // The download runs to its end before returning 1, so its requests are already in the
    // station's log.
    ASSERT_EQ(Do_Download(h, path.c_str(), 0), 1);
    std::vector<Bytes> data;
    for (const auto& r : bs.requests())
        if (r.type == 'd') data.push_back(r.data);
    ASSERT_EQ(data.size(), 4u);
    // Each data request starts with a four-byte load address, low byte first. Type 4 set the upper
    // half to 0x0001, so 0x0010 becomes 0x00010010, sent as 10 00 01 00, followed by the first 241
    // bytes.
    EXPECT_EQ(data[0].size(), 4u + 241u);
    EXPECT_EQ(Bytes(data[0].begin(), data[0].begin() + 4), (Bytes{0x10, 0x00, 0x01, 0x00}));
    EXPECT_EQ(data[1].size(), 4u + 14u);
    // The remaining 14 bytes start at 0x00010101, and the first of them has the value 241.
    EXPECT_EQ(Bytes(data[1].begin(), data[1].begin() + 5), (Bytes{0x01, 0x01, 0x01, 0x00, 241}));  // 0x10010 + 241
    // The start address record leaves the load address alone.
    EXPECT_EQ(Bytes(data[2].begin(), data[2].begin() + 4), (Bytes{0x00, 0x04, 0x01, 0x00}));
    // The end record goes out as an empty data request.
    EXPECT_TRUE(data[3].empty());
    ASSERT_FALSE(host.progress.empty());
    // The last progress report is station 4 with 5 of 5, the number of lines in the file.
    EXPECT_EQ(host.progress.back(), (std::vector<int>{4, 5, 5}));

    // A file without its end record fails with the format error.
    {
        std::ofstream f(path, std::ios::binary);
        f << hexRecord(0x0010, 0, {1, 2, 3});
    }
    EXPECT_EQ(Do_Download(h, path.c_str(), 0), 0);
    EXPECT_TRUE(host.hasTrace(" CLIENT error - HEX file format error "));
    // A failed download reports the station as -4 with 0 of its one line.
    EXPECT_EQ(host.progress.back(), (std::vector<int>{-4, 0, 1}));
    EXPECT_EQ(Do_Download(h, "/nonexistent/file.hex", 0), 0);
    // A missing file raises error 1024.
    EXPECT_TRUE(host.hasError(1024));
    std::remove(path.c_str());
}

TEST_F(Net, ConfigurationBlockIsCheckedBeforeSending) {
    bs.addStation(3);
    ASSERT_EQ(Do_Line_Open(h), 1);
    SetQDXPH_CmdSatAddr(h, 3);
    // 49 bytes, one short of the 50-byte block that is accepted below.
    uint8_t block[49] = {3, 0};
    SetQDXPH_Buffer(h, block, 49);
    ASSERT_EQ(Do_SendConfig(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return !host.sendConfigResults.empty(); }));
    // The block is refused before sending: the result is the station ID negated, with error 1018,
    // and the station sees nothing.
    EXPECT_EQ(host.sendConfigResults[0], -3);
    EXPECT_TRUE(host.hasError(1018));
    EXPECT_TRUE(bs.requests().empty());

    uint8_t good[50] = {3, 0};
    SetQDXPH_Buffer(h, good, 50);
    ASSERT_EQ(Do_SendConfig(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return host.sendConfigResults.size() == 2; }));
    EXPECT_EQ(host.sendConfigResults[1], 3);
    const auto log = bs.requests();
    // Two requests for the accepted block, and its data request carries the wire address 3 + 2048.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].type, 'd');
    EXPECT_EQ(log[1].data[0] | (log[1].data[1] << 8), 2051);  // the station sees its wire address
}

TEST_F(Net, FailureOfStationZeroIsToldApart) {
    // The shortest accepted time-out, so waiting on a station that does not exist ends soon.
    SetQDXPH_ComParam(h, 1, 7, 25);
    ASSERT_EQ(Do_Line_Open(h), 1);
    SetQDXPH_CmdSatAddr(h, 0);
    ASSERT_EQ(Do_HwTest(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return !host.hwResults.empty(); }));
    // Success reports the ID, which is 0 here, and -0 is still 0, so a failure of station 0 needs
    // a value of its own.
    EXPECT_EQ(host.hwResults[0], QDX_FAILURE_ID_STATION0);
    EXPECT_TRUE(host.hasError(1020));
    bs.addStation(0);
    ASSERT_EQ(Do_HwTest(h), 1);
    ASSERT_TRUE(host.waitFor([&] { return host.hwResults.size() == 2; }));
    EXPECT_EQ(host.hwResults[1], 0);
}

TEST_F(Net, CommandsOnAClosedLine) {
    // With the line closed, each command returns 0. Status still calls back, with ID 0 and no
    // block, while Do_Send gives no send result at all.
    EXPECT_EQ(Do_Alive(h), 0);
    EXPECT_EQ(Do_Status(h), 0);
    ASSERT_EQ(host.status.size(), 1u);
    EXPECT_EQ(host.status[0], (std::pair<int, std::string>{0, "<null>"}));
    EXPECT_EQ(Do_HwTest(h), 0);
    EXPECT_TRUE(host.hasError(1013));
    EXPECT_EQ(Do_Send(h), 0);
    EXPECT_TRUE(host.sendResults.empty());
}

// A host that runs every callback on its own thread and waits for it, the way a window
// thread handles sent messages, and that closes the network and the line while a callback
// is pending.
TEST_F(NetOnARealLine, ClosingNeverWaitsOnTheHostThread) {
    std::mutex qm;
    std::condition_variable qcv;
    std::deque<std::packaged_task<void()>> tasks;
    std::atomic<bool> quit{false};
    // Queues f for the host thread and blocks until it has run, so the library thread that raised
    // the callback waits as a sent message would.
    auto sendToHost = [&](std::function<void()> f) {
        std::packaged_task<void()> t(std::move(f));
        auto done = t.get_future();
        {
            std::lock_guard<std::mutex> g(qm);
            tasks.push_back(std::move(t));
        }
        qcv.notify_all();
        done.wait();
    };
    // Static because the callback lambdas capture nothing; they reach the forwarder and the
    // recorder's own callbacks through these.
    static std::function<void(std::function<void()>)>* forward;
    std::function<void(std::function<void()>)> fwd = sendToHost;
    forward = &fwd;
    QDX_CallbackTable t = HostRecorder::table();
    static QDX_CallbackTable direct;
    direct = t;
    t.dataReady = [] { (*forward)([] { direct.dataReady(); }); };
    t.netClosed = [](int32_t f) { (*forward)([f] { direct.netClosed(f); }); };
    // The text is copied so the queued task owns it while it waits.
    t.trace = [](const char* s) {
        std::string copy = s;
        (*forward)([copy] { direct.trace(copy.c_str()); });
    };
    t.error = [](int32_t c, const char* s) {
        std::string copy = s;
        (*forward)([c, copy] { direct.error(c, copy.c_str()); });
    };
    SetQDXPH_Callback(h, &t);

    std::atomic<bool> closed{false};
    std::thread hostThread([&] {
        bool closing = false;
        while (!quit) {
            std::packaged_task<void()> task;
            {
                std::unique_lock<std::mutex> g(qm);
                // Waits in 10 ms steps so the loop notices quit.
                if (!qcv.wait_for(g, std::chrono::milliseconds(10), [&] { return !tasks.empty(); })) continue;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
            // host.m is held while records is read. The manual unlock and relock below keep the
            // guard balanced while the close runs without the lock.
            std::lock_guard<std::mutex> g(host.m);
            // Only the first delivered record starts the close; every other task just runs.
            if (!closing && !host.records.empty()) closing = true;
            else continue;
            // Let the next data-ready callback become pending, then close without serving it.
            host.m.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Called on the very thread the pending callback is waiting for, so both calls must
            // return without that callback being served.
            EXPECT_EQ(Do_Net_Close(h), 1);
            EXPECT_EQ(Do_Line_Close(h), 1);
            closed = true;
            host.m.lock();
        }
    });

    bs.addStation(1);
    ASSERT_EQ(Do_Line_Open(h), 1);
    const uint16_t ids[] = {1};
    SetQDXPH_AddrPoll(h, ids, 1);
    ASSERT_EQ(Do_Net_Open(h), 0);
    // Four frames with counters 0 to 3 keep data-ready callbacks coming while the close starts.
    for (uint16_t c = 0; c < 4; ++c) bs.queueFrame(1, MiniStation::terminalFrame(2, 0, 0, c, {'d'}));
    EXPECT_TRUE(host.waitFor([&] { return closed.load() && !host.netClosed.empty(); }, 15000));
    EXPECT_EQ(host.netClosed, std::vector<int>{1});
    // The line ends closed: the port is free again.
    bool free = false;
    // Up to 200 tries, 10 ms apart, about two seconds, for the line's lock to go away.
    for (int i = 0; i < 200 && !free; ++i) {
        const int fd = ::open(bs.slave().c_str(), O_RDWR | O_NOCTTY);
        free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (!free) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(free);
    // Every library thread is over before the forwarding ends.
    Do_Release_All(h);
    quit = true;
    hostThread.join();
}
