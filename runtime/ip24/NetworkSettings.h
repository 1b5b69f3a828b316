#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ravlin::platform {
class Settings;
}

namespace ravlin::runtime {

// How the UDP control meets the network: where it binds, whom it listens to, how many terminals
// it keeps and how long a datagram may be. Stored in the per-user settings, application
// "Ravlin24RF", section "Network".
struct NetworkSettings {
    std::string bindAddress;                 // "" : every local address
    std::vector<std::string> allowedPeers;   // empty: every sender
    std::size_t maxTerminals = 1024;         // 0: no bound
    std::size_t maxDatagram = 1024;          // bytes; longer datagrams are dropped
    // Items either queue may hold; datagrams that come faster than the control sends and
    // answers are dropped beyond it.
    std::size_t maxQueue = 4096;

    // Keys BindAddress, AllowedPeers (addresses separated by blanks or commas), MaxTerminals,
    // MaxDatagram, MaxQueue; a missing or unreadable value keeps its default.
    static NetworkSettings read(const platform::Settings& settings);
    bool allows(const std::string& ip) const;
};

}  // namespace ravlin::runtime
