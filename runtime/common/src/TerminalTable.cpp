/*
 * Keeps the entries in arrival order and uses the counter uses_ as a clock of last use: each
 * arrival stamps its entry, and the lowest stamp picks the entry evicted when the bound is
 * reached.
 */
#include "runtime/common/TerminalTable.h"

#include <algorithm>

namespace ravlin::runtime {
namespace {
bool sameTerminal(const tMessage& a, const tMessage& b)
{
    // The terminal address is not part of the identity, so a terminal that changes address keeps
    // its entry.
    return a.iDevID == b.iDevID && a.sIP == b.sIP;
}
}  // namespace

TerminalTable::Result TerminalTable::arrive(const tMessage& msg)
{
    ++uses_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!sameTerminal(e.terminal.MsgIn, msg))
            continue;
        // A repeat also counts as use, which keeps an active terminal from eviction.
        e.lastUse = uses_;
        if (e.terminal.MsgIn.iSynchro == msg.iSynchro)
            return {Arrival::Repeat, i, std::nullopt};
        e.terminal.MsgIn = msg;
        // A new message discards the previous answer and its acknowledgement.
        e.terminal.MsgOut = emptyAnswer();
        e.acknowledged.reset();
        return {Arrival::NewMessage, i, std::nullopt};
    }
    Result r{Arrival::NewTerminal, entries_.size(), std::nullopt};
    if (bound_ != 0 && entries_.size() >= bound_) {
        // Ties go to the first entry in table order; the new entry is appended after the erase, so
        // its index is the size at that point.
        auto idle = std::min_element(entries_.begin(), entries_.end(),
                                     [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        r.evicted = std::move(idle->terminal);
        entries_.erase(idle);
        r.index = entries_.size();
    }
    entries_.push_back({tTerminal{msg, emptyAnswer()}, uses_, std::nullopt});
    return r;
}

void TerminalTable::acknowledge(const tMessage& ack)
{
    const auto i = findAnswerEntry(ack);
    if (!i)
        return;
    Entry& e = entries_[*i];
    const tMessage& answer = e.terminal.MsgOut;
    // An acknowledgement counts only for a built answer with the same synchro and screen, so one
    // for an earlier answer is ignored.
    if (!answer.sContent.empty() && answer.iSynchro == ack.iSynchro && answer.iScreen == ack.iScreen)
        e.acknowledged = answer;
}

bool TerminalTable::answerAcknowledged(std::size_t i) const
{
    const Entry& e = entries_[i];
    // An answer kept later (SendScreen) is another one, not acknowledged yet.
    return e.acknowledged && *e.acknowledged == e.terminal.MsgOut;
}

std::optional<std::size_t> TerminalTable::findByAddress(std::int16_t iTermAddress) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].terminal.MsgIn.iTermAddress == iTermAddress)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> TerminalTable::findAnswerEntry(const tMessage& msg) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const tMessage& in = entries_[i].terminal.MsgIn;
        // Both address and identity must match, so another sender of the same address is never
        // picked.
        if (in.iTermAddress == msg.iTermAddress && sameTerminal(in, msg))
            return i;
    }
    return std::nullopt;
}

bool TerminalTable::release(std::int16_t iTermAddress)
{
    const auto i = findByAddress(iTermAddress);
    if (!i)
        return false;
    erase(*i);
    return true;
}

void TerminalTable::erase(std::size_t i)
{
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

void TerminalTable::clear()
{
    entries_.clear();
}

}  // namespace ravlin::runtime
