/*
 * Implements NetResult::failure and a UdpEndpoint over one non-blocking IPv4 datagram socket. open
 * binds the socket. receive and sendTo retry calls cut short by a signal and report EAGAIN as
 * WouldBlock. Failure texts are built from the operation, the address as "ip:port", and strerror
 * of the saved errno.
 */
#include "platform/net/UdpEndpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ravlin::platform {

NetResult NetResult::failure(Code code, std::string what, int sysError)
{
    NetResult r;
    r.code = code;
    r.sysError = sysError;
    r.what = std::move(what);
    if (sysError != 0)
        r.what += ": " + std::string(std::strerror(sysError));
    return r;
}

namespace {
bool toAddress(const std::string& ip, std::uint16_t port, sockaddr_in& a)
{
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (ip.empty()) {
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, ip.c_str(), &a.sin_addr) == 1;
}

// If inet_ntop fails the zeroed buffer yields an empty string.
std::string ipText(const in_addr& addr)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr, text, sizeof text);
    return text;
}

// Text of an address for messages, with an empty ip shown as 0.0.0.0.
std::string where(const std::string& ip, std::uint16_t port)
{
    return (ip.empty() ? std::string("0.0.0.0") : ip) + ":" + std::to_string(port);
}
}  // namespace

UdpEndpoint::~UdpEndpoint()
{
    close();
}

NetResult UdpEndpoint::open(const std::string& bindAddress, std::uint16_t port)
{
    // Closing first releases any earlier socket, so every failure below returns with fd_ at -1.
    close();
    sockaddr_in a;
    if (!toAddress(bindAddress, port, a))
        return NetResult::failure(NetResult::Code::BadAddress, "not an IPv4 address: " + bindAddress);
    // Non-blocking, so receive and sendTo report WouldBlock instead of waiting.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return NetResult::failure(NetResult::Code::SocketError, "socket", errno);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // errno is saved before close, which could change it.
        const int e = errno;
        ::close(fd);
        return NetResult::failure(NetResult::Code::BindError, "bind " + where(bindAddress, port), e);
    }
    fd_ = fd;
    return NetResult::success();
}

void UdpEndpoint::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

NetResult UdpEndpoint::receive(Datagram& out)
{
    if (fd_ < 0)
        return NetResult::failure(NetResult::Code::NotOpen, "receive: endpoint not open");
    // recvfrom fills at most kMaxDatagram + 1 bytes and drops the rest of any longer datagram.
    buffer_.resize(kMaxDatagram + 1);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    for (;;) {
        const ssize_t n = ::recvfrom(fd_, buffer_.data(), buffer_.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n >= 0) {
            // A zero-length datagram succeeds with empty data.
            out.data.assign(buffer_.data(), static_cast<std::size_t>(n));
            out.senderIP = ipText(from.sin_addr);
            out.senderPort = ntohs(from.sin_port);
            return NetResult::success();
        }
        if (errno == EINTR)
            continue;
        // data is cleared on every failure, so a caller never sees a previous datagram again.
        out.data.clear();
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {NetResult::Code::WouldBlock, 0, {}};
        return NetResult::failure(NetResult::Code::ReceiveError, "receive", errno);
    }
}

NetResult UdpEndpoint::sendTo(const std::string& ip, std::uint16_t port, std::string_view data)
{
    if (fd_ < 0)
        return NetResult::failure(NetResult::Code::NotOpen, "send: endpoint not open");
    sockaddr_in a;
    // An empty ip is refused here even though toAddress would map it to INADDR_ANY, so a
    // destination must be named.
    if (ip.empty() || !toAddress(ip, port, a))
        return NetResult::failure(NetResult::Code::BadAddress, "not an IPv4 address: " + ip);
    for (;;) {
        const ssize_t n = ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        if (n >= 0)
            return NetResult::success();
        if (errno == EINTR)
            continue;
        // On send, WouldBlock keeps errno and the destination text, unlike receive.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return NetResult::failure(NetResult::Code::WouldBlock, "send to " + where(ip, port), errno);
        return NetResult::failure(NetResult::Code::SendError, "send to " + where(ip, port), errno);
    }
}

// Address the socket is bound to. It is empty when closed or when getsockname fails.
std::string UdpEndpoint::localIP() const
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return {};
    return ipText(a.sin_addr);
}

// Port the socket is bound to, which is the kernel's choice after binding port 0; 0 when closed or
// when getsockname fails.
std::uint16_t UdpEndpoint::localPort() const
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return 0;
    return ntohs(a.sin_port);
}

}  // namespace ravlin::platform
