#include "loader/LoaderSim.h"

#include "ravlin/serial/SerialPort.h"

#include <gtest/gtest.h>

using namespace ravlin::testkit;
using namespace ravlin::serial;
using namespace std::chrono_literals;

namespace {

Bytes readAll(ByteLine& line, std::size_t want, int timeoutMs = 1000)
{
    Bytes out;
    uint8_t buf[64];
    std::size_t got = 0;
    while (out.size() < want && line.read(buf, sizeof buf, timeoutMs, got))
        out.insert(out.end(), buf, buf + got);
    return out;
}

void send(ByteLine& line, const std::string& text)
{
    ASSERT_TRUE(line.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Time on a served line's clock, in milliseconds from its start.
long long clockMs(const LoaderSim& sim)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(sim.now().time_since_epoch()).count();
}

// One read of up to 8 bytes: what it brought, nothing when it timed out.
Bytes readOnce(ByteLine& line, int timeoutMs)
{
    uint8_t buf[8];
    std::size_t got = 0;
    const SerialResult r = line.read(buf, sizeof buf, timeoutMs, got);
    EXPECT_EQ(r.code, got == 0 ? SerialError::Timeout : SerialError::Ok) << r.message;
    return Bytes(buf, buf + got);
}

} // namespace

TEST(LoaderSim, AnswersHandshakesAndLinesAndRecordsTheirSpeed)
{
    for (const LoaderLine where : {LoaderLine::PseudoTerminal, LoaderLine::Served}) {
        SCOPED_TRACE(where == LoaderLine::Served ? "served" : "on a pseudo-terminal");
        LoaderSim sim(where);
        sim.setLineReply(1, LoaderReply::afterOther(0x15));
        sim.setLineReply(2, LoaderReply::never());
        sim.setBankEnd(3, {'E', 'N', 'D'});
        SerialPort port;
        PortLine& line = where == LoaderLine::Served ? static_cast<PortLine&>(sim.line()) : port;
        const LineSettings sevenEvenOne{7, Parity::Even, StopBits::One};
        ASSERT_TRUE(where == LoaderLine::Served ? line.open(3, 19200, sevenEvenOne)
                                                : port.openPath(sim.slavePath(), 19200, sevenEvenOne));

        send(line, "*b9#");
        EXPECT_EQ(readAll(line, 1), Bytes{0x06});
        ASSERT_TRUE(line.setSpeed(57600));
        send(line, ":00\r\n");
        EXPECT_EQ(readAll(line, 1), Bytes{0x06});
        send(line, "*bad line\r\n");  // a star that is no handshake is a line
        EXPECT_EQ(readAll(line, 2), (Bytes{0x15, 0x06}));
        send(line, "\r\n");  // never answered, but the bank's end comes
        EXPECT_EQ(readAll(line, 3), (Bytes{'E', 'N', 'D'}));

        ASSERT_TRUE(sim.waitForLines(3, 1s));
        const auto m = sim.messages();
        ASSERT_EQ(m.size(), 4u);
        EXPECT_TRUE(m[0].handshake);
        EXPECT_EQ(m[0].baud, 19200);
        EXPECT_FALSE(m[1].handshake);
        EXPECT_EQ(m[1].bytes, (Bytes{':', '0', '0', 0x0D, 0x0A}));
        EXPECT_EQ(m[1].baud, 57600);
        EXPECT_EQ(m[2].bytes.size(), 11u);
        EXPECT_EQ(sim.handshakeCount(), 1);
        EXPECT_EQ(sim.lineCount(), 3);
        const auto bytes = sim.received();
        ASSERT_EQ(bytes.size(), 4u + 5u + 11u + 2u);
        for (std::size_t i = 1; i < bytes.size(); ++i)
            EXPECT_LE(bytes[i - 1].at, bytes[i].at);
    }
}

TEST(LoaderSim, ALateAnswerComesAfterItsDelay)
{
    LoaderSim sim;
    sim.setHandshakeReply(LoaderReply::late(150));
    SerialPort port;
    ASSERT_TRUE(port.openPath(sim.slavePath(), 19200));
    send(port, "*b5#");
    uint8_t b = 0;
    std::size_t got = 0;
    EXPECT_EQ(port.read(&b, 1, 50, got).code, SerialError::Timeout);
    EXPECT_EQ(readAll(port, 1, 2000), Bytes{0x06});
}

// A served line waits only on its own clock, and refuses what a serial port refuses.
TEST(LoaderSim, AServedLineTimesOutAtOnceOnItsClock)
{
    LoaderSim sim(LoaderLine::Served);
    EXPECT_TRUE(sim.slavePath().empty());
    ServedLoaderLine& line = sim.line();
    ASSERT_TRUE(line.open(3, 19200, {7, Parity::Even, StopBits::One}));
    EXPECT_EQ(line.framing().dataBits, 7);
    EXPECT_EQ(line.framing().parity, Parity::Even);
    send(line, "*b9#");
    EXPECT_EQ(readOnce(line, 100), Bytes{0x06});
    EXPECT_EQ(clockMs(sim), 0);  // an answer at once takes no time
    EXPECT_TRUE(readOnce(line, 100).empty());
    EXPECT_EQ(clockMs(sim), 100);  // a read that times out waited its time-out
    sim.advance(25ms);
    EXPECT_EQ(clockMs(sim), 125);

    EXPECT_EQ(line.setSpeed(12345).code, SerialError::InvalidArgument);
    EXPECT_EQ(line.open(3, 19200, {}).code, SerialError::Busy);
    ASSERT_TRUE(line.close());
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.write(reinterpret_cast<const uint8_t*>("x"), 1).code, SerialError::NotOpen);
    std::size_t got = 0;
    uint8_t b = 0;
    EXPECT_EQ(line.read(&b, 1, 100, got).code, SerialError::NotOpen);
    EXPECT_EQ(line.setSpeed(9600).code, SerialError::NotOpen);
    EXPECT_EQ(line.open(3, 19200, {8, Parity::None, StopBits::OneAndHalf}).code, SerialError::Config);
    EXPECT_EQ(sim.handshakeCount(), 1);

