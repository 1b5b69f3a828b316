/*
 * Tests CSerialLine against pseudo-terminals, named to it through RAVLIN_COMn environment values,
 * and against a simulated loader line. The tests cover the defaults of a closed line, opening with
 * framing and speed, speed changes, raw writes, timed reads, refusals and their error codes,
 * reopening, and a given line standing in for the port. masterSpeed reads back, on the master
 * side, the speed the line set on the slave side.
 */
#include "CSerialLine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <termios.h>

#include "TestEnv.h"
#include "basestation/PseudoTerminal.h"
#include "loader/LoaderSim.h"

using ravlin::testkit::Bytes;
using ravlin::testkit::LoaderLine;
using ravlin::testkit::LoaderReply;
using ravlin::testkit::LoaderSim;
using ravlin::testkit::PseudoTerminal;
using namespace std::chrono_literals;

namespace {

// Returns the output speed from the master side's termios, which the tests compare with B19200 or
// B57600.
speed_t masterSpeed(const PseudoTerminal& pty)
{
    termios t{};
    ::tcgetattr(pty.masterFd(), &t);
    return ::cfgetospeed(&t);
}

} // namespace

TEST(CSerialLine, StartsClosedWithItsDefaults)
{
    CSerialLine line;
    EXPECT_EQ(line.m_bOpen, 0);
    EXPECT_EQ(line.m_nPort, 1u);
    EXPECT_EQ(line.m_dwBaudRate, 9600u);
    EXPECT_EQ(line.m_nParity, 0u);
    EXPECT_EQ(line.m_nByteSize, 8u);
    EXPECT_EQ(line.m_nStopBits, 0u);
    EXPECT_EQ(line.m_dwTimeout, 1000u);
    EXPECT_EQ(line.m_dwLastError, 0u);
    // With no port open, every I/O call fails without recording a system error: writes and Read
    // give 0, ReadByte gives 0xFF, and SetBaudRate leaves the speed at 9600.
    EXPECT_EQ(line.WriteString("x"), 0);
    EXPECT_EQ(line.ReadByte(), 0xFF);
    uint8_t buf[4];
    EXPECT_EQ(line.Read(buf, 4), 0);
    EXPECT_EQ(line.SetBaudRate(57600), 0);
    EXPECT_EQ(line.m_dwBaudRate, 9600u);
    EXPECT_EQ(line.m_dwLastError, 0u);
    line.Close();
    // A second Close on a closed line must do no harm.
    line.Close();
}

TEST(CSerialLine, OpensTheLoaderLineAndChangesItsSpeed)
{
    PseudoTerminal pty;
    EnvValue com2("RAVLIN_COM2", pty.slavePath());
    CSerialLine line;
    // Only the low byte of the port number counts: 258 is port 2.
    ASSERT_EQ(line.Open(258, 19200, 2, 7, 0, 100), 1);
    EXPECT_EQ(line.m_bOpen, 1);
    EXPECT_EQ(line.m_nPort, 2u);
    EXPECT_EQ(line.m_dwBaudRate, 19200u);
    EXPECT_EQ(line.m_nParity, 2u);
    EXPECT_EQ(line.m_nByteSize, 7u);
    EXPECT_EQ(line.m_dwTimeout, 100u);
    // requestedSettings is the termios the line asked for: parity 2 shows as PARENB without
    // PARODD, stop bits 0 as no CSTOPB, and ICANON and OPOST cleared mean raw bytes.
    const termios& asked = line.port().requestedSettings();
    EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB));
    EXPECT_EQ(asked.c_lflag & ICANON, 0u);
    EXPECT_EQ(asked.c_oflag & OPOST, 0u);
    EXPECT_EQ(masterSpeed(pty), B19200);

    ASSERT_EQ(line.SetBaudRate(57600), 1);
    EXPECT_EQ(line.m_dwBaudRate, 57600u);
    EXPECT_EQ(masterSpeed(pty), B57600);
    // An unsupported speed is refused with EINVAL, and m_dwBaudRate keeps the last speed that was
    // accepted, 57600.
    EXPECT_EQ(line.SetBaudRate(12345), 0);
    EXPECT_EQ(line.m_dwLastError, static_cast<unsigned>(EINVAL));
    EXPECT_EQ(line.m_dwBaudRate, 57600u);

    // An empty string writes nothing and counts as a failure.
    EXPECT_EQ(line.WriteString(""), 0);
    EXPECT_EQ(line.WriteString("*b9#"), 1);
    EXPECT_EQ(line.WriteString(":00\r\n"), 1);
    Bytes wire;
    // Gathers the nine bytes written, in as many pieces as the pseudo-terminal hands over, and
    // gives up if a one-second read comes back empty.
    while (wire.size() < 9) {
        const Bytes got = pty.read(1000);
        if (got.empty())
            break;
        wire.insert(wire.end(), got.begin(), got.end());
    }
    EXPECT_EQ(wire, (Bytes{'*', 'b', '9', '#', ':', '0', '0', 0x0D, 0x0A}));  // raw: CR LF untouched

    // Nothing is waiting, so ReadByte sits out the 100 ms time-out given to Open before it returns
    // 0xFF; the bounds leave room for scheduling.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(line.ReadByte(), 0xFF);
    const auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::seconds(3));

    ASSERT_TRUE(pty.write({0x15, 0x06, 'a', 'b', 'c'}));
    // Read once they have crossed the pseudo-terminal, however long the kernel takes.
    pollfd ready{line.port().fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1);
    EXPECT_EQ(line.ReadByte(), 0x15);
    EXPECT_EQ(line.ReadByte(), 0x06);
    uint8_t buf[50];
    // The three bytes left after the two single reads come back, though 50 were asked for.
    EXPECT_EQ(line.Read(buf, sizeof buf), 3);
}

