/*
 * Checks SerialPort against a pseudo-terminal, whose master side the test plays as the far end.
 * The tests cover device naming, refused opens, raw 8N1 setup, bounded reads, bytes in both
 * directions, input flushing, one user at a time, restoring settings on close, a vanished far end,
 * framing composition and speed changes. A pseudo-terminal reports 8N1 whatever was asked, so
 * other framings are checked on composed or requested settings. One test needs two real ports
 * named in RAVLIN_TEST_SERIAL_PAIR and skips without them.
 */
#include "ravlin/serial/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace ravlin::serial;

namespace {

// A pseudo-terminal pair: the test plays the far end on the master side.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // slave stays empty when any step of setting up the master fails.
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = ::ptsname(master);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
    // True only when fd becomes readable within ms; a timeout or a poll error gives false.
    bool waitInput(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
};

// Sets an environment variable for its own lifetime and unsets it on destruction, whatever value
// it held before.
struct EnvGuard {
    std::string name;
    EnvGuard(const std::string& n, const std::string& v) : name(n) { ::setenv(n.c_str(), v.c_str(), 1); }
    ~EnvGuard() { ::unsetenv(name.c_str()); }
};

}  // namespace

TEST(SerialPort, DevicePathOfAPort) {
    ::unsetenv("RAVLIN_COM2");
    EXPECT_EQ(SerialPort::devicePath(2), "/dev/ttyS1");
    EnvGuard g("RAVLIN_COM2", "/tmp/some-line");
    EXPECT_EQ(SerialPort::devicePath(2), "/tmp/some-line");
    EXPECT_EQ(SerialPort::devicePath(0), "");
    EXPECT_EQ(SerialPort::devicePath(5), "");
    SerialPort p;
    // open rejects an out-of-range port number before it touches any device.
    EXPECT_EQ(p.open(5, 9600).code, SerialError::InvalidArgument);
}

TEST(SerialPort, RefusesWhatItCannotOpen) {
    Pty pty;
    SerialPort p;
    // A missing device gives ENOENT, which maps to NotFound, and the message must name the path.
    auto r = p.openPath("/nonexistent/tty", 9600);
    EXPECT_EQ(r.code, SerialError::NotFound);
    EXPECT_NE(r.message.find("/nonexistent/tty"), std::string::npos);
    // 12345 is rejected by the probe before the pseudo-terminal is opened.
    EXPECT_EQ(p.openPath(pty.slave, 12345).code, SerialError::InvalidArgument);
    // /dev/null opens, but tcgetattr fails on it, so the result is Config.
    EXPECT_EQ(p.openPath("/dev/null", 9600).code, SerialError::Config);
    EXPECT_FALSE(p.isOpen());
    size_t got = 0;
    uint8_t b;
    // Every open above failed, so the object is still closed and both read and write report
    // NotOpen.
    EXPECT_EQ(p.read(&b, 1, 10, got).code, SerialError::NotOpen);
    EXPECT_EQ(p.write(&b, 1).code, SerialError::NotOpen);
}

