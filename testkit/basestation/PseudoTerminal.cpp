/*
 * Opens a pseudo-terminal master, grants and unlocks it, and records the slave's path. It makes
 * the master non-blocking, then briefly opens the slave only to put it in raw mode before closing
 * it. read polls the master once and returns up to one buffer of bytes; write loops until every
 * byte is written or its deadline passes. The destructor closes the master, so the slave path is
 * usable only while the object lives.
 */
#include "basestation/PseudoTerminal.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ravlin::testkit {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    char name[128];
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r fills name with
    // the slave's path.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        // close may overwrite errno, so it is saved and restored so that the thrown error reports
        // the setup failure.
        const int saved = errno;
        ::close(master_);
        errno = saved;
        fail("pseudo-terminal setup");
    }
    slavePath_ = name;
    // Non-blocking so that read and write never hang on the descriptor; all waiting goes through
    // poll.
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);

    // The slave is opened only to set its line mode; closing it afterwards leaves no holder until
    // the code under test opens it.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        const int saved = errno;
        ::close(master_);
        errno = saved;
        fail("open pseudo-terminal slave");
    }
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);
}

PseudoTerminal::~PseudoTerminal()
{
    if (master_ >= 0)
        ::close(master_);
}

Bytes PseudoTerminal::read(int timeoutMs)
{
    Bytes out;
    pollfd pfd{master_, POLLIN, 0};
    // poll gives 0 on time-out and -1 on error; both yield an empty result.
    const int n = ::poll(&pfd, 1, timeoutMs);
    if (n <= 0)
        return out;
    if (pfd.revents & POLLIN) {
        std::uint8_t buf[512];
        // At most 512 bytes per call; anything beyond stays in the master for the next read.
        const ssize_t got = ::read(master_, buf, sizeof buf);
        if (got > 0) {
            out.assign(buf, buf + got);
            return out;
        }
    }
    // No slave open: the master reports a hang-up at once, so pace the caller.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 2 ? timeoutMs : 2));
    return out;
}

bool PseudoTerminal::write(const Bytes& bytes, int timeoutMs)
{
    std::size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // EAGAIN means the non-blocking master has no room and EINTR means an interrupted call;
        // both are retried, any other error fails at once.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Waits up to 5 ms for room; poll's result is ignored, and the deadline check above
        // decides when to give up.
        pollfd pfd{master_, POLLOUT, 0};
        ::poll(&pfd, 1, 5);
    }
    return true;
}

} // namespace ravlin::testkit
