#include "loader/LoaderSim.h"

#include "ravlin/serial/SerialPort.h"

#include <gtest/gtest.h>

using namespace ravlin::testkit;
using namespace ravlin::serial;
using namespace std::chrono_literals;

namespace {

Bytes readAll(SerialPort& port, std::size_t want, int timeoutMs = 1000)
{
    Bytes out;
    uint8_t buf[64];
    std::size_t got = 0;
    while (out.size() < want && port.read(buf, sizeof buf, timeoutMs, got))
        out.insert(out.end(), buf, buf + got);
    return out;
}

void send(SerialPort& port, const std::string& text)
{
    ASSERT_TRUE(port.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace

TEST(LoaderSim, AnswersHandshakesAndLinesAndRecordsTheirSpeed)
{
    LoaderSim sim;
    sim.setLineReply(1, LoaderReply::afterOther(0x15));
    sim.setLineReply(2, LoaderReply::never());
    sim.setBankEnd(3, {'E', 'N', 'D'});
    SerialPort port;
    ASSERT_TRUE(port.openPath(sim.slavePath(), 19200, {7, Parity::Even, StopBits::One}));

    send(port, "*b9#");
    EXPECT_EQ(readAll(port, 1), Bytes{0x06});
    ASSERT_TRUE(port.setSpeed(57600));
    send(port, ":00\r\n");
    EXPECT_EQ(readAll(port, 1), Bytes{0x06});
    send(port, "*bad line\r\n");  // a star that is no handshake is a line
    EXPECT_EQ(readAll(port, 2), (Bytes{0x15, 0x06}));
    send(port, "\r\n");
    EXPECT_EQ(readAll(port, 3), (Bytes{'E', 'N', 'D'}));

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
