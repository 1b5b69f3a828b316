#pragma once

#include <cstdint>
#include <list>
#include <vector>

namespace qdx {

struct QueuedFrame {
    uint8_t len = 0;
    uint16_t counter = 0;
    uint16_t station = 0;  // wire address of the station that brought it
    uint8_t bytes[245] = {};
};

// One terminal's frames, put in the order of their 12-bit counters.
struct TerminalQueue {
    bool isNew = true;      // no counter known yet
    uint16_t expected = 0;  // counter of the next frame to hand over
    std::list<QueuedFrame> queue;

    // Queues a terminal frame (5 to 245 bytes); false when it is behind or a duplicate.
    bool add(const uint8_t* frame, int len, uint16_t station);
    // Takes the frames that follow on from the expected counter.
    std::vector<QueuedFrame> takeInOrder();
    // Forgets every queued frame; the next expected counter follows the last one.
    void dropAll();
    // Frames missing before the first queued one.
    int missing() const { return queue.empty() ? 0 : (queue.front().counter - expected) & 0x0FFF; }
};

}  // namespace qdx