    LoaderSim onPty;
    EXPECT_THROW(onPty.line(), std::logic_error);
}

// A late answer comes with the first read whose wait reaches past its time on the line's clock:
// never sooner, and at once for a read that waits long enough.
TEST(LoaderSim, ServedLateAnswersComeByTheLinesClock)
{
    const struct {
        int delayMs;
        int pauseMs;                 // the reader's pause before its first read
        std::vector<int> timeouts;   // of the reads, until the answer came
        long long answeredAtMs;      // on the clock, from the handshake
    } cases[] = {
        {150, 0, {100, 100}, 150},      // the first read times out, the second takes it as it comes
        {100, 0, {100, 100}, 100},      // due as the first read gives up: it waits for the next
        {50, 0, {100}, 50},             // comes while the first read waits
        {250, 0, {100, 100, 100}, 250},
        {150, 200, {100}, 200},         // came during the pause: waiting on the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs);
        LoaderSim sim(LoaderLine::Served);
        sim.setHandshakeReply(LoaderReply::late(c.delayMs));
        PortLine& line = sim.line();
        ASSERT_TRUE(line.open(1, 19200, {}));
        sim.advance(std::chrono::milliseconds(1000));  // the clock's start does not matter
        send(line, "*b5#");
        sim.advance(std::chrono::milliseconds(c.pauseMs));
        for (std::size_t i = 0; i + 1 < c.timeouts.size(); ++i)
            EXPECT_TRUE(readOnce(line, c.timeouts[i]).empty()) << "read " << i;
        EXPECT_EQ(readOnce(line, c.timeouts.back()), Bytes{0x06});
        EXPECT_EQ(clockMs(sim) - 1000, c.answeredAtMs);
        EXPECT_EQ(sim.messages().at(0).at.time_since_epoch(), std::chrono::milliseconds(1000));
    }
}
