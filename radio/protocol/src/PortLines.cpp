/*
 * Lets a host replace the serial device of any of the four ports with its own read, write and
 * input-flush functions. PortLines keeps one slot per port. set() swaps a slot's functions under
 * the slot's exclusive lock and raises its generation. lineFor() gives the port's opener either a
 * GivenLine bound to that slot or a plain SerialPort. A GivenLine records the generation when it
 * opens and calls the host functions under the slot's shared lock, so after any later set() on
 * that slot every call fails as taken back until the port is opened again.
 */
#include "PortLines.h"

#include "Library.h"
#include "ravlin/serial/SerialPort.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace qdx {

using ravlin::serial::SerialError;
using ravlin::serial::SerialResult;

namespace {

// The given functions as the library sees a port: opened, it is bound to the setting it found,
// and fails once that setting is replaced.
class GivenLine final : public ravlin::serial::PortLine {
public:
    explicit GivenLine(PortLines::Slot& slot) : slot_(slot) {}

    // The shared lock keeps the check of set and the copy of generation within one setting. A slot
    // cleared with null ops makes the open fail with NotFound.
    SerialResult open(int, int, const ravlin::serial::LineSettings&) override {
        std::shared_lock<std::shared_mutex> g(slot_.mutex);
        if (!slot_.set) return SerialResult::fail(SerialError::NotFound, "no line is given for the port");
        generation_ = slot_.generation;
        open_ = true;
        return SerialResult::ok();
    }
    SerialResult close() override {
        if (!open_) return SerialResult::fail(SerialError::NotOpen, "port not open");
        open_ = false;
        return SerialResult::ok();
    }
    bool isOpen() const override { return open_; }
    SerialResult setSpeed(int) override {
        return open_ ? SerialResult::ok() : SerialResult::fail(SerialError::NotOpen, "port not open");
    }

    // An n above the 32-bit maximum is asked as that maximum. An OK result counts as data only
    // with a count from 1 to asked. OK with zero or an out-of-range count is reported as a
    // timeout, like QDX_LINE_TIMEOUT, and any other code is reported as an I/O failure.
    SerialResult read(uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) override {
        got = 0;
        std::shared_lock<std::shared_mutex> g(slot_.mutex);
        if (!current()) return taken();
        uint32_t count = 0;
        const uint32_t asked = static_cast<uint32_t>(std::min<std::size_t>(n, std::numeric_limits<uint32_t>::max()));
        const int32_t r = slot_.ops.read(slot_.ops.context, buffer, asked, timeoutMs, &count);
        if (r == QDX_LINE_OK && count >= 1 && count <= asked) {
            got = count;
            return SerialResult::ok();
        }
        if (r == QDX_LINE_OK || r == QDX_LINE_TIMEOUT)
            return SerialResult::fail(SerialError::Timeout, "read timed out");
        return SerialResult::fail(SerialError::Io, "the given line failed a read");
    }

    SerialResult write(const uint8_t* bytes, std::size_t n) override {
        std::shared_lock<std::shared_mutex> g(slot_.mutex);
        if (!current()) return taken();
        // Sends in chunks of at most the 32-bit maximum. Any result other than OK stops the loop,
        // and the rest of the bytes stay unsent.
        while (n > 0) {
            const uint32_t part = static_cast<uint32_t>(std::min<std::size_t>(n, std::numeric_limits<uint32_t>::max()));
            if (slot_.ops.write(slot_.ops.context, bytes, part) != QDX_LINE_OK)
                return SerialResult::fail(SerialError::Io, "the given line failed a write");
            bytes += part;
            n -= part;
        }
        return SerialResult::ok();
    }

    SerialResult flushInput() override {
        std::shared_lock<std::shared_mutex> g(slot_.mutex);
        if (!current()) return taken();
        if (slot_.ops.flushInput(slot_.ops.context) != QDX_LINE_OK)
            return SerialResult::fail(SerialError::Io, "the given line failed a flush");
        return SerialResult::ok();
    }

private:
    // False after close, after the slot is cleared, or after any set() on the slot since open,
    // even one that installs new functions.
    bool current() const { return open_ && slot_.set && slot_.generation == generation_; }
    static SerialResult taken() { return SerialResult::fail(SerialError::NotOpen, "the given line was taken back"); }

    PortLines::Slot& slot_;
    uint64_t generation_ = 0;
    bool open_ = false;
};

}  // namespace

// The ops are checked before the lock, so a rejected call leaves the slot and its open lines
// alone. Every accepted call, including one with null ops, raises the generation and so cuts off
// lines opened before it.
bool PortLines::set(int32_t port, const QDX_LineOps* ops) {
    if (port < 1 || port > kPorts) return false;
    if (ops && (!ops->read || !ops->write || !ops->flushInput)) return false;
    Slot& s = slots_[static_cast<std::size_t>(port - 1)];
    std::unique_lock<std::shared_mutex> g(s.mutex);
    s.set = ops != nullptr;
    s.ops = ops ? *ops : QDX_LineOps{};
    ++s.generation;
    return true;
}

// Ports out of range, and ports with no given line, get a new SerialPort. The choice is made here,
// so a later set() does not change the kind of line this opening uses.
std::unique_ptr<ravlin::serial::PortLine> PortLines::lineFor(int port) {
    if (port >= 1 && port <= kPorts) {
        Slot& s = slots_[static_cast<std::size_t>(port - 1)];
        std::shared_lock<std::shared_mutex> g(s.mutex);
        if (s.set) return std::make_unique<GivenLine>(s);
    }
    return std::make_unique<ravlin::serial::SerialPort>();
}

}  // namespace qdx

extern "C" {

QDX_API int32_t QDX_SetPortLine(int32_t port, const QDX_LineOps* ops) {
    return qdx::lib().portLines.set(port, ops) ? 1 : 0;
}

}  // extern "C"