TEST(SerialPort, OpensThroughItsVariableWithTheLineSettings) {
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    EnvGuard g("RAVLIN_COM3", pty.slave);
    SerialPort p;
    // When the open fails, the message streamed out comes from a second open attempt.
    ASSERT_TRUE(p.open(3, 38400)) << p.open(3, 38400).message;
    termios t{};
    ASSERT_EQ(::tcgetattr(p.fd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B38400);
    EXPECT_EQ(::cfgetispeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    // ICRNL is not cleared by name in composeSettings; cfmakeraw clears it.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // 38400 is missing from this list; it has already been opened above.
    for (int baud : {300, 600, 1200, 2400, 4800, 9600, 19200, 57600, 115200}) EXPECT_TRUE(SerialPort::isSupportedBaud(baud));
}

TEST(SerialPort, ReadsAreBoundedAndBytesPassBothWays) {
    Pty pty;
    SerialPort p;
    ASSERT_TRUE(p.openPath(pty.slave, 9600));
    uint8_t buf[16];
    size_t got = 99;
    const auto t0 = std::chrono::steady_clock::now();
    // With nothing sent, a 30 ms read must end in Timeout and reset got from 99 to 0. The
    // five-second bound only catches a read that waits without limit.
    auto r = p.read(buf, sizeof buf, 30, got);
    EXPECT_EQ(r.code, SerialError::Timeout);
    EXPECT_EQ(got, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

    // CR, XON, XOFF, NUL and 0xFF are bytes that a line which is not raw could translate or
    // swallow.
    const uint8_t in[] = {0x02, 0x0D, 0x11, 0x13, 0x00, 0xFF};
    ASSERT_EQ(::write(pty.master, in, sizeof in), static_cast<ssize_t>(sizeof in));
    size_t total = 0;
    // A read may return only part of what was sent, so reading goes on until all six bytes are in.
    while (total < sizeof in) {
        ASSERT_TRUE(p.read(buf + total, sizeof buf - total, 1000, got));
        total += got;
    }
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + total), std::vector<uint8_t>(in, in + sizeof in));

    const uint8_t out[] = {0x0D, 0x0A, 0x11};
    ASSERT_TRUE(p.write(out, sizeof out));
    ASSERT_TRUE(pty.waitInput(pty.master, 1000));
    uint8_t back[8];
    // Exactly three bytes must arrive, so the XON at the end came through and nothing was added.
    EXPECT_EQ(::read(pty.master, back, sizeof back), 3);
    EXPECT_EQ(back[0], 0x0D);
    EXPECT_EQ(back[1], 0x0A);  // raw: no CR/LF rewriting
}

TEST(SerialPort, FlushDropsWaitingInput) {
    Pty pty;
    SerialPort p;
    ASSERT_TRUE(p.openPath(pty.slave, 9600));
    const uint8_t junk[] = {1, 2, 3};
    ASSERT_EQ(::write(pty.master, junk, 3), 3);
    // Waiting until the bytes are readable on the port's side makes sure the flush has something
    // to drop.
    ASSERT_TRUE(pty.waitInput(p.fd(), 1000));
    ASSERT_TRUE(p.flushInput());
    uint8_t b;
    size_t got = 0;
    EXPECT_EQ(p.read(&b, 1, 20, got).code, SerialError::Timeout);
}

TEST(SerialPort, OneUserAtATime) {
    Pty pty;
    SerialPort a, b;
    ASSERT_TRUE(a.openPath(pty.slave, 9600));
    // Whether TIOCEXCL refuses the open or the lock is held, the second user gets Busy.
    auto r = b.openPath(pty.slave, 9600);
    EXPECT_EQ(r.code, SerialError::Busy);
    EXPECT_FALSE(b.isOpen());
    ASSERT_TRUE(a.close());
    // Closing released both the lock and exclusive mode, so the second user can now open the line.
    EXPECT_TRUE(b.openPath(pty.slave, 9600));
}

TEST(SerialPort, PutsTheSettingsBackOnClose) {
    Pty pty;
    // The watcher is opened before SerialPort sets TIOCEXCL and never takes the lock, so it can
    // read the line's settings the whole time.
    int watcher = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watcher, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(watcher, &before), 0);
    // Canonical mode, echo and 1200 baud make a recognisable state, which the port's raw 115200
    // setup replaces.
    before.c_lflag |= ICANON | ECHO;
    ::cfsetospeed(&before, B1200);
    ::cfsetispeed(&before, B1200);
    ASSERT_EQ(::tcsetattr(watcher, TCSANOW, &before), 0);
    {
        SerialPort p;
        ASSERT_TRUE(p.openPath(pty.slave, 115200));
        termios during{};
        ::tcgetattr(watcher, &during);
        EXPECT_EQ(::cfgetospeed(&during), B115200);
        EXPECT_EQ(during.c_lflag & ICANON, 0u);
    }
    // Leaving the block destroyed the port, and its close put the saved settings back.
    termios after{};
    ASSERT_EQ(::tcgetattr(watcher, &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), B1200);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    ::close(watcher);
}

TEST(SerialPort, AVanishedFarEndIsAnError) {
    // The pair lives on the heap so that its master can be closed while the port stays open.
    auto* pty = new Pty;
    SerialPort p;
    ASSERT_TRUE(p.openPath(pty->slave, 9600));
    delete pty;  // closes the master
    uint8_t b;
    size_t got = 0;
    // With the master closed, the read fails either by hang-up or by a read error.
    const auto r = p.read(&b, 1, 50, got);
    EXPECT_FALSE(r.isOk());
    EXPECT_EQ(got, 0u);
}

