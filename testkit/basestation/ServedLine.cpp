/*
 * Serves a protocol-library line inside the process: the constructor fills a QDX_LineOps table
 * with static functions that get this object back through the context pointer. serve registers the
 * table for a port. The library's writes go straight to the receiver, whose answers come back
 * through send into waiting_ or late_. readOp hands out waiting bytes in sizes taken in turn from
 * kPieces; when nothing waits, it moves the late bytes onto the line and reports a time-out. mu_
 * guards the byte queues and the read counter that send, readOp and flushOp share.
 */
#include "basestation/ServedLine.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace ravlin::testkit {

namespace {

// How many bytes one read hands over at most, in turn: a line gives an answer in pieces of any
// size, the library must put them together.
constexpr std::array<std::size_t, 5> kPieces{64, 1, 7, 3, 256};

} // namespace

ServedLine::ServedLine(Receiver receiver) : receiver_(std::move(receiver))
{
    // The ops table carries this pointer, so the object must stay registered only while it lives;
    // the destructor takes the registration back.
    ops_.context = this;
    ops_.read = &ServedLine::readOp;
    ops_.write = &ServedLine::writeOp;
    ops_.flushInput = &ServedLine::flushOp;
}

ServedLine::~ServedLine()
{
    if (port_ != 0)
        QDX_SetPortLine(port_, nullptr);
}

void ServedLine::serve(int port)
{
    // A different port served before is released first; the same port is simply registered over.
    if (port_ != 0 && port_ != port)
        QDX_SetPortLine(port_, nullptr);
    // Cleared before the attempt so that a refused port leaves nothing for the destructor to
    // release.
    port_ = 0;
    if (QDX_SetPortLine(port, &ops_) != 1)
        throw std::invalid_argument("the protocol library takes no line for port " + std::to_string(port));
    port_ = port;
}

void ServedLine::send(const Bytes& bytes, bool late)
{
    std::lock_guard lk(mu_);
    if (late)
        late_.insert(late_.end(), bytes.begin(), bytes.end());
    else
        waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
}

bool ServedLine::servesLibraryAt(const std::string& path)
{
    void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded)
        return false;
    // Each library gives the address of its own function: one library, one address.
    using ByOrdinal = QDX_Proc (*)(std::int32_t);
    const auto byOrdinal = reinterpret_cast<ByOrdinal>(::dlsym(loaded, "QDX_GetProcByOrdinal"));
    // A missing symbol counts as a different library, as does a different address for ordinal 1.
    const bool same = byOrdinal && byOrdinal(1) == QDX_GetProcByOrdinal(1);
    ::dlclose(loaded);
    return same;
}

std::int32_t ServedLine::readOp(void* context, std::uint8_t* buffer, std::uint32_t n, std::int32_t, std::uint32_t* got)
{
    auto& self = *static_cast<ServedLine*>(context);
    std::lock_guard lk(self.mu_);
    *got = 0;
    // No waiting bytes: the time-out comes at once, ignoring the timeout argument, and late bytes
    // become readable from the next read on.
    if (self.waiting_.empty()) {
        self.waiting_.insert(self.waiting_.end(), self.late_.begin(), self.late_.end());
        self.late_.clear();
        return QDX_LINE_TIMEOUT;
    }
    // reads_ counts only reads that hand bytes over. With 200 bytes waiting and n = 512, the
    // pieces are 64, 1, 7, 3, then min(512, 125, 256) = 125.
    const std::size_t piece = kPieces[self.reads_++ % kPieces.size()];
    const std::size_t k = std::min({static_cast<std::size_t>(n), self.waiting_.size(), piece});
    std::copy_n(self.waiting_.begin(), k, buffer);
    self.waiting_.erase(self.waiting_.begin(), self.waiting_.begin() + static_cast<std::ptrdiff_t>(k));
    *got = static_cast<std::uint32_t>(k);
    return QDX_LINE_OK;
}

std::int32_t ServedLine::writeOp(void* context, const std::uint8_t* bytes, std::uint32_t n)
{
    auto& self = *static_cast<ServedLine*>(context);
    // No lock here: the receiver may call send, which locks mu_, so holding mu_ here would lock it
    // twice on one thread. Answers it sends are on the line before writeOp returns.
    self.receiver_(Bytes(bytes, bytes + n));
    return QDX_LINE_OK;
}

std::int32_t ServedLine::flushOp(void* context)
{
    auto& self = *static_cast<ServedLine*>(context);
    std::lock_guard lk(self.mu_);
    // Only waiting_ is dropped; bytes still held in late_ survive a flush.
    self.waiting_.clear();
    return QDX_LINE_OK;
}

} // namespace ravlin::testkit
