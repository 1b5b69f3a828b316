// The send and host timers on a test clock: they tick only while a queue holds work, and a tick
// that comes late makes up the ticks it missed as far as the send queue goes.
#include <gtest/gtest.h>

#include <cstdio>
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
        std::int32_t port = 0;
        ASSERT_EQ(control_.OpenRF(app, port), orfOpenOk);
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

TEST_F(Pace24, ALateTickMakesUpMissedTicksAsFarAsTheQueueGoes)
{
    for (int n = 0; n < 12; ++n)
        arrive(n);
    ASSERT_EQ(waitingToLeave(), 12);
    tickAfter(8ms);
    EXPECT_EQ(waitingToLeave(), 4);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 3);
    // Thirty ticks owed, three datagrams queued: the credit ends with the queue.
    tickAfter(30ms);
    EXPECT_EQ(waitingToLeave(), 0);
    for (int n = 0; n < 3; ++n)
        arrive(n);
    tickAfter(1ms);
    EXPECT_EQ(waitingToLeave(), 2);
}

}  // namespace
