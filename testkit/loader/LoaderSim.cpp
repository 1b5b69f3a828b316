/*
 * Simulates a terminal's loader. Bytes reach take() either from run() on the pseudo-terminal
 * thread or from the served line's receiver on the writer's thread. Each byte is recorded, then
 * gathered into pending_ until it forms a four-byte handshake or a CR LF line. finishMessage()
 * files the message, picks the reply set for its number or the default, and counts it. answer()
 * then sends 0x06 and any bank-end bytes through send(), which queues late ones in scheduled_ on a
 * pseudo-terminal or leaves them to the served line's clock. mu_ guards all shared state, and
 * changed_ wakes the waitFor methods.
 */
#include "loader/LoaderSim.h"

#include <algorithm>
#include <stdexcept>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace ravlin::testkit {

namespace {

constexpr std::uint8_t kAck = 0x06;

int baudOf(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    // A speed not listed here is reported as 0.
    default: return 0;
    }
}

} // namespace

LoaderSim::LoaderSim(LoaderLine where)
{
    if (where == LoaderLine::Served) {
        // Served mode starts no thread, so the destructor's joinable() check returns at once.
        served_ = std::make_unique<ServedLoaderLine>(
            [this](const Bytes& written, int baud, Clock::time_point at) { take(written.data(), written.size(), baud, at); });
        return;
    }
    pty_ = std::make_unique<PseudoTerminal>();
    thread_ = std::thread([this] { run(); });
}

LoaderSim::~LoaderSim()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lk(mu_);
        // run() does not wait on changed_; it sees stop_ at the top of its next loop, at most
        // about 20 ms later, because poll never waits longer.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

const std::string& LoaderSim::slavePath() const
{
    // A static empty string keeps the returned reference valid in served mode.
    static const std::string none;
    return pty_ ? pty_->slavePath() : none;
}

ServedLoaderLine& LoaderSim::line()
{
    if (!served_)
        throw std::logic_error("the loader sits on a pseudo-terminal, not on a served line");
    return *served_;
}

LoaderSim::Clock::time_point LoaderSim::now() const
{
    return served_ ? served_->now() : Clock::now();
}

void LoaderSim::advance(std::chrono::milliseconds pause)
{
    if (served_)
        served_->advance(pause);
}

void LoaderSim::setHandshakeReply(LoaderReply reply)
{
    std::lock_guard lk(mu_);
    handshakeReply_ = reply;
}

void LoaderSim::setHandshakeReply(int handshakeNumber, LoaderReply reply)
{
    std::lock_guard lk(mu_);
    // The number is the handshake count before this handshake, so the first handshake is 0.
    handshakeReplies_[handshakeNumber] = reply;
}

void LoaderSim::setLineReply(LoaderReply reply)
{
    std::lock_guard lk(mu_);
    lineReply_ = reply;
}

void LoaderSim::setLineReply(int lineNumber, LoaderReply reply)
{
    std::lock_guard lk(mu_);
    lineReplies_[lineNumber] = reply;
}

void LoaderSim::setBankEnd(int linesPerBank, Bytes bytes)
{
    std::lock_guard lk(mu_);
    linesPerBank_ = linesPerBank;
    bankEndBytes_ = std::move(bytes);
}

std::vector<ReceivedByte> LoaderSim::received() const
{
    std::lock_guard lk(mu_);
    return received_;
}

Bytes LoaderSim::receivedBytes() const
{
    std::lock_guard lk(mu_);
    Bytes out;
    out.reserve(received_.size());
    for (const ReceivedByte& r : received_)
        out.push_back(r.value);
    return out;
}

std::vector<LoaderMessage> LoaderSim::messages() const
{
    std::lock_guard lk(mu_);
    return messages_;
}

int LoaderSim::handshakeCount() const
{
    std::lock_guard lk(mu_);
    return handshakes_;
}

int LoaderSim::lineCount() const
{
    std::lock_guard lk(mu_);
    return lines_;
}

bool LoaderSim::waitForLines(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lk(mu_);
    return changed_.wait_for(lk, timeout, [&] { return lines_ >= n; });
}

bool LoaderSim::waitForHandshakes(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lk(mu_);
    return changed_.wait_for(lk, timeout, [&] { return handshakes_ >= n; });
}

int LoaderSim::currentBaud() const
{
    // The master reports the line settings the slave side has set.
    termios t{};
    // pty_ is dereferenced unchecked; this is only called from run(), which exists only on a
    // pseudo-terminal.
    if (::tcgetattr(pty_->masterFd(), &t) != 0)
        return 0;
    return baudOf(::cfgetospeed(&t));
}

