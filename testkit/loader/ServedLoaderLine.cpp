/*
 * Implements a PortLine with no device. A write goes straight to receiver_ on the caller's thread.
 * The far end queues replies with send() into scheduled_, ordered by due time. deliverDue() moves
 * every entry whose time has come on now_ into waiting_, where read() takes it. now_ moves only
 * inside read() and advance(), so replies follow the line's clock and not wall time.
 */
#include "loader/ServedLoaderLine.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "ravlin/serial/SerialPort.h"

namespace ravlin::testkit {

using namespace ravlin::serial;

namespace {

SerialResult notOpen() { return SerialResult::fail(SerialError::NotOpen, "line not open"); }

} // namespace

ServedLoaderLine::ServedLoaderLine(Receiver receiver) : receiver_(std::move(receiver)) {}

// The port number is ignored.
SerialResult ServedLoaderLine::open(int /*portNumber*/, int baud, const LineSettings& line)
{
    std::lock_guard lk(mu_);
    if (open_)
        return SerialResult::fail(SerialError::Busy, "line already open", EBUSY);
    // composeSettings fills a throwaway termios only to check speed and framing, and its failure
    // is returned unchanged.
    termios probe{};
    if (SerialResult r = SerialPort::composeSettings(probe, baud, line, probe); !r)
        return r;
    open_ = true;
    baud_ = baud;
    framing_ = line;
    return SerialResult::ok();
}

SerialResult ServedLoaderLine::close()
{
    std::lock_guard lk(mu_);
    if (!open_)
        return notOpen();
    open_ = false;
    return SerialResult::ok();
}

bool ServedLoaderLine::isOpen() const
{
    std::lock_guard lk(mu_);
    return open_;
}

SerialResult ServedLoaderLine::setSpeed(int baud)
{
    std::lock_guard lk(mu_);
    if (!open_)
        return notOpen();
    if (!SerialPort::isSupportedBaud(baud))
        return SerialResult::fail(SerialError::InvalidArgument, "unsupported speed " + std::to_string(baud), EINVAL);
    baud_ = baud;
    return SerialResult::ok();
}

SerialResult ServedLoaderLine::read(std::uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got)
{
    got = 0;
    std::lock_guard lk(mu_);
    if (!open_)
        return notOpen();
    // A zero-length read returns at once and leaves the clock where it is.
    if (n == 0)
        return SerialResult::ok();
    // Bytes already waiting are handed over without moving the clock.
    if (waiting_.empty()) {
        // The read waits on the line's clock until the first bytes due before its time-out ends,
        // else the whole time-out; bytes due at that very moment are for the next read.
        const Clock::time_point end = now_ + std::chrono::milliseconds(std::max(timeoutMs, 0));
        // The test is strict: with now 1000, time-out 100 and an answer due at 1100, the read
        // times out with now_ at 1100. deliverDue() still moves that answer into waiting_, so the
        // next read takes it without waiting.
        const bool comes = !scheduled_.empty() && scheduled_.front().due < end;
        // A negative time-out counts as zero.
        now_ = comes ? scheduled_.front().due : end;
        deliverDue();
        if (!comes)
            return SerialResult::fail(SerialError::Timeout, "nothing received within " + std::to_string(timeoutMs) + " ms");
    }
    // Bytes beyond n stay in waiting_ for the next read.
    while (got < n && !waiting_.empty()) {
        buffer[got++] = waiting_.front();
        waiting_.pop_front();
    }
    return SerialResult::ok();
}

SerialResult ServedLoaderLine::write(const std::uint8_t* bytes, std::size_t n)
{
    int baud = 0;
    Clock::time_point at;
    {
        std::lock_guard lk(mu_);
        if (!open_)
            return notOpen();
        baud = baud_;
        at = now_;
    }
    // Unlocked: the far end answers through send().
    receiver_(Bytes(bytes, bytes + n), baud, at);
    return SerialResult::ok();
}

SerialResult ServedLoaderLine::flushInput()
{
    std::lock_guard lk(mu_);
    // Only delivered bytes are dropped; scheduled answers still arrive later.
    waiting_.clear();
    return SerialResult::ok();
}

void ServedLoaderLine::send(const Bytes& bytes, std::chrono::milliseconds delay)
{
    std::lock_guard lk(mu_);
    // A negative delay counts as now; a zero delay is delivered at once by the call below.
    const Clock::time_point due = now_ + std::max(delay, std::chrono::milliseconds(0));
    const auto at = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) { return s.due > due; });
    scheduled_.insert(at, {due, bytes});
    deliverDue();
}

ServedLoaderLine::Clock::time_point ServedLoaderLine::now() const
{
    std::lock_guard lk(mu_);
    return now_;
}

void ServedLoaderLine::advance(std::chrono::milliseconds pause)
{
    std::lock_guard lk(mu_);
    now_ += std::max(pause, std::chrono::milliseconds(0));
    deliverDue();
}

LineSettings ServedLoaderLine::framing() const
{
    std::lock_guard lk(mu_);
    return framing_;
}

void ServedLoaderLine::deliverDue()
{
    // Callers hold mu_; scheduled_ is kept in due order, so the loop stops at the first entry
    // still in the future.
    while (!scheduled_.empty() && scheduled_.front().due <= now_) {
        waiting_.insert(waiting_.end(), scheduled_.front().bytes.begin(), scheduled_.front().bytes.end());
        scheduled_.erase(scheduled_.begin());
    }
}

} // namespace ravlin::testkit
