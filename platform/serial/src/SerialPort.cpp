/*
 * Drives one termios serial line for SerialPort. openPath checks the requested framing on a
 * scratch termios before it touches the device. It then opens the device non-blocking, takes an
 * flock, saves the current settings, sets TIOCEXCL, applies the composed raw settings and raises
 * DTR/RTS, undoing the earlier steps whenever a later one fails. The saved settings and exclusive
 * mode live in fd_, saved_ and haveSaved_ until close puts them back. read waits with poll against
 * a steady-clock deadline, and write loops until every byte is queued; both fail with NotOpen on a
 * closed port.
 */
#include "ravlin/serial/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ravlin::serial {

namespace {

// Maps a rate to its termios constant. B0 marks every rate outside the ten listed, so callers test
// for B0 to reject a rate; for example, 14400 gives B0.
speed_t speedOf(int baud) {
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

std::string sysText(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

// Sorts an errno into the SerialError kinds callers act on. A non-blocking flock that finds the
// lock held fails with EWOULDBLOCK, so that counts as Busy. Any errno not listed becomes Io.
SerialError errorKind(int err) {
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return SerialError::NotFound;
    case EACCES:
    case EPERM: return SerialError::Permission;
    case EBUSY:
    case EWOULDBLOCK: return SerialError::Busy;
    default: return SerialError::Io;
    }
}

}  // namespace

// Closing on destruction puts back the saved settings and drops exclusive mode. On a port that is
// already closed, close returns NotOpen, and that result is dropped here.
SerialPort::~SerialPort() { close(); }

std::string SerialPort::devicePath(int portNumber) {
    if (portNumber < 1 || portNumber > 4) return {};
    const std::string var = "RAVLIN_COM" + std::to_string(portNumber);
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    // Ports count from 1 and devices from 0, so port 3 gives /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

bool SerialPort::isSupportedBaud(int baud) { return speedOf(baud) != B0; }

SerialResult SerialPort::composeSettings(const termios& base, int baud, const LineSettings& line, termios& out) {
    const speed_t speed = speedOf(baud);
    // The speed is checked first, so a bad speed is reported as InvalidArgument even when the
    // framing is bad as well.
    if (speed == B0)
        return SerialResult::fail(SerialError::InvalidArgument, "unsupported speed " + std::to_string(baud), EINVAL);
    if (line.dataBits != 7 && line.dataBits != 8)
        return SerialResult::fail(SerialError::Config, std::to_string(line.dataBits) + " data bits are not supported",
                                  EINVAL);
    if (line.stopBits == StopBits::OneAndHalf)
        return SerialResult::fail(SerialError::Config, "one and a half stop bits are not supported", EINVAL);
    // Starting from base keeps the driver's other fields; cfmakeraw then turns off canonical
    // input, echo, signals and output processing.
    termios t = base;
    ::cfmakeraw(&t);
    // Every framing and hardware flow-control bit is cleared before the requested ones are set, so
    // none comes through from base. For example, a base with CSTOPB and CRTSCTS asked for one stop
    // bit comes out with neither.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL makes the line ignore the modem-status lines, and CREAD turns the receiver on.
    t.c_cflag |= (line.dataBits == 7 ? CS7 : CS8) | CREAD | CLOCAL;
    switch (line.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    // With CMSPAR the parity bit is fixed: PARODD selects mark (always 1), and its absence selects
    // space (always 0).
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (line.stopBits == StopBits::Two) t.c_cflag |= CSTOPB;
    // Software flow control, parity checking, stripping and break handling are all turned off, so
    // every received byte, 0x11 and 0x13 included, reaches read unchanged.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK);
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    // VMIN 0 and VTIME 0 make a driver read return at once with whatever is queued; all waiting is
    // done by poll in read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // out is written only on success, and only after t is complete, so a caller may pass the same
    // termios as base and out.
    out = t;
    return SerialResult::ok();
}

SerialResult SerialPort::open(int portNumber, int baud, const LineSettings& line) {
    const std::string p = devicePath(portNumber);
    if (p.empty())
        return SerialResult::fail(SerialError::InvalidArgument,
                                  "port number " + std::to_string(portNumber) + " is not 1 to 4", EINVAL);
    return openPath(p, baud, line);
}

SerialResult SerialPort::openPath(const std::string& path, int baud, const LineSettings& line) {
    // A second open on the same object fails without disturbing the line that is already open.
    if (isOpen()) return SerialResult::fail(SerialError::Busy, "port already open: " + path_, EBUSY);
    termios probe{};
    // Composing once on an empty termios only rejects a bad speed or framing before the device is
    // opened. probe serves as both input and output, which works because composeSettings copies
    // base into a local first.
    if (SerialResult r = composeSettings(probe, baud, line, probe); !r) return r;
    // O_NONBLOCK keeps open from waiting on the modem lines and makes a full output queue report
    // EAGAIN; O_NOCTTY keeps the line from becoming the controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return SerialResult::fail(errorKind(e), sysText("cannot open " + path, e), e);
    }
    // The lock keeps a second user out even where TIOCEXCL does not (root).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return SerialResult::fail(SerialError::Busy, sysText(path + " is in use", e), e);
    }
    termios saved{};
    // tcgetattr fails on anything that is not a terminal, such as /dev/null, and that failure is
    // reported as Config.
    if (::tcgetattr(fd, &saved) != 0) {
        const int e = errno;
        ::close(fd);
        return SerialResult::fail(SerialError::Config, sysText(path + " is not a serial line", e), e);
    }
    // With TIOCEXCL set, later opens of the device by non-root users fail with EBUSY, which
    // errorKind maps to Busy.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        const int e = errno;
        ::close(fd);
        return SerialResult::fail(SerialError::Busy, sysText("cannot use " + path + " exclusively", e), e);
    }
    termios t{};
    // saved is a real terminal state, and this speed and framing already passed the probe, so the
    // result is not checked again.
    composeSettings(saved, baud, line, t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        const int e = errno;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return SerialResult::fail(SerialError::Config, sysText("cannot set up " + path, e), e);
    }
    // Pseudo-terminals have no modem lines; only a real refusal counts.
    int lines = TIOCM_DTR | TIOCM_RTS;
    // ENOTTY and EINVAL are taken to mean a line without modem controls, and the open goes on. Any
    // other error puts the saved settings back before the port gives up.
    if (::ioctl(fd, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
        const int e = errno;
        ::tcsetattr(fd, TCSANOW, &saved);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return SerialResult::fail(SerialError::Config, sysText("cannot raise DTR/RTS on " + path, e), e);
    }
    // The members are set only after every step has succeeded, so a failed open leaves the object
    // closed.
    fd_ = fd;
    path_ = path;
    saved_ = saved;
    requested_ = t;
    haveSaved_ = true;
    return SerialResult::ok();
}

SerialResult SerialPort::setSpeed(int baud) {
    if (fd_ < 0) return SerialResult::fail(SerialError::NotOpen, "port not open");
    const speed_t speed = speedOf(baud);
    if (speed == B0)
        return SerialResult::fail(SerialError::InvalidArgument, "unsupported speed " + std::to_string(baud), EINVAL);
    // The settings are read back from the driver rather than taken from requested_, so everything
    // except the speed stays as the driver holds it.
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) {
        const int e = errno;
        return SerialResult::fail(SerialError::Config, sysText("cannot read the settings of " + path_, e), e);
    }
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // Bytes still queued go out at the speed they were written for.
    if (::tcsetattr(fd_, TCSADRAIN, &t) != 0) {
        const int e = errno;
        return SerialResult::fail(SerialError::Config, sysText("cannot change the speed of " + path_, e), e);
    }
    ::cfsetispeed(&requested_, speed);
    ::cfsetospeed(&requested_, speed);
    return SerialResult::ok();
}