void LoaderSim::run()
{
    for (;;) {
        {
            std::lock_guard lk(mu_);
            if (stop_)
                return;
        }
        writeDue();
        int waitMs = 20;
        {
            std::lock_guard lk(mu_);
            if (!scheduled_.empty()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    scheduled_.front().due - std::chrono::steady_clock::now());
                // The +1 makes up for the cast truncating: 7.6 ms left gives 7, and poll waits 8.
                // An answer already due gives a negative value, which clamps to 0.
                waitMs = std::clamp(static_cast<int>(left.count()) + 1, 0, 20);
            }
        }
        pollfd p{pty_->masterFd(), POLLIN, 0};
        const int rc = ::poll(&p, 1, waitMs);
        if (rc <= 0)
            continue;
        // Without the short sleep, a hang-up would make this loop spin.
        if (!(p.revents & POLLIN)) {
            // No one holds the slave open: the master reports a hang-up at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        std::uint8_t buf[512];
        const ssize_t got = ::read(pty_->masterFd(), buf, sizeof buf);
        if (got <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // The whole chunk is stamped with the speed and time read once, after it arrived.
        take(buf, static_cast<std::size_t>(got), currentBaud(), Clock::now());
    }
}

void LoaderSim::take(const std::uint8_t* bytes, std::size_t n, int baud, Clock::time_point at)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        bool handshake = false;
        bool line = false;
        {
            std::lock_guard lk(mu_);
            received_.push_back({b, at, baud});
            // A message's speed and time are those of its first byte.
            if (pending_.bytes.empty()) {
                pending_.baud = baud;
                pending_.at = at;
            }
            pending_.bytes.push_back(b);
            const Bytes& m = pending_.bytes;
            // A handshake is only recognised at exactly four bytes, so "*bad line\r\n" fails at
            // 'd' and goes on as a line. Any other start keeps growing until CR LF.
            if (m.size() == 4 && m[0] == '*' && m[1] == 'b' && m[3] == '#')
                handshake = true;
            else if (m.size() >= 2 && m[m.size() - 2] == 0x0D && m[m.size() - 1] == 0x0A)
                line = true;
        }
        changed_.notify_all();
        // This is called outside the lock because finishMessage() and send() take mu_ themselves.
        if (handshake || line)
            finishMessage(handshake);
    }
}

void LoaderSim::finishMessage(bool handshake)
{
    LoaderReply reply;
    Bytes bankEnd;
    {
        std::lock_guard lk(mu_);
        pending_.handshake = handshake;
        messages_.push_back(std::move(pending_));
        // Resetting after the move leaves pending_ empty for the next message's first byte.
        pending_ = {};
        if (handshake) {
            const auto it = handshakeReplies_.find(handshakes_);
            reply = it != handshakeReplies_.end() ? it->second : handshakeReply_;
            ++handshakes_;
            // A handshake starts a new bank.
            linesInBank_ = 0;
        } else {
            const auto it = lineReplies_.find(lines_);
            reply = it != lineReplies_.end() ? it->second : lineReply_;
            ++lines_;
            ++linesInBank_;
            // The test is equality, so the bank end comes once per handshake. With linesPerBank 3,
            // it comes with the third line after the handshake, and later lines pass the count.
            if (linesPerBank_ > 0 && linesInBank_ == linesPerBank_)
                bankEnd = bankEndBytes_;
        }
    }
    changed_.notify_all();
    answer(reply, bankEnd);
}

void LoaderSim::answer(const LoaderReply& reply, const Bytes& bankEnd)
{
    // What follows an answer goes with it, so a reader takes the 0x06 first.
    Bytes ack{kAck};
    // Ack and bank end go in one buffer, so they are written or scheduled together.
    ack.insert(ack.end(), bankEnd.begin(), bankEnd.end());
    switch (reply.kind) {
    case LoaderReply::Kind::Now:
        send(ack, 0);
        break;
    case LoaderReply::Kind::Late:
        send(ack, reply.delayMs);
        break;
    case LoaderReply::Kind::AfterOther:
        // Both are immediate: the other byte is written first, then 0x06.
        send({reply.other}, 0);
        send(ack, 0);
        break;
    case LoaderReply::Kind::Never:
        // A reply of Never still sends the bank end, without the 0x06.
        if (!bankEnd.empty())
            send(bankEnd, 0);
        break;
    }
}

void LoaderSim::send(const Bytes& bytes, int delayMs)
{
    if (served_) {
        served_->send(bytes, std::chrono::milliseconds(delayMs));
        return;
    }
    // An immediate write on a pseudo-terminal happens on the calling thread.
    if (delayMs <= 0) {
        pty_->write(bytes);
        return;
    }
    std::lock_guard lk(mu_);
    const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
    // The new entry is inserted after others with the same due time, so equal times keep their
    // sending order.
    const auto at = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) { return s.due > due; });
    scheduled_.insert(at, {due, bytes});
}

void LoaderSim::writeDue()
{
    // Due entries are taken out under the lock and written after it is released.
    std::vector<Bytes> due;
    {
        std::lock_guard lk(mu_);
        const auto now = std::chrono::steady_clock::now();
        while (!scheduled_.empty() && scheduled_.front().due <= now) {
            due.push_back(std::move(scheduled_.front().bytes));
            scheduled_.erase(scheduled_.begin());
        }
    }
    for (const Bytes& b : due)
        pty_->write(b);
}

} // namespace ravlin::testkit
