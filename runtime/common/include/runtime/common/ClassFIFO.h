#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace ravlin::runtime {

// First-in first-out queue of texts. Slot 0 is the newest item, slot count - 1 the oldest, and
// slot count the item taken last ("" before any). Puts and gets take constant time.
class ClassFIFO {
public:
    void PutMessage(std::string MsgIn) { items_.push_back(std::move(MsgIn)); }
    // The oldest item, removed; "" when the queue is empty.
    std::string GetMessage();
    // Slot iMsgNumber without removing anything; "" when the queue is empty or outside 0..count.
    std::string PeekMessage(std::int32_t iMsgNumber) const;
    std::int32_t iNbMessage() const { return static_cast<std::int32_t>(items_.size()); }

    // The k-th oldest item (0: the oldest), read or taken out of turn; "" beyond the queue.
    const std::string& oldest(std::size_t k) const;
    std::string takeOldest(std::size_t k);

private:
    std::deque<std::string> items_;  // oldest first
    std::string lastTaken_;
};

}  // namespace ravlin::runtime
