// The 2.4 GHz control as terminals meet it: datagrams from four simulated terminals on real
// loopback sockets (127.0.0.2 to .5, on the control's port), the control's event loop pumped on a
// manual clock, a host answering each event; what the terminals receive and the events raised
// are collected and checked. Every datagram sent is read by the control before the clock moves,
// and each input ends with the control idle and its terminal table emptied by the host, so a run
// depends on its input only. The control stays open from one input to the next: an opening costs
// a watcher thread, far more than a run.
//
// Input: records; the low two bits of a record's first byte choose
//   0: a raw datagram (length byte, bytes) from terminal (op >> 2) % 4,
//   1: a terminal message built from fields (address, synchro, screen, mode, data),
//   2: time passing (next byte: milliseconds),
//   3: a host call outside any event (SendScreen, ReleaseTerminalAddress, SetLine, or, with
//      address byte 100, closing the control; it is opened again on its port at once), or with
//      address byte 99 turning the last terminal into a peer that acknowledges every datagram
//      it receives, as a second control on the same port does.
// The host closes the control from within an event too (data "%!"); it is opened again once the
// event is over.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/StandaloneEventLoop.h"
#include "platform/net/UdpEndpoint.h"
#include "runtime/common/MessageCodec.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;

namespace {

constexpr int kPeers = 4;
constexpr int kScreens = 4;
constexpr std::size_t kBound = 3;  // terminals the control keeps: one fewer than the peers
// Steps of 1 ms a settled control may take to empty its queues; far more than any bound allows.
constexpr int kSettleSteps = 2000;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string peerIP(int k)
{
    return "127.0.0." + std::to_string(2 + k);
}

std::string digits(unsigned v, std::size_t width)
{
    std::string s = std::to_string(v);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// The screen file is written once; every input opens it again.
struct ScreenFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("fuzz_datagram_path_" + std::to_string(::getpid()) + ".ecr"))
                           .string();
    ScreenFile() { check(testkit::ecr::writeRuntimeApplication(path, 4, kScreens)); }
    ~ScreenFile() { std::filesystem::remove(path); }
};

const std::string& screenFile()
{
    static const ScreenFile file;
    return file.path;
}

// The control's own socket, found among the process's descriptors by its address: the harness
// waits until it holds nothing before it moves the clock.
int socketBoundTo(std::uint16_t port)
{
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        int type = 0;
        socklen_t tn = sizeof type;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0 || a.sin_family != AF_INET)
            continue;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &tn) != 0 || type != SOCK_DGRAM)
            continue;
        if (ntohs(a.sin_port) == port && ntohl(a.sin_addr.s_addr) == 0x7F000001)
            return fd;
    }
    return -1;
}