TEST(CSerialLine, RefusalsKeepOrRecordTheSystemError)
{
    PseudoTerminal pty;
    EnvValue com1("RAVLIN_COM1", pty.slavePath());
    CSerialLine line;
    // Port numbers outside 1 to 4 are refused before the system is touched, so m_dwLastError stays
    // 0.
    EXPECT_EQ(line.Open(0, 19200, 2, 7, 0, 100), 0);
    EXPECT_EQ(line.Open(5, 19200, 2, 7, 0, 100), 0);
    EXPECT_EQ(line.m_dwLastError, 0u);  // out of range is no system error

    // A held port is refused, whoever asks (the lock holds against root too).
    CSerialLine holder;
    // holder takes port 1, so the next Open of the same port must fail with a system error.
    ASSERT_EQ(holder.Open(1, 19200, 2, 7, 0, 100), 1);
    EXPECT_EQ(line.Open(1, 19200, 2, 7, 0, 100), 0);
    EXPECT_NE(line.m_dwLastError, 0u);
    EXPECT_EQ(line.m_bOpen, 0);
    EXPECT_EQ(line.m_dwBaudRate, 9600u);  // a failed open leaves the fields alone
    line.Close();

    // One and a half stop bits fail as a configuration the line cannot take.
    holder.Close();
    // Cleared so that the EINVAL checked below can only come from this Open.
    line.m_dwLastError = 0;
    // Stop bits 1 asks for one and a half stop bits.
    EXPECT_EQ(line.Open(1, 19200, 0, 8, 1, 100), 0);
    EXPECT_EQ(line.m_dwLastError, static_cast<unsigned>(EINVAL));
    EXPECT_EQ(line.m_bOpen, 0);

    // A device path that does not exist makes Open fail with ENOENT.
    EnvValue com3("RAVLIN_COM3", "/nonexistent/tty");
    EXPECT_EQ(line.Open(3, 19200, 2, 7, 0, 100), 0);
    EXPECT_EQ(line.m_dwLastError, static_cast<unsigned>(ENOENT));
}

TEST(CSerialLine, ReopeningClosesTheOldPortFirst)
{
    PseudoTerminal a, b;
    EnvValue com1("RAVLIN_COM1", a.slavePath());
    EnvValue com2("RAVLIN_COM2", b.slavePath());
    CSerialLine line;
    ASSERT_EQ(line.Open(1, 19200, 2, 7, 0, 100), 1);
    // The second Open, with stop bits 2, sets CSTOPB on port 2.
    ASSERT_EQ(line.Open(2, 9600, 0, 8, 2, 100), 1);
    EXPECT_EQ(line.m_nPort, 2u);
    EXPECT_EQ(line.m_nStopBits, 2u);
    EXPECT_NE(line.port().requestedSettings().c_cflag & CSTOPB, 0u);
    // Port 1 is free again.
    CSerialLine other;
    // Port 1 can be opened again because the reopen released it.
    EXPECT_EQ(other.Open(1, 19200, 2, 7, 0, 100), 1);
}

// A line given in place of the serial port takes every call, with the port number still checked
// first and the time-out of Open passed to every read.
TEST(CSerialLine, AGivenLineTakesThePlaceOfThePort)
{
    LoaderSim sim(LoaderLine::Served);
    // With this reply, "*b9#" is answered by 0x06 alone, and ":00\r\n" by 0x15 and then 0x06, as
    // the reads below check.
    sim.setLineReply(LoaderReply::afterOther(0x15));
    {
        CSerialLine line(sim.line());
        // Port 5 is refused before the given line is opened.
        EXPECT_EQ(line.Open(5, 19200, 2, 7, 0, 100), 0);
        EXPECT_FALSE(sim.line().isOpen());
        ASSERT_EQ(line.Open(4, 19200, 2, 7, 0, 100), 1);
        EXPECT_EQ(line.m_nPort, 4u);
        // The framing reaches the given line: parity 2 arrives as even parity, and the real port
        // stays closed.
        EXPECT_FALSE(line.port().isOpen());  // no serial port was touched
        EXPECT_EQ(sim.line().framing().parity, ravlin::serial::Parity::Even);

        EXPECT_EQ(line.WriteString("*b9#"), 1);
        EXPECT_EQ(line.ReadByte(), 0x06);
        ASSERT_EQ(line.SetBaudRate(57600), 1);
        EXPECT_EQ(line.SetBaudRate(12345), 0);
        EXPECT_EQ(line.m_dwLastError, static_cast<unsigned>(EINVAL));
        EXPECT_EQ(line.WriteString(":00\r\n"), 1);
        std::uint8_t buf[50];
        EXPECT_EQ(line.Read(buf, sizeof buf), 2);
        EXPECT_EQ(buf[0], 0x15);
        EXPECT_EQ(buf[1], 0x06);

        // sim.now is the simulated clock, which each silent read advances by exactly the 100 ms
        // time-out.
        const auto before = sim.now();
        EXPECT_EQ(line.ReadByte(), 0xFF);
        EXPECT_EQ(sim.now() - before, 100ms);  // a silent line: the configured time-out
        EXPECT_EQ(line.Read(buf, sizeof buf), 0);
        EXPECT_EQ(sim.now() - before, 200ms);
        // The second message on the line went out after SetBaudRate(57600); the refused 12345
        // changed nothing.
        EXPECT_EQ(sim.messages().at(1).baud, 57600);
    }
    EXPECT_FALSE(sim.line().isOpen());  // closed by the destructor
}
