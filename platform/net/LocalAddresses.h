#pragma once
// Whether an IPv4 address is one of this host's own: what a datagram sent to it reaches here.
#include <string>
#include <vector>

namespace ravlin::platform {

// The IPv4 addresses of this host's interfaces, dotted text; empty when they cannot be read.
std::vector<std::string> interfaceAddresses();

// 0.0.0.0 and the loopback network 127.0.0.0/8: a datagram sent to them stays on this host
// whatever its interfaces.
bool isHostOnlyAddress(const std::string& ip);

}  // namespace ravlin::platform
