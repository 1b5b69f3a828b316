#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/tMessage.h"

namespace ravlin::runtime {

// The terminals a control has heard from, one entry per radio device or IP address, with the
// last message of each and the answer to it. Lookups by terminal address take the first entry
// in table order; there is no placeholder entry, so terminal address 0 is a terminal like any.
class TerminalTable {
public:
    enum class Arrival { Repeat, NewMessage, NewTerminal };
    struct Result {
        Arrival kind;
        std::size_t index;
        std::optional<tTerminal> evicted;  // the idle entry that made room for a new terminal
    };

    // At most `bound` entries (0: no bound); a new terminal beyond it replaces the entry that
    // has been idle longest.
    void setBound(std::size_t bound) { bound_ = bound; }
    std::size_t bound() const { return bound_; }

    // A message from a terminal (same device number and IP address text): a repeat when its
    // synchro number is that of the terminal's last message, which then stays as it was;
    // otherwise the message becomes the terminal's last one, with no answer yet.
    Result arrive(const tMessage& msg);

    std::optional<std::size_t> findByAddress(std::int16_t iTermAddress) const;
    // The entry of the terminal that sent `msg` under that terminal address.
    std::optional<std::size_t> findAnswerEntry(const tMessage& msg) const;
    // Whether another terminal's entry holds the terminal address that `msg` claims.
    bool heldByOther(const tMessage& msg) const;
    // Removes the first entry with that address: the last entry takes its place.
    bool release(std::int16_t iTermAddress);
    void erase(std::size_t i);
    void clear();

    std::size_t size() const { return entries_.size(); }
    tTerminal& operator[](std::size_t i) { return entries_[i].terminal; }
    const tTerminal& operator[](std::size_t i) const { return entries_[i].terminal; }

private:
    struct Entry {
        tTerminal terminal;
        std::uint64_t lastUse = 0;
    };
    std::vector<Entry> entries_;
    std::size_t bound_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace ravlin::runtime