TEST(SerialPort, ComposesEveryFramingTermiosCanGive) {
    struct Case {
        LineSettings line;
        tcflag_t size;
        tcflag_t parityBits;  // of PARENB | PARODD | CMSPAR
        bool twoStops;
    };
    const Case cases[] = {
        {{8, Parity::None, StopBits::One}, CS8, 0, false},
        {{7, Parity::Even, StopBits::One}, CS7, PARENB, false},
        {{7, Parity::Odd, StopBits::Two}, CS7, PARENB | PARODD, true},
        {{8, Parity::Mark, StopBits::One}, CS8, PARENB | CMSPAR | PARODD, false},
        {{8, Parity::Space, StopBits::Two}, CS8, PARENB | CMSPAR, true},
    };
    termios base{};
    // base sets every bit that composeSettings must clear, so a bit that leaks through shows up in
    // the checks below.
    base.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
    base.c_lflag = ICANON | ECHO;
    for (const Case& c : cases) {
        termios t{};
        ASSERT_TRUE(SerialPort::composeSettings(base, 57600, c.line, t)) << c.line.dataBits;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(t.c_iflag & (INPCK | ISTRIP), 0u);  // the far end's parity bit is not checked
        EXPECT_EQ(::cfgetospeed(&t), B57600);
    }
    termios t{};
    // One and a half stop bits are refused as Config, with EINVAL as the system error.
    const auto oneAndHalf = SerialPort::composeSettings(base, 9600, {8, Parity::None, StopBits::OneAndHalf}, t);
    EXPECT_EQ(oneAndHalf.code, SerialError::Config);
    EXPECT_EQ(oneAndHalf.sysError, EINVAL);
    EXPECT_EQ(SerialPort::composeSettings(base, 9600, {6, Parity::None, StopBits::One}, t).code, SerialError::Config);
    // 14400 is not among the listed speeds, so even the default framing is refused, as
    // InvalidArgument.
    EXPECT_EQ(SerialPort::composeSettings(base, 14400, {}, t).code, SerialError::InvalidArgument);

    Pty pty;
    SerialPort p;
    // openPath refuses an impossible framing before it opens the device, so the port stays closed.
    EXPECT_EQ(p.openPath(pty.slave, 19200, {8, Parity::None, StopBits::OneAndHalf}).code, SerialError::Config);
    EXPECT_FALSE(p.isOpen());
}

TEST(SerialPort, SpeedChangesOnAnOpenPortOnly) {
    Pty pty;
    SerialPort p;
    EXPECT_EQ(p.setSpeed(9600).code, SerialError::NotOpen);
    ASSERT_TRUE(p.openPath(pty.slave, 19200, {7, Parity::Even, StopBits::One}));
    // asked is a reference to the member, so it shows later changes as well.
    const termios& asked = p.requestedSettings();
    EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(PARENB));
    termios seen{};
    ASSERT_EQ(::tcgetattr(pty.master, &seen), 0);  // the master reports the slave's line
    EXPECT_EQ(::cfgetospeed(&seen), B19200);

    ASSERT_TRUE(p.setSpeed(57600));
    ASSERT_EQ(::tcgetattr(pty.master, &seen), 0);
    EXPECT_EQ(::cfgetospeed(&seen), B57600);
    EXPECT_EQ(::cfgetospeed(&p.requestedSettings()), B57600);
    // The speed change leaves the requested framing at seven data bits.
    EXPECT_EQ(p.requestedSettings().c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    // An unsupported speed is refused before the driver is touched, so the line stays at 57600.
    EXPECT_EQ(p.setSpeed(12345).code, SerialError::InvalidArgument);
    ASSERT_EQ(::tcgetattr(pty.master, &seen), 0);
    EXPECT_EQ(::cfgetospeed(&seen), B57600);
}

// Two real ports joined by a null-modem cable: RAVLIN_TEST_SERIAL_PAIR="/dev/ttyUSB0 /dev/ttyUSB1".
TEST(SerialPort, SevenEvenOneOnARealPair) {
    const char* pair = std::getenv("RAVLIN_TEST_SERIAL_PAIR");
    if (!pair || !*pair)
        GTEST_SKIP() << "needs RAVLIN_TEST_SERIAL_PAIR naming two ports joined by a null-modem cable; "
                        "a pseudo-terminal always reports 8N1";
    const std::string both = pair;
    // The first blank splits the variable into the two paths, and everything after it is taken as
    // the second path.
    const auto blank = both.find(' ');
    ASSERT_NE(blank, std::string::npos) << "RAVLIN_TEST_SERIAL_PAIR holds two paths separated by a blank";
    SerialPort sevenEven, eightNone;
    ASSERT_TRUE(sevenEven.openPath(both.substr(0, blank), 9600, {7, Parity::Even, StopBits::One}));
    ASSERT_TRUE(eightNone.openPath(both.substr(blank + 1), 9600));
    termios t{};
    ASSERT_EQ(::tcgetattr(sevenEven.fd(), &t), 0);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_NE(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & PARODD, 0u);
    // Even parity of "C" (0x43, three ones) is 1: the 8N1 side sees it as bit 7.
    const uint8_t out[] = {'C', 'A'};
    ASSERT_TRUE(sevenEven.write(out, sizeof out));
    uint8_t in[2] = {};
    size_t total = 0, got = 0;
    while (total < 2 && eightNone.read(in + total, 2 - total, 1000, got)) total += got;
    ASSERT_EQ(total, 2u);
    // Setting bit 7 of 0x43 gives 0xC3.
    EXPECT_EQ(in[0], 0xC3);
    EXPECT_EQ(in[1], 0x41);  // 0x41 has two ones: parity bit 0
}
