/*
 * A queue of text items taken from the front, which also remembers the last item taken so
 * PeekMessage can still show it.
 */
#include "runtime/common/ClassFIFO.h"

namespace ravlin::runtime {

std::string ClassFIFO::GetMessage()
{
    return takeOldest(0);
}

const std::string& ClassFIFO::oldest(std::size_t k) const
{
    static const std::string none;
    return k < items_.size() ? items_[k] : none;
}

std::string ClassFIFO::takeOldest(std::size_t k)
{
    if (k >= items_.size())
        return {};
    lastTaken_ = std::move(items_[k]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(k));
    return lastTaken_;
}

std::string ClassFIFO::PeekMessage(std::int32_t iMsgNumber) const
{
    const auto count = iNbMessage();
    // Numbers count from the back: with three items, 0 reads items_[2] and 2 reads items_[0],
    // while 3 returns the item last taken.
    if (count == 0 || iMsgNumber < 0 || iMsgNumber > count)
        return {};
    if (iMsgNumber == count)
        return lastTaken_;
    return items_[static_cast<std::size_t>(count - 1 - iMsgNumber)];
}

}  // namespace ravlin::runtime
