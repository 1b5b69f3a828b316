#include "runtime/ip24/OwnAddresses.h"

#include <algorithm>
#include <utility>

#include "platform/net/LocalAddresses.h"

namespace ravlin::runtime {

OwnAddresses::OwnAddresses(const platform::Clock& clock) : OwnAddresses(clock, platform::interfaceAddresses) {}

OwnAddresses::OwnAddresses(const platform::Clock& clock, Source source) : clock_(clock), source_(std::move(source)) {}

void OwnAddresses::bind(std::string boundIP)
{
    boundIP_ = std::move(boundIP);
    hostAddresses_.clear();
    if (boundIP_ == "0.0.0.0")
        read();
}

void OwnAddresses::read()
{
    hostAddresses_ = source_();
    read_ = clock_.now();
}

bool OwnAddresses::includes(const std::string& sender)
{
    // Sent to 0.0.0.0, a datagram goes to the sender's own address.
    if (sender == boundIP_ || sender == "0.0.0.0")
        return true;
    // Bound to one address, the control gets back only what is sent there; bound to every
    // address, whatever is sent to one of this host's.
    if (boundIP_ != "0.0.0.0")
        return false;
    if (platform::isHostOnlyAddress(sender))
        return true;
    if (clock_.now() - read_ >= kRereadAfter)
        read();
    return std::find(hostAddresses_.begin(), hostAddresses_.end(), sender) != hostAddresses_.end();
}

}  // namespace ravlin::runtime