SerialResult SerialPort::close() {
    if (fd_ < 0) return SerialResult::fail(SerialError::NotOpen, "port not open");
    SerialResult r;
    // A failure to restore the settings is recorded, but closing goes on, so the descriptor is
    // still released.
    if (haveSaved_ && ::tcsetattr(fd_, TCSANOW, &saved_) != 0)
        r = SerialResult::fail(SerialError::Config, sysText("cannot restore settings of " + path_, errno), errno);
    ::ioctl(fd_, TIOCNXCL);
    // An error from the restore takes precedence over an error from close. fd_ is reset either
    // way, so the port counts as closed even when close reports a failure.
    if (::close(fd_) != 0 && r.isOk())
        r = SerialResult::fail(SerialError::Io, sysText("cannot close " + path_, errno), errno);
    fd_ = -1;
    haveSaved_ = false;
    return r;
}

// Returns as soon as any bytes arrive, which may be fewer than n. got is zeroed first, so it is 0
// on every failure.
SerialResult SerialPort::read(uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return SerialResult::fail(SerialError::NotOpen, "port not open");
    if (n == 0) return SerialResult::ok();
    using Clock = std::chrono::steady_clock;
    // A negative timeout is treated as 0, which gives one check with no waiting.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        // The time left is recomputed on each pass, so retries after EINTR or EAGAIN do not
        // stretch the total wait past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        const int rc = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return SerialResult::fail(SerialError::Io, sysText("poll on " + path_, errno), errno);
        }
        if (rc == 0) return SerialResult::fail(SerialError::Timeout, "no byte within " + std::to_string(timeoutMs) + " ms");
        if (p.revents & POLLNVAL) return SerialResult::fail(SerialError::Io, "descriptor of " + path_ + " is invalid");
        const ssize_t r = ::read(fd_, buffer, n);
        if (r > 0) {
            got = static_cast<std::size_t>(r);
            return SerialResult::ok();
        }
        // poll can report POLLIN and the read still find nothing; that case is retried until the
        // deadline has passed.
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) {
            if (Clock::now() >= deadline) return SerialResult::fail(SerialError::Timeout, "no byte in time");
            continue;
        }
        // A read of 0 or POLLHUP means the far end has gone, for example when a pseudo-terminal
        // master is closed; it is reported as Io with EIO.
        if (r == 0 || (p.revents & POLLHUP))
            return SerialResult::fail(SerialError::Io, "line " + path_ + " hung up", EIO);
        return SerialResult::fail(SerialError::Io, sysText("read from " + path_, errno), errno);
    }
}

