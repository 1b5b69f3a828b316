#pragma once
// One IPv4 UDP endpoint over POSIX sockets: bound to an address and port, non-blocking, read one
// whole datagram at a time with its sender.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetResult.h"

namespace ravlin::platform {

struct Datagram {
    std::string data;
    std::string senderIP;        // dotted text, "127.0.0.5"
    std::uint16_t senderPort = 0;
};

class UdpEndpoint {
public:
    static constexpr std::size_t kMaxDatagram = 65507;

    UdpEndpoint() = default;
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    // Binds to bindAddress ("" or "0.0.0.0": every local address) and port (0: any free port).
    // An endpoint already open is closed first.
    NetResult open(const std::string& bindAddress, std::uint16_t port);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // The next datagram, whole; WouldBlock when none is waiting.
    NetResult receive(Datagram& out);
    // One datagram to ip:port.
    NetResult sendTo(const std::string& ip, std::uint16_t port, std::string_view data);

    std::string localIP() const;
    std::uint16_t localPort() const;

private:
    int fd_ = -1;
    std::vector<char> buffer_;
};

}  // namespace ravlin::platform