bool waiting(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

struct Reader {
    const std::uint8_t* d;
    std::size_t n;
    bool more() const { return n > 0; }
    std::uint8_t byte() { return n ? (--n, *d++) : 0; }
    std::string bytes(std::size_t count)
    {
        std::string s;
        for (; count > 0 && n > 0; --count)
            s += static_cast<char>(byte());
        return s;
    }
};

struct Peer {
    platform::UdpEndpoint socket;
    std::size_t sent = 0;
    std::size_t acks = 0;
    std::size_t received = 0;
    std::set<std::int16_t> addresses;  // terminal addresses this peer's messages carried

    void reset()
    {
        sent = acks = received = 0;
        addresses.clear();
    }
};

class Harness {
public:
    Harness()
    {
        NetworkSettings net;
        net.bindAddress = "127.0.0.1";
        net.maxTerminals = kBound;
        net.maxQueue = 24;
        net.maxDatagram = 200;
        control_.setNetworkSettings(net);
        control_.setTraceClock([] { return std::chrono::system_clock::time_point{}; });
        control_.setTraceListener([this](const std::string&) { ++traceLines_; });
        control_.setTransitionListener([this](const std::string& d, std::int16_t address, std::int16_t mode,
                                              std::int16_t screen, std::int16_t synchro) {
            onEvent(d, address, mode, screen, synchro);
        });
        // The terminals need the control's port on their own addresses; another port when taken.
        for (int attempt = 0; attempt < 8 && !ready_; ++attempt) {
            port_ = 0;
            check(open());
            ready_ = true;
            for (Peer& p : peers_)
                ready_ = ready_ && p.socket.open(peerIP(static_cast<int>(&p - peers_)), port_).ok();
            if (!ready_) {
                for (Peer& p : peers_)
                    p.socket.close();
                control_.CloseRF();
            }
        }
        check(ready_);
    }

    // The state every input starts from: nothing received.
    void begin()
    {
        if (!control_.running())
            check(open());
        collect();
        for (Peer& p : peers_)
            p.reset();
        echo_ = false;
    }

    // The host releases every terminal, which leaves the table empty for the next input.
    void forget()
    {
        // Several senders may share an address, each with its own entry.
        for (std::int16_t a = 0; a <= kMaxTermAddress && control_.Terminals().size() > 0; ++a)
            for (std::size_t n = control_.Terminals().size(); n > 0 && control_.ReleaseTerminalAddress(a) == rtaOK; --n) {
            }
        check(control_.Terminals().size() == 0);
    }

    void send(int k, const std::string& bytes)
    {
        Peer& p = peers_[k];
        if (!p.socket.sendTo("127.0.0.1", port_, bytes).ok())
            return;
        ++p.sent;
        if (MessageFault(bytes).empty())
            p.addresses.insert(ParseIpMessage("x|" + bytes).iTermAddress);
        drain();
    }

    // Time passes in steps of 1 ms, at once where the control has nothing to do.
    void advance(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            if (!busy() && echoes_.empty() && loop_.timerCount() == 0) {
                clock_.advance(std::chrono::milliseconds(ms - i));
                pump();
                drain();
                return;
            }
            step();
        }
    }

    void hostCall(int kind, Reader& r)
    {
        const auto address = static_cast<std::int16_t>(r.byte() % 101);
        switch (kind) {
        case 0: control_.SendScreen(address, static_cast<std::int16_t>(r.byte() % (kScreens + 3)) - 1); break;
        case 1: control_.ReleaseTerminalAddress(address); break;
        case 2: control_.SetLine(static_cast<std::int16_t>(r.byte() % 27), r.bytes(r.byte() % 12)); break;
        default:
            // Rare on purpose: opening again costs a watcher thread.
            if (address == 100)
                control_.CloseRF();
            if (address == 99)
                echo_ = !echo_;
            break;
        }
        pump();
        drain();
    }

    // No datagram comes in any more: the queues empty, and nothing more reaches the terminals.
    void settle()
    {
        for (int i = 0; i < kSettleSteps && (busy() || !echoes_.empty()); ++i)
            step();
        check(!busy() && echoes_.empty());
        const auto before = received();
        advance(50);
        check(!busy() && received() == before);
    }

private:
    bool busy() const
    {
        return control_.running() && (control_.FifoOut().iNbMessage() > 0 || control_.FifoIn().iNbMessage() > 0);
    }

    // The port stays the terminals' port: the control opens on it again.
    bool open()
    {
        std::int32_t port = port_;
        if (control_.OpenRF(screenFile(), port) != orfOpenOk)
            return false;
        port_ = static_cast<std::uint16_t>(port);
        fd_ = socketBoundTo(port_);
        check(fd_ >= 0);
        return true;
    }

    std::size_t received() const
    {
        std::size_t n = 0;
        for (const Peer& p : peers_)
            n += p.received;
        return n;
    }

    void pump()
    {
        loop_.processPending();
        if (!control_.running() && ready_)
            check(open());
        collect();
    }

    void step()
    {
        clock_.advance(std::chrono::milliseconds(1));
        pump();
        drain();
    }

    // Sends what the echoing peer owes and waits until the control has read every datagram sent
    // to it. With its timer running the
    // control reads on its own tick; otherwise its socket watcher posts a notice to the loop.
    void drain()
    {
        Peer& last = peers_[kPeers - 1];
        for (const std::string& e : std::exchange(echoes_, {}))
            if (last.socket.sendTo("127.0.0.1", port_, e).ok())
                ++last.sent;
        for (int i = 0; i < kSettleSteps && control_.running() && waiting(fd_); ++i) {
            if (loop_.timerCount() > 0) {
                clock_.advance(std::chrono::milliseconds(1));
            } else {
                check(loop_.processEventsUntil([this] { return !waiting(fd_) || !control_.running(); },
                                               std::chrono::milliseconds(1)) ||
                      loop_.timerCount() > 0);
            }
            pump();
        }
        check(!control_.running() || !waiting(fd_));
    }

    // Reads what the terminals received and checks it.
    void collect()
    {
        for (Peer& p : peers_) {
            platform::Datagram d;
            while (p.socket.receive(d).ok()) {
                ++p.received;
                check(d.senderIP == "127.0.0.1" && d.senderPort == port_);
                check(MessageFault(d.data).empty());
                const tMessage m = ParseIpMessage("x|" + d.data);
                // A terminal hears only about addresses it used itself.
                check(p.addresses.count(m.iTermAddress) == 1);
                if (m.sContent == "<ACK>" && m.iFlag == 1)
                    ++p.acks;
                // Every acknowledgement answers one datagram the terminal sent.
                check(p.acks <= p.sent);
                if (echo_ && &p == &peers_[kPeers - 1]) {
                    tMessage ack = m;
                    ack.iFlag = 1;
                    ack.sEchoCode = "000";
                    ack.sContent = "<ACK>";
                    echoes_.push_back(BuildMessageBody(ack));
                }
            }
        }
        check(control_.Terminals().size() <= kBound);
    }

    void onEvent(const std::string& d, std::int16_t address, std::int16_t mode, std::int16_t screen,
                 std::int16_t synchro)
    {
        check(AddressFits(address) && NumberFits(screen) && NumberFits(synchro) && mode >= 0);
        bool known = false;
        for (const Peer& p : peers_)
            known = known || p.addresses.count(address) == 1;
        check(known);
        const int n = d.empty() ? mode : static_cast<unsigned char>(d[0]);
        control_.SetNextScreen(static_cast<std::int16_t>(n % (kScreens + 3) - 1));
        control_.SetLine(static_cast<std::int16_t>(n % 27), d);
        control_.SetDefaultInput(d);
        if (n % 5 == 0)
            control_.SendScreen(address, static_cast<std::int16_t>(n % kScreens));
        if (n % 11 == 0)
            control_.ReleaseTerminalAddress(address);
        if (n == '%' && d.size() > 1 && d[1] == '!')
            control_.CloseRF();
    }

    platform::ManualClock clock_;
    platform::StandaloneEventLoop loop_{clock_};
    Ravlin24RF control_{loop_, clock_};
    Peer peers_[kPeers];
    std::uint16_t port_ = 0;
    int fd_ = -1;
    bool ready_ = false;
    bool echo_ = false;
    std::vector<std::string> echoes_;  // acknowledgements the echoing peer owes
    std::size_t traceLines_ = 0;
};

std::string message(Reader& r)
{
    const unsigned address = r.byte() % 100;
    const unsigned synchro = (r.byte() | (r.byte() << 8)) % 1000;
    const unsigned screen = r.byte() % (kScreens + 2);
    const unsigned mode = r.byte() % 10;
    return digits(address, 2) + "0" + digits(synchro, 3) + "E1Z" + digits(screen, 3) + std::to_string(mode) +
           r.bytes(r.byte() % 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness s;
    s.begin();
    Reader r{data, size};
    while (r.more()) {
        const std::uint8_t op = r.byte();
        const int k = (op >> 2) % kPeers;
        switch (op % 4) {
        case 0: s.send(k, r.bytes(r.byte())); break;
        case 1: s.send(k, message(r)); break;
        case 2: s.advance(r.byte()); break;
        default: s.hostCall(k, r); break;
        }
    }
    s.settle();
    s.forget();
    return 0;
}