// Returns once all n bytes have been handed to the driver, not once they have left the line. An n
// of 0 succeeds at once.
SerialResult SerialPort::write(const uint8_t* bytes, std::size_t n) {
    if (fd_ < 0) return SerialResult::fail(SerialError::NotOpen, "port not open");
    std::size_t done = 0;
    int stalls = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, bytes + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            stalls = 0;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            // The output queue drains at line speed; give up after two seconds of no progress.
            pollfd p{fd_, POLLOUT, 0};
            // Only a 100 ms poll that times out counts as a stall, and any byte written resets the
            // count, so it takes 20 × 100 ms with nothing written to fail.
            if (::poll(&p, 1, 100) == 0 && ++stalls >= 20)
                return SerialResult::fail(SerialError::Timeout, "output of " + path_ + " is stuck", ETIMEDOUT);
            continue;
        }
        return SerialResult::fail(SerialError::Io, sysText("write to " + path_, errno), errno);
    }
    return SerialResult::ok();
}

SerialResult SerialPort::flushInput() {
    if (fd_ < 0) return SerialResult::fail(SerialError::NotOpen, "port not open");
    // TCIFLUSH drops bytes that were received but not yet read; the output queue is left alone.
    if (::tcflush(fd_, TCIFLUSH) != 0)
        return SerialResult::fail(SerialError::Io, sysText("flush of " + path_, errno), errno);
    return SerialResult::ok();
}

}  // namespace ravlin::serial
