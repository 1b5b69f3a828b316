#pragma once
// The control answers a sender on its own port, whatever port the datagram came from: an answer
// to one of its own addresses would come back to the control itself, which would then answer
// itself for good. OwnAddresses tells which senders those are.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/events/Clock.h"

namespace ravlin::runtime {

class OwnAddresses {
public:
    // This host's interface addresses, dotted text.
    using Source = std::function<std::vector<std::string>()>;

    explicit OwnAddresses(const platform::Clock& clock);
    // Tests give the host's addresses themselves.
    OwnAddresses(const platform::Clock& clock, Source source);

    // The address the endpoint is bound to; "0.0.0.0" stands for every address of this host,
    // whose list is read at once.
    void bind(std::string boundIP);
    // Whether an answer to that sender would reach the control itself. Bound to every address,
    // the host's list is read again when it is kRereadAfter old, whoever the sender: addresses
    // come and go (a lease ends, an interface goes down), and one the host no longer has is a
    // terminal's like any other.
    bool includes(const std::string& sender);

    static constexpr std::chrono::seconds kRereadAfter{1};

private:
    void read();

    const platform::Clock& clock_;
    Source source_;
    std::string boundIP_;
    std::vector<std::string> hostAddresses_;
    platform::Clock::time_point read_{};
};

}  // namespace ravlin::runtime
