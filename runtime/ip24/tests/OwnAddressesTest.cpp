// Which senders the control takes for its own addresses: bound to every address, the host's list
// is read again at most once a second, so an address the host no longer has is served again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "platform/net/LocalAddresses.h"
#include "runtime/ip24/OwnAddresses.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

TEST(OwnAddresses, TheHostsAddressesAreReadAgainOnceASecondWhoeverTheSender)
{
    platform::ManualClock clock;
    std::vector<std::string> host{"10.99.99.7", "192.168.1.4"};
    int reads = 0;
    OwnAddresses own(clock, [&] {
        ++reads;
        return host;
    });

    // Bound to one address, only that one (and 0.0.0.0, which reaches the sender itself) comes back.
    own.bind("127.0.0.1");
    for (const auto& [sender, ownAddress] : {std::pair{"127.0.0.1", true}, std::pair{"0.0.0.0", true},
                                             std::pair{"127.0.0.5", false}, std::pair{"10.99.99.7", false}})
        EXPECT_EQ(own.includes(sender), ownAddress) << sender;
    EXPECT_EQ(reads, 0);

    own.bind("0.0.0.0");
    EXPECT_EQ(reads, 1);
    for (const auto& [sender, ownAddress] : {std::pair{"127.0.0.77", true}, std::pair{"0.0.0.0", true},
                                             std::pair{"10.99.99.7", true}, std::pair{"10.99.99.8", false}})
        EXPECT_EQ(own.includes(sender), ownAddress) << sender;

    // The host loses one address and gains another: within the second the list read stands.
    host = {"10.99.99.8", "192.168.1.4"};
    clock.advance(999ms);
    EXPECT_TRUE(own.includes("10.99.99.7"));
    EXPECT_FALSE(own.includes("10.99.99.8"));
    EXPECT_EQ(reads, 1);
    // A second after the last reading, any sender reads the list again, one on it too.
    clock.advance(1ms);
    EXPECT_TRUE(own.includes("192.168.1.4"));
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(own.includes("10.99.99.7"));
    EXPECT_TRUE(own.includes("10.99.99.8"));
    for (int i = 0; i < 100; ++i)
        own.includes("10.99.99." + std::to_string(i));
    EXPECT_EQ(reads, 2);
    clock.advance(1s);
    own.includes("10.99.99.1");
    EXPECT_EQ(reads, 3);
}

// The calling process in a network namespace of its own (and a user namespace where it is not
// root); "" when it is, else why not.
std::string ownNetwork()
{
    if (::unshare(CLONE_NEWNET) == 0)
        return "";
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
        return "";
    return std::string("no network namespace of its own: ") + std::strerror(errno);
}

// Switches an interface (or an address label "lo:9") on or off; switching a label off removes
// its address.
bool setUp(int fd, const char* name, bool up)
{
    ifreq r{};
    std::strncpy(r.ifr_name, name, IFNAMSIZ - 1);
    if (::ioctl(fd, SIOCGIFFLAGS, &r) != 0)
        return false;
    r.ifr_flags = static_cast<short>(up ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
    return ::ioctl(fd, SIOCSIFFLAGS, &r) == 0;
}

bool addAddress(int fd, const char* label, const char* ip)
{
    ifreq r{};
    std::strncpy(r.ifr_name, label, IFNAMSIZ - 1);
    auto* a = reinterpret_cast<sockaddr_in*>(&r.ifr_addr);
    a->sin_family = AF_INET;
    ::inet_pton(AF_INET, ip, &a->sin_addr);
    return ::ioctl(fd, SIOCSIFADDR, &r) == 0;
}

bool hostHas(const std::string& ip)
{
    const auto all = platform::interfaceAddresses();
    return std::find(all.begin(), all.end(), ip) != all.end();
}

// In a network namespace of its own: the host has 10.99.99.7 when the control opens bound to
// every address, then loses it; a terminal that has it since is refused within that second and
// served once a second has passed. "" when so, "SKIP ..." when the namespace cannot be had,
// else what went wrong.
std::string lostAddressIsServed(const std::string& app)
{
    constexpr const char* kAddress = "10.99.99.7";
    if (std::string why = ownNetwork(); !why.empty())
        return "SKIP " + why;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (!setUp(fd, "lo", true) || !addAddress(fd, "lo:9", kAddress) || !hostHas(kAddress))
        return std::string("SKIP cannot give the loopback ") + kAddress + ": " + std::strerror(errno);

    platform::ManualClock clock;
    platform::StandaloneEventLoop loop;
    Ravlin24RF control(loop, clock);
    control.setNetworkSettings(NetworkSettings{});
    std::vector<std::string> trace;
    control.setTraceListener([&](const std::string& l) { trace.push_back(l); });
    std::int32_t port = 0;
    if (control.OpenRF(app, port) != orfOpenOk)
        return "OpenRF failed";
    if (!setUp(fd, "lo:9", false) || hostHas(kAddress))
        return std::string("cannot take ") + kAddress + " away: " + std::strerror(errno);

    // A terminal's socket on the address this host no longer has.
    const int terminal = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, kAddress, &from.sin_addr);
    if (::setsockopt(terminal, SOL_IP, IP_TRANSPARENT, &one, sizeof one) != 0 ||
        ::bind(terminal, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
        return std::string("SKIP no socket on a foreign address: ") + std::strerror(errno);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const auto takes = [&](const std::string& body, const std::string& line) -> std::string {
        if (::sendto(terminal, body.data(), body.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
            return std::string("send: ") + std::strerror(errno);
        const std::string sender = std::string("IP[") + kAddress + "]";
        const auto heard = [&] {
            return std::count_if(trace.begin(), trace.end(), [&](const std::string& l) {
                return l.find(sender) != std::string::npos || l.rfind(std::string("[IN]") + kAddress, 0) == 0;
            });
        };
        const auto before = heard();
        if (!loop.processEventsUntil([&] { return heard() > before; }, 5000ms))
            return body + ": not read";
        if (!std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }))
            return body + ": no line " + line + " (last: " + trace.back() + ")";
        return "";
    };
    // The list read at opening holds for a second: the address is still taken for the control's.
    if (std::string fault = takes("420001ABC0000", std::string("[DROP] IP[") + kAddress + "]: an address of the control itself - ");
        !fault.empty())
        return fault;
    clock.advance(OwnAddresses::kRereadAfter);
    return takes("420002ABC0000", std::string("[IN]") + kAddress + "|420002ABC0000[IN]");
}

TEST(OwnAddresses, AnAddressTheHostLostAfterOpeningIsServed)
{
    testkit::DossierTemporaire dir;
    const std::string app = (dir.chemin() / "app.ecr").string();
    ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(app, 4, 3));
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(result[0]);
        const std::string outcome = lostAddressIsServed(app);
        [[maybe_unused]] const auto n = ::write(result[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string outcome;
    pollfd p{result[0], POLLIN, 0};
    char buffer[512];
    bool ended = false;
    // Bounded: a child that hangs fails the test.
    while (!ended && ::poll(&p, 1, 30000) > 0) {
        const auto n = ::read(result[0], buffer, sizeof buffer);
        ended = n <= 0;
        if (n > 0)
            outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(result[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(ended) << "the child did not finish";
    if (outcome.rfind("SKIP ", 0) == 0)
        GTEST_SKIP() << outcome.substr(5);
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
