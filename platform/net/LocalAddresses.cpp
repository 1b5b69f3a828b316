#include "platform/net/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace ravlin::platform {

std::vector<std::string> interfaceAddresses()
{
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    // Entries without an address, and non-IPv4 entries such as IPv6, are skipped.
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text))
            out.emplace_back(text);
    }
    ::freeifaddrs(list);
    return out;
}

bool isHostOnlyAddress(const std::string& ip)
{
    in_addr a{};
    if (::inet_pton(AF_INET, ip.c_str(), &a) != 1)
        return false;
    const auto host = ntohl(a.s_addr);
    return host == INADDR_ANY || (host >> 24) == 127;
}

}  // namespace ravlin::platform
