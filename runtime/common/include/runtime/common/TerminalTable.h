#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/tMessage.h"

namespace ravlin::runtime {

// The terminals a control has heard from, one entry per radio device or IP address, with the
// last message of each and the answer to it. Two senders may use one terminal address (two sites
// numbering their terminals alike, a terminal back from a new IP address): each has its own
// entry. Lookups by terminal address take the first entry in table order, and an entry that
// leaves keeps the order of the others, so a later sender of an address never moves ahead of an
// earlier one. There is no placeholder entry: terminal address 0 is a terminal like any.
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
    // synchro number is that of the terminal's last message, whatever the rest, which then stays
    // as it was; otherwise the message becomes the terminal's last one, with no answer yet.
    Result arrive(const tMessage& msg);

    // An acknowledgement from a sender: when it names the answer the sender's entry holds (same
    // terminal address, synchro number and screen), the sender is known to have that answer.
    void acknowledge(const tMessage& ack);
    // Whether the sender of entry i acknowledged the answer the entry holds now.
    bool answerAcknowledged(std::size_t i) const;

    std::optional<std::size_t> findByAddress(std::int16_t iTermAddress) const;
    // The entry of the terminal that sent `msg` under that terminal address.
    std::optional<std::size_t> findAnswerEntry(const tMessage& msg) const;
    // Removes the first entry with that address.
    bool release(std::int16_t iTermAddress);
    // Removes entry i; the entries after it move up by one.
    void erase(std::size_t i);
    void clear();

    std::size_t size() const { return entries_.size(); }
    tTerminal& operator[](std::size_t i) { return entries_[i].terminal; }
    const tTerminal& operator[](std::size_t i) const { return entries_[i].terminal; }

private:
    struct Entry {
        tTerminal terminal;
        std::uint64_t lastUse = 0;
        std::optional<tMessage> acknowledged;  // the answer its sender acknowledged
    };
    std::vector<Entry> entries_;
    std::size_t bound_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace ravlin::runtime
