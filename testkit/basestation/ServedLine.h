#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "basestation/SimFrameCodec.h"
#include "qdxcli32.h"

namespace ravlin::testkit {

// A line of the protocol library served in the thread that uses it, with no device and no thread
// between: every write reaches the far end at once, and what it answers waits on the line. A read
// hands the waiting bytes over a few at a time, as a line does, or times out at once when none
// wait. Lateness is counted in reads, never in time: a late answer arrives just after the read
// that found the line empty, so the library meets it at its next exchange, as on a real line.
class ServedLine {
public:
    // Hears every byte string written, on the writer's thread; answers through send().
    using Receiver = std::function<void(const Bytes& written)>;

    explicit ServedLine(Receiver receiver);
    // Gives back the port it serves; from then on the library calls nothing of this line.
    ~ServedLine();
    ServedLine(const ServedLine&) = delete;
    ServedLine& operator=(const ServedLine&) = delete;

    // Serves the library's port (1 to 4) from its next line opening, in place of any line served
    // before; throws std::invalid_argument when the library refuses the port.
    void serve(int port);
    // The line's functions, for a caller that drives it directly.
    const QDX_LineOps& ops() const { return ops_; }

    // Bytes of the far end: on the line at once, or late.
    void send(const Bytes& bytes, bool late = false);

    // True when the library file at path, loaded by path as a control loads it, is the library
    // this process links and serves lines to.
    static bool servesLibraryAt(const std::string& path);

private:
    static std::int32_t readOp(void* context, std::uint8_t* buffer, std::uint32_t n, std::int32_t timeoutMs,
                               std::uint32_t* got);
    static std::int32_t writeOp(void* context, const std::uint8_t* bytes, std::uint32_t n);
    static std::int32_t flushOp(void* context);

    Receiver receiver_;
    QDX_LineOps ops_{};
    int port_ = 0;
    std::mutex mu_;
    std::deque<std::uint8_t> waiting_;
    Bytes late_;
    std::size_t reads_ = 0;
};

} // namespace ravlin::testkit
