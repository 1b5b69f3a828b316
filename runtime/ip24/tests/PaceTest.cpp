// The send and host timers on a test clock: they tick only while a queue holds work, and the
// ticks a late tick missed are repaid a few datagrams a tick, as far as the send queue goes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <poll.h>
#include <string>

#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

class Pace24 : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string app = dossier_ / "app.ecr";
        ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(app, 4, 3));
        NetworkSettings net;
        net.bindAddress = "127.0.0.1";
        control_.setNetworkSettings(net);
        ASSERT_EQ(control_.OpenRF(app, port_), orfOpenOk);
    }
    // A message of mode 7 from terminal n (its own address and sender): acknowledged, nothing
    // for the host.
    void arrive(int n)
    {
        char address[3];
        std::snprintf(address, sizeof address, "%02d", n);
        control_.MaSocket_DataArrival({std::string(address) + "0000000000" "7", "127.0.0." + std::to_string(10 + n), 4000});
    }
    int waitingToLeave() const { return control_.FifoOut().iNbMessage(); }
    void tickAfter(platform::Clock::duration d)
    {
        clock_.advance(d);
        loop_.processPending();
    }

    testkit::DossierTemporaire dossier_;
    std::int32_t port_ = 0;
    platform::ManualClock clock_;
    platform::StandaloneEventLoop loop_{clock_};
    Ravlin24RF control_{loop_, clock_};
};

TEST_F(Pace24, TimersTickOnlyWhileAQueueHoldsWork)
{
    EXPECT_EQ(loop_.timerCount(), 0u);
    tickAfter(50ms);
    EXPECT_EQ(loop_.timerCount(), 0u);

    // A connection: its acknowledgement leaves, the host's answer follows a tick later.
    control_.MaSocket_DataArrival({"071042ABC0030", "127.0.0.9", 4000});
    EXPECT_GT(loop_.timerCount(), 0u);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 1);
    EXPECT_GT(loop_.timerCount(), 0u);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 0);
    EXPECT_EQ(control_.FifoIn().iNbMessage(), 0);
    EXPECT_EQ(loop_.timerCount(), 0u);

    arrive(1);
    EXPECT_GT(loop_.timerCount(), 0u);
    tickAfter(1ms);
    EXPECT_EQ(loop_.timerCount(), 0u);

    // Closed, nothing ticks, even for a datagram that was read before the close.
    control_.CloseRF();
    arrive(2);
    EXPECT_EQ(loop_.timerCount(), 0u);
}

TEST_F(Pace24, ALateTickRepaysMissedTicksAFewATimeAsFarAsTheQueueGoes)
{
    for (int n = 0; n < 12; ++n)
        arrive(n);
    ASSERT_EQ(waitingToLeave(), 12);
    // Eight ticks owed: four leave now, the rest of the credit with the next ticks.
    tickAfter(8ms);
    EXPECT_EQ(waitingToLeave(), 8);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 4);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 2);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 1);
    // Thirty ticks owed, one datagram queued: the credit ends with the queue.
    tickAfter(30ms);
    EXPECT_EQ(waitingToLeave(), 0);
    for (int n = 0; n < 3; ++n)
        arrive(n);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 2);
}

// Three terminals on real sockets, read after every tick: a 50 ms stall with 200 datagrams
// queued, then a second in which the terminals keep sending.
TEST_F(Pace24, AStallIsRepaidWithoutABurstAtAnyTerminal)
{
    constexpr int kTerminals = 3;
    std::array<platform::UdpEndpoint, kTerminals> terminals;
    for (int n = 0; n < kTerminals; ++n)
        ASSERT_TRUE(terminals[n].open("127.0.0." + std::to_string(10 + n), static_cast<std::uint16_t>(port_)).ok());
    std::array<int, kTerminals> synchro{};
    int next = 0;
    // An input for the host: acknowledged at once, answered by the host tick.
    const auto input = [&] {
        const int n = next++ % kTerminals;
        char body[32];
        std::snprintf(body, sizeof body, "%02d0%03dABC0002x", n, ++synchro[n]);
        control_.MaSocket_DataArrival({body, "127.0.0." + std::to_string(10 + n), 4000});
    };
    int sent = 0;
    std::array<std::map<int, std::string>, kTerminals> got;  // synchro: "A" acknowledgement, "R" answer
    // One tick, then what it sent, read at the terminals before the next one.
    const auto tick = [&](platform::Clock::duration d) {
        const int outBefore = waitingToLeave(), inBefore = control_.FifoIn().iNbMessage();
        tickAfter(d);
        const int now = outBefore + (inBefore - control_.FifoIn().iNbMessage()) - waitingToLeave();
        std::array<int, kTerminals> perTerminal{};
        for (int read = 0; read < now;) {
            std::array<pollfd, kTerminals> fds{};
            for (int n = 0; n < kTerminals; ++n)
                fds[n] = {terminals[n].fd(), POLLIN, 0};
            ASSERT_GT(::poll(fds.data(), kTerminals, 5000), 0) << "a sent datagram never arrived";
            for (int n = 0; n < kTerminals; ++n) {
                platform::Datagram d;
                while (terminals[n].receive(d).ok()) {
                    ++read;
                    ++perTerminal[n];
                    const tMessage m = ParseIpMessage("|" + d.data);
                    got[n][m.iSynchro] += IsAcknowledgement(m) ? "A" : "R";
                }
            }
        }
        for (int n = 0; n < kTerminals; ++n)
            ASSERT_LE(perTerminal[n], 1) << "terminal " << n << " got " << perTerminal[n] << " datagrams in one tick";
        sent += now;
    };

    for (int i = 0; i < 200; ++i)
        input();
    ASSERT_EQ(waitingToLeave(), 200);
    tick(50ms);
    ASSERT_FALSE(HasFatalFailure());
    int elapsed = 50;
    int repaidAt = -1;
    for (; elapsed < 1050; ++elapsed) {
        input();
        tick(1ms);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(waitingToLeave(), 0);
        if (repaidAt < 0 && sent >= elapsed)
            repaidAt = elapsed;
    }
    EXPECT_GE(repaidAt, 0) << "the credit of the stall was never repaid";
    EXPECT_LT(repaidAt, 200);
    EXPECT_GE(static_cast<double>(sent) / elapsed, 0.99) << sent << " datagrams in " << elapsed << " ms";
    // Every answer came after its acknowledgement.
    for (int n = 0; n < kTerminals; ++n)
        for (const auto& [s, order] : got[n])
            EXPECT_TRUE(order == "A" || order == "AR") << "terminal " << n << " synchro " << s << ": " << order;
}

}  // namespace
