/*
 * Keeps one terminal's frames in a list sorted by 12-bit counter relative to expected. All counter
 * distances are taken modulo 4096, so 4095 is followed by 0, and a frame counts as ahead when it
 * is 1 to 2048 past another.
 */
#include "TerminalQueue.h"

#include <cstring>

namespace qdx {

bool TerminalQueue::add(const uint8_t* frame, int len, uint16_t station) {
    if (len < 5 || len > 245) return false;
    const uint16_t counter = static_cast<uint16_t>((frame[3] | (frame[4] << 8)) & 0x0FFF);
    if (isNew) {
        expected = counter;
        isNew = false;
    }
    // A frame 2048 or more behind expected is refused. With expected 100, counter 2148 is exactly
    // 2048 behind and refused, while 2147 is kept.
    if (((counter - expected) & 0x0FFF) >= 2048) return false;
    auto it = queue.begin();
    for (; it != queue.end(); ++it) {
        if (it->counter == counter) return false;
        // The frame is inserted before the first queued frame that lies 1 to 2048 ahead of it. An
        // equal counter is a duplicate and is refused.
        const unsigned ahead = (it->counter - counter) & 0x0FFF;
        if (ahead >= 1 && ahead <= 2048) break;
    }
    QueuedFrame q;
    q.len = static_cast<uint8_t>(len);
    q.counter = counter;
    q.station = station;
    std::memcpy(q.bytes, frame, static_cast<size_t>(len));
    queue.insert(it, q);
    return true;
}

std::vector<QueuedFrame> TerminalQueue::takeInOrder() {
    std::vector<QueuedFrame> out;
    while (!queue.empty() && queue.front().counter == expected) {
        out.push_back(queue.front());
        queue.pop_front();
        expected = static_cast<uint16_t>((expected + 1) & 0x0FFF);
    }
    return out;
}

void TerminalQueue::dropAll() {
    if (queue.empty()) return;
    expected = static_cast<uint16_t>((queue.back().counter + 1) & 0x0FFF);
    queue.clear();
}

}  // namespace qdx
