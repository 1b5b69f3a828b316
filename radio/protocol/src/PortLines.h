#pragma once
// Lines a host gives the library in place of a port's device (QDX_SetPortLine).

#include "qdxcli32.h"
#include "ravlin/serial/PortLine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>

namespace qdx {

class PortLines {
public:
    static constexpr int kPorts = 4;

    // False for a port out of range or ops lacking a function; null ops give the port back.
    bool set(int32_t port, const QDX_LineOps* ops);
    // What the port's opening opens: the line given for the port, else its serial device.
    std::unique_ptr<ravlin::serial::PortLine> lineFor(int port);

    // One port's setting. A call through it holds the lock shared, so a change waits for the
    // calls in progress and the replaced functions are never called after it.
    struct Slot {
        std::shared_mutex mutex;
        QDX_LineOps ops{};
        bool set = false;
        uint64_t generation = 0;
    };

private:
    std::array<Slot, kPorts> slots_;
};

}  // namespace qdx
