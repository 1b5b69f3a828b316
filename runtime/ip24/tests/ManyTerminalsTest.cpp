// Many terminals on loopback UDP against the control on a test clock. The clock moves one tick
// at a time, and only while the control has work, so the share of the send cap is counted in
// ticks whatever the load of the machine.
#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"
#include "testkit/ip24/SimTerminal24.h"

using namespace ravlin;
using namespace ravlin::runtime;
using testkit::ip24::SimTerminal24;
using namespace std::chrono_literals;

namespace {

// Terminals 0 to 249, each on its own loopback address, with terminal addresses i % 100: as two
// or three sites that number their terminals alike. Each runs a few exchanges (an input, its
// acknowledgement, the host's answer) as fast as the control answers.
TEST(ManyTerminals24, TerminalsSharingAddressesAllFinishAtTheSendCap)
{
    constexpr int kTerminals = 250;
    constexpr int kExchanges = 4;
    // First inputs sent per tick: a burst of all of them could overrun the endpoint's buffer.
    constexpr int kStartsPerTick = 25;

    testkit::DossierTemporaire dossier;
    const std::string app = dossier / "app.ecr";
    ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(app, 4, 5));
    platform::ManualClock clock;
    platform::StandaloneEventLoop loop{clock};
    Ravlin24RF control{loop, clock};
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    control.setNetworkSettings(net);
    control.setTransitionListener([&](const std::string& data, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
        control.SetNextScreen(2);
        control.SetLine(1, data);
    });
    std::int32_t port = 0;
    ASSERT_EQ(control.OpenRF(app, port), orfOpenOk);

    std::vector<std::unique_ptr<SimTerminal24>> terms;
    std::vector<pollfd> fds;
    for (int i = 0; i < kTerminals; ++i) {
        auto t = std::make_unique<SimTerminal24>("127.0.0." + std::to_string(2 + i), static_cast<std::uint16_t>(port),
                                                 static_cast<std::int16_t>(i % 100));
        ASSERT_TRUE(t->open().ok()) << t->ip();
        fds.push_back({t->fd(), POLLIN, 0});
        terms.push_back(std::move(t));
    }

    std::vector<int> left(kTerminals, kExchanges), got(kTerminals, 0);
    int started = 0, finished = 0;
    std::size_t datagrams = 0;
    std::optional<platform::Clock::time_point> first;
    platform::Clock::time_point last{};
    // Reads what reached the terminals, waiting at most `waitMs` for something to come.
    const auto readAll = [&](int waitMs) {
        if (::poll(fds.data(), fds.size(), waitMs) <= 0)
            return;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            SimTerminal24& t = *terms[i];
            t.poll();
            const auto n = t.take().size();
            if (n == 0)
                continue;
            datagrams += n;
            if (!first)
                first = clock.now();
            last = clock.now();
            got[i] += static_cast<int>(n);
            if (got[i] >= 2) {
                got[i] = 0;
                if (--left[i] > 0)
                    t.input(2, "D");
                else
                    ++finished;
            }
        }
    };

    int ticks = 0;
    while (finished < kTerminals) {
        for (int k = 0; k < kStartsPerTick && started < kTerminals; ++k)
            terms[static_cast<std::size_t>(started++)]->input(2, "D");
        if (loop.timerCount() == 0) {
            // Nothing queued: the time does not move while the datagrams on their way reach the
            // control through its endpoint's watcher.
            const auto limit = std::chrono::steady_clock::now() + 10s;
            while (loop.timerCount() == 0 && finished < kTerminals && std::chrono::steady_clock::now() < limit) {
                loop.processPending();
                readAll(1);
            }
            if (loop.timerCount() == 0)
                break;
            continue;
        }
        ASSERT_LT(ticks++, kTerminals * kExchanges * 4) << "the control does not keep to its pace";
        clock.advance(1ms);
        loop.processPending();
        readAll(0);
    }
    EXPECT_EQ(finished, kTerminals);
    int neverServed = 0;
    for (const auto& t : terms) {
        neverServed += t->acks() == 0 ? 1 : 0;
        for (const auto& f : t->faults())
            ADD_FAILURE() << f;
    }
    EXPECT_EQ(neverServed, 0);
    ASSERT_EQ(datagrams, static_cast<std::size_t>(kTerminals * kExchanges * 2));
    ASSERT_TRUE(first);
    // From the first datagram out to the last, one may leave a tick.
    const double share = static_cast<double>(datagrams - 1) / std::chrono::duration<double, std::milli>(last - *first).count();
    EXPECT_GE(share, 0.99);
    RecordProperty("share_of_cap", std::to_string(share));
    control.CloseRF();
}

}  // namespace
