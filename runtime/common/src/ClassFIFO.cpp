#include "runtime/common/ClassFIFO.h"

namespace ravlin::runtime {

std::string ClassFIFO::GetMessage()
{
    if (items_.empty())
        return {};
    lastTaken_ = std::move(items_.front());
    items_.pop_front();
    return lastTaken_;
}

std::string ClassFIFO::PeekMessage(std::int32_t iMsgNumber) const
{
    const auto count = iNbMessage();
    if (count == 0 || iMsgNumber < 0 || iMsgNumber > count)
        return {};
    if (iMsgNumber == count)
        return lastTaken_;
    return items_[static_cast<std::size_t>(count - 1 - iMsgNumber)];
}

}  // namespace ravlin::runtime
