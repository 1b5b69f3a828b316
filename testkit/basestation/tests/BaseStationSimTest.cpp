/*
 * Tests BaseStationSim over both lines it offers, through a LineClient that plays the library's
 * side. The client either opens the pseudo-terminal slave in raw mode or calls the served line's
 * functions directly. Each exchange flushes input, writes one encoded request and decodes the
 * reply until one frame ends. The parametrised suite covers polling with the alternating bit,
 * commands, download mode, refusals, seeded faults and the exchange record. ServedSimLine checks
 * that silence and lateness on a served line are counted in reads rather than time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "basestation/BaseStationSim.h"

using namespace ravlin::testkit;
using namespace std::chrono_literals;

namespace {

// The library's side of the line, reduced to "send a request, read one answer": on the
// pseudo-terminal, or through the served line's functions, as the library calls them.
class LineClient {
public:
    // A served client keeps a pointer into the simulator's table, so the simulator must outlive
    // it. A pseudo-terminal client whose open fails keeps fd_ at -1, which ok() reports.
    explicit LineClient(const BaseStationSim& sim, SimLine kind)
    {
        if (kind == SimLine::Served) {
            ops_ = &sim.lineOps();
            return;
        }
        fd_ = ::open(sim.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~LineClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ops_ || fd_ >= 0; }

    std::optional<SimFrame> exchange(std::uint16_t id, char letter, std::uint8_t bit, Bytes data = {},
                                     int timeoutMs = 300)
    {
        // The wire address is the station ID plus 2048, so station 1 is 2049; the type is the
        // letter with the bit ORed in.
        SimFrame req{static_cast<std::uint16_t>(id + 2048), static_cast<std::uint8_t>(letter | bit), std::move(data)};
        const Bytes wire = encodeSimFrame(req);
        // Flushing first discards leftovers of an earlier exchange, such as a duplicated or late
        // answer, so they are not decoded as this answer.
        if (!flush() || !write(wire))
            return std::nullopt;
        // A fresh decoder per exchange: noise before an STX is skipped, the first complete frame
        // is returned, and BadCrc or BadFormat ends the exchange empty.
        SimFrameDecoder dec;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            std::uint8_t buf[256];
            const int got = read(buf, sizeof buf);
            // A served line's time-out ends the exchange at once; pseudo-terminal reads return 0
            // and the loop retries until the deadline.
            if (got < 0)
                return std::nullopt;
            for (int i = 0; i < got; ++i) {
                const auto s = dec.feed(buf[i]);
                if (s == SimFrameDecoder::Status::Frame)
                    return dec.frame();
                if (s != SimFrameDecoder::Status::None)
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    bool flush()
    {
        if (ops_)
            return ops_->flushInput(ops_->context) == QDX_LINE_OK;
        // TCIFLUSH drops input the slave has received but not yet read.
        return ::tcflush(fd_, TCIFLUSH) == 0;
    }
    bool write(const Bytes& bytes)
    {
        if (ops_)
            return ops_->write(ops_->context, bytes.data(), static_cast<std::uint32_t>(bytes.size())) == QDX_LINE_OK;
        // A single write call; a short write counts as failure.
        return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Bytes read, 0 while waiting on the pseudo-terminal, -1 for a served line's time-out.
    int read(std::uint8_t* buffer, std::size_t n)
    {
        if (ops_) {
            std::uint32_t got = 0;
            if (ops_->read(ops_->context, buffer, static_cast<std::uint32_t>(n), 1000, &got) != QDX_LINE_OK)
                return -1;
            return static_cast<int>(got);
        }
        pollfd pfd{fd_, POLLIN, 0};
        // The 10 ms poll makes the exchange loop check its deadline regularly.
        if (::poll(&pfd, 1, 10) <= 0)
            return 0;
        const ssize_t got = ::read(fd_, buffer, n);
        return got > 0 ? static_cast<int>(got) : 0;
    }

private:
    const QDX_LineOps* ops_ = nullptr;
    int fd_ = -1;
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace

// Every case on both lines the simulator offers.
class BaseStationSimTest : public ::testing::TestWithParam<SimLine> {
protected:
    void SetUp() override
    {
        sim.addStation(1);
        sim.addStation(2);
    }
    // Each test runs once per SimLine value, always with stations 1 and 2.
    BaseStationSim sim{GetParam()};
};

TEST_P(BaseStationSimTest, PollHandsOverFramesAndRepeatsOnSameBit)
{
    const Bytes f1 = BaseStationSim::terminalFrame(7, 0, 1, text("A"));
    const Bytes f2 = BaseStationSim::terminalFrame(7, 0, 2, text("B"));
    sim.queueTerminalFrame(1, f1);
    sim.queueTerminalFrame(1, f2);
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());

    // The first poll with bit 0 answers 'd' with the oldest queued frame and echoes the bit.
    auto a = line.exchange(1, 'p', 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->letter(), 'd');
    EXPECT_EQ(a->bit(), 0);
    EXPECT_EQ(a->data, f1);
    // Same bit again: the answer was lost, the same frame comes back.
    a = line.exchange(1, 'p', 0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->data, f1);
    // A flipped bit moves on to the next frame, and the answer echoes 0x80.
    a = line.exchange(1, 'p', 0x80);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bit(), 0x80);
    EXPECT_EQ(a->data, f2);
    // After both frames, a poll with a new bit gets an empty 'd', and the queue is empty.
    a = line.exchange(1, 'p', 0);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->data.empty());
    EXPECT_EQ(sim.queuedFrames(1), 0u);
    // Station 2 is a separate address with its own bit.
    a = line.exchange(2, 'p', 0x80);
    ASSERT_TRUE(a);
    // 2 + 2048 = 2050.
    EXPECT_EQ(a->address, 2050);
    // No station 3: silence.
    EXPECT_FALSE(line.exchange(3, 'p', 0, {}, 60));
}

TEST_P(BaseStationSimTest, CommandBeforeAcknowledgeOffersTheFrameAgain)
{
    const Bytes f1 = BaseStationSim::terminalFrame(7, 0, 1, text("A"));
    sim.queueTerminalFrame(1, f1);
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());
    ASSERT_EQ(line.exchange(1, 'p', 0)->data, f1);
    // A command answered before the poll's answer was acknowledged leaves that frame to be offered
    // again.
    ASSERT_EQ(line.exchange(1, 'c', 0, {5})->letter(), 'a');
    EXPECT_EQ(line.exchange(1, 'p', 0)->data, f1);
    // Acknowledged this time, so a command does not bring it back.
    ASSERT_EQ(line.exchange(1, 'a', 0x80)->letter(), 'a');
    ASSERT_EQ(line.exchange(1, 'c', 0, {5})->letter(), 'a');
    EXPECT_TRUE(line.exchange(1, 'p', 0)->data.empty());
}

TEST_P(BaseStationSimTest, CommandsChangeWhatPollsReturn)
{
    // Station 1 is given two counter values; the polls below expect 42 at offset 10 of the first
    // 128-byte answer and 7 at offset 12 of the second.
    sim.setTerminalCounter(1, 5, 42);
    sim.setTerminalCounter(1, 70, 7);
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());

    // Command 128 with data 5 turns station 1's radio off; 128 with 10 below turns it back on.
    ASSERT_EQ(line.exchange(1, 'c', 0, {128, 5})->letter(), 'a');
    EXPECT_FALSE(sim.radioOn(1));
    // After command 7, 32 polls with alternating bits each bring 128 bytes, and the 33rd brings
    // none.
    ASSERT_EQ(line.exchange(1, 'c', 0, {7})->letter(), 'a');
    std::uint8_t bit = 0;
    for (int k = 0; k < 32; ++k, bit ^= 0x80) {
        auto a = line.exchange(1, 'p', bit);
        ASSERT_TRUE(a);
        ASSERT_EQ(a->data.size(), 128u);
        if (k == 0) {
            EXPECT_EQ(a->data[10], 42);
            EXPECT_EQ(a->data[11], 0);
            EXPECT_EQ(a->data[0], 0x00);
            EXPECT_EQ(a->data[1], 0x80);
        }
        if (k == 1) {
            EXPECT_EQ(a->data[12], 7);
        }
    }
    EXPECT_TRUE(line.exchange(1, 'p', bit)->data.empty());

    ASSERT_EQ(line.exchange(1, 'c', 0, {1})->letter(), 'a');
    EXPECT_EQ(line.exchange(1, 'p', 0)->data, text("STATION 1 ALIVE"));
    ASSERT_EQ(line.exchange(1, 'c', 0, {3})->letter(), 'a');
    const Bytes cfg = line.exchange(1, 'p', 0)->data;
    ASSERT_EQ(cfg.size(), 50u);
    // The first two config bytes hold the wire address little-endian: 1 + 2048 = 2049.
    EXPECT_EQ(cfg[0] | (cfg[1] << 8), 2049);
    Bytes newCfg(50, 0x33);
    // Command 3 followed by a 50-byte 'd' replaces the station's configuration.
    ASSERT_EQ(line.exchange(1, 'c', 0, {3})->letter(), 'a');
    ASSERT_EQ(line.exchange(1, 'd', 0, newCfg)->letter(), 'a');
    EXPECT_EQ(sim.config(1), newCfg);
    ASSERT_EQ(line.exchange(1, 'c', 0, {128, 10})->letter(), 'a');
    EXPECT_TRUE(sim.radioOn(1));

    // Commands are recorded in order as command byte plus the rest of the data, both 3s included.
    const std::vector<StationCommand> expected{{128, {5}}, {7, {}}, {1, {}}, {3, {}}, {3, {}}, {128, {10}}};
    EXPECT_EQ(sim.commands(1), expected);
}

TEST_P(BaseStationSimTest, DownloadModeCollectsPieces)
{
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());
    // After command 4, each 'd' carries a little-endian address in its first four bytes and data
    // for consecutive addresses: 0x100 gets 0xAA and 0x101 gets 0xBB, and 0x102 gets 0xCC. An
    // empty 'd' ends the download.
    ASSERT_EQ(line.exchange(1, 'c', 0, {4})->letter(), 'a');
    ASSERT_EQ(line.exchange(1, 'd', 0, {0x00, 0x01, 0x00, 0x00, 0xAA, 0xBB})->letter(), 'a');
    ASSERT_EQ(line.exchange(1, 'd', 0x80, {0x02, 0x01, 0x00, 0x00, 0xCC})->letter(), 'a');
    EXPECT_FALSE(sim.downloadEnded(1));
    ASSERT_EQ(line.exchange(1, 'd', 0)->letter(), 'a');
    EXPECT_TRUE(sim.downloadEnded(1));
    const std::map<std::uint32_t, std::uint8_t> image{{0x100, 0xAA}, {0x101, 0xBB}, {0x102, 0xCC}};
    EXPECT_EQ(sim.downloadImage(1), image);
}

TEST_P(BaseStationSimTest, RefusalsSilenceAndDataToTerminals)
{
    // As the checks below show, the refused command 2 is answered 'n' with 57 and the text once,
    // then accepted; the refused poll returns just {50}.
    sim.refuse(1, {'c', 2, 57, "NO WAY", 1});
    sim.refuse(1, {'p', -1, 50, "", 1});
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());
    auto a = line.exchange(1, 'c', 0, {2});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->letter(), 'n');
    EXPECT_EQ(a->data, (Bytes{57, 'N', 'O', ' ', 'W', 'A', 'Y'}));
    EXPECT_EQ(line.exchange(1, 'c', 0, {2})->letter(), 'a');
    EXPECT_EQ(line.exchange(1, 'p', 0)->data, Bytes{50});
    // A refused request leaves the bit alone: the same bit is a new request.
    EXPECT_EQ(line.exchange(1, 'p', 0)->data.size(), 8u);

    const Bytes answer = BaseStationSim::terminalFrame(7, 4, 3, text("OK"));
    // The same bit twice is a repetition: answered both times but recorded once.
    EXPECT_EQ(line.exchange(1, 'd', 0x80, answer)->letter(), 'a');
    EXPECT_EQ(line.exchange(1, 'd', 0x80, answer)->letter(), 'a'); // repetition, not recorded twice
    EXPECT_EQ(sim.dataReceived(1), std::vector<Bytes>{answer});

    // A silent station still counts the request and records an empty answer.
    sim.setAnswering(2, false);
    EXPECT_FALSE(line.exchange(2, 'p', 0, {}, 60));
    EXPECT_EQ(sim.requests(2), 1u);
    EXPECT_EQ(sim.exchanges().back().answer, Bytes{});
}

TEST_P(BaseStationSimTest, FaultsFollowTheSeed)
{
    // A fresh simulator per run, each fault at 150 per mille. The bit flips only after an answer,
    // so a lost answer is retried with the same bit.
    auto run = [](std::uint64_t seed) {
        BaseStationSim s(GetParam());
        s.addStation(1);
        FaultPlan plan;
        plan.seed = seed;
        plan.dropAnswer = 150;
        plan.corruptByte = 150;
        plan.duplicateAnswer = 150;
        s.setFaults(plan);
        LineClient line(s, GetParam());
        std::vector<bool> got;
        std::uint8_t bit = 0;
        for (int i = 0; i < 30; ++i) {
            const bool ok = line.exchange(1, 'p', bit, {}, 250).has_value();
            got.push_back(ok);
            if (ok)
                bit ^= 0x80;
        }
        std::vector<Bytes> answers;
        for (const auto& ex : s.exchanges())
            answers.push_back(ex.answer);
        return std::make_pair(got, answers);
    };
    const auto a = run(7);
    const auto b = run(7);
    EXPECT_EQ(a, b);
    // The seed must give at least one failure and one success, so equality of the runs is not
    // trivial.
    EXPECT_NE(std::count(a.first.begin(), a.first.end(), false), 0);
    EXPECT_NE(std::count(a.first.begin(), a.first.end(), true), 0);
}

TEST_P(BaseStationSimTest, RecordsEveryFrameAsReceived)
{
    LineClient line(sim, GetParam());
    ASSERT_TRUE(line.ok());
    line.exchange(2, 'p', 0);
    line.exchange(1, 'c', 0, {1});
    // Waits up to 1 s for both exchanges to be recorded before reading the record.
    ASSERT_TRUE(sim.waitFor([&] { return sim.exchanges().size() == 2; }, 1s));
    const auto ex = sim.exchanges();
    // The request is recorded as the exact wire bytes, bit 0 included.
    EXPECT_EQ(ex[0].request, encodeSimFrame({2050, 'p', {}}));
    EXPECT_EQ(ex[1].request, encodeSimFrame({2049, 'c', {1}}));
    Bytes both = ex[0].answer;
    both.insert(both.end(), ex[1].answer.begin(), ex[1].answer.end());
    // bytesWritten is both answers concatenated, in order.
    EXPECT_EQ(sim.bytesWritten(), both);
}

INSTANTIATE_TEST_SUITE_P(Lines, BaseStationSimTest, ::testing::Values(SimLine::PseudoTerminal, SimLine::Served),
                         [](const auto& info) {
                             // Readable test names per line kind.
                             return std::string(info.param == SimLine::Served ? "Served" : "PseudoTerminal");
                         });

// What the served line does in place of time: silence and lateness are counted in reads.
class ServedSimLine : public ::testing::Test {
protected:
    void SetUp() override { sim.addStation(1); }

    // sim is declared before line, so it is constructed first and line can take its ops from it.
    BaseStationSim sim{SimLine::Served};
    LineClient line{sim, SimLine::Served};
};

TEST_F(ServedSimLine, SilenceIsAReadTimeOutAtOnce)
{
    // Silence shows on the very first read as -1, with no waiting, and the request is still
    // counted.
    sim.setAnswering(1, false);
    ASSERT_TRUE(line.write(encodeSimFrame({2049, 'p', {}})));
    std::uint8_t buf[64];
    EXPECT_EQ(line.read(buf, sizeof buf), -1);
    EXPECT_EQ(sim.requests(1), 1u);
}

TEST_F(ServedSimLine, AnAnswerComesInPiecesOfAnySize)
{
    // The poll uses bit 0, so the expected answer is a 'd' carrying the queued terminal frame.
    const Bytes wire = encodeSimFrame({2049, 'd', BaseStationSim::terminalFrame(7, 0, 1, Bytes(200, 'x'))});
    sim.queueTerminalFrame(1, BaseStationSim::terminalFrame(7, 0, 1, Bytes(200, 'x')));
    ASSERT_TRUE(line.write(encodeSimFrame({2049, 'p', {}})));
    Bytes got;
    std::vector<int> pieces;
    std::uint8_t buf[512];
    // Reads until the time-out that an empty line gives. More than two pieces and a 1-byte one
    // show that the answer was split.
    for (int n; (n = line.read(buf, sizeof buf)) > 0;) {
        pieces.push_back(n);
        got.insert(got.end(), buf, buf + n);
    }
    EXPECT_EQ(got, wire);
    EXPECT_GT(pieces.size(), 2u);
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), 1), pieces.end());
}

TEST_F(ServedSimLine, ALateAnswerArrivesAfterTheReadThatTimedOut)
{
    FaultPlan plan;
    // delayAnswer at 1000 per mille makes every answer late.
    plan.delayAnswer = 1000;
    sim.setFaults(plan);
    const Bytes answer = encodeSimFrame({2049, 'd', {}});
    ASSERT_TRUE(line.write(encodeSimFrame({2049, 'p', {}})));
    std::uint8_t buf[512];
    // The first read finds nothing and moves the late answer onto the line; the following reads
    // drain it.
    EXPECT_EQ(line.read(buf, sizeof buf), -1);
    Bytes got;
    for (int n; (n = line.read(buf, sizeof buf)) > 0;)
        got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(got, answer);

    // Met at the next exchange instead, it goes with the flush; the repeated request gets its
    // own answer, late again.
    ASSERT_TRUE(line.write(encodeSimFrame({2049, 'p', {}})));
    // This time-out moves the late answer onto the line, and the flush below discards it.
    EXPECT_EQ(line.read(buf, sizeof buf), -1);
    ASSERT_TRUE(line.flush());
    ASSERT_TRUE(line.write(encodeSimFrame({2049, 'p', {}})));
    // The repeated request's own answer is late too, so again the first read times out.
    EXPECT_EQ(line.read(buf, sizeof buf), -1);
    got.clear();
    for (int n; (n = line.read(buf, sizeof buf)) > 0;)
        got.insert(got.end(), buf, buf + n);
    EXPECT_EQ(got, answer);
    EXPECT_EQ(sim.requests(1), 3u);
}

TEST_F(ServedSimLine, WrongLineOrPortIsRefused)
{
    QDX_LineOps none{};
    // The library takes ports 1 to 4 only.
    EXPECT_THROW(sim.serve(5), std::invalid_argument);
    // An empty ops table is refused with 0.
    EXPECT_EQ(QDX_SetPortLine(1, &none), 0);
    // A simulator built without arguments cannot serve a port, and a served simulator has no slave
    // path.
    EXPECT_THROW(BaseStationSim().serve(1), std::logic_error);
    EXPECT_THROW(sim.slavePath(), std::logic_error);
}
