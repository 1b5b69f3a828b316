/*
 * Tests for UdpEndpoint and UdpWatcher on loopback. They cover whole datagrams with their senders,
 * the failure codes and texts, delivery of readiness on the loop's owner thread, and pausing and
 * resuming the watcher.
 */
#include "platform/net/UdpEndpoint.h"
#include "platform/net/UdpWatcher.h"

#include <gtest/gtest.h>

#include "platform/events/StandaloneEventLoop.h"

using namespace ravlin::platform;
using namespace std::chrono_literals;

namespace {

TEST(UdpEndpoint, SendsAndReceivesWholeDatagramsWithTheirSender)
{
    UdpEndpoint server, client;
    ASSERT_TRUE(server.open("127.0.0.1", 0).ok());
    // A second loopback address, so the sender the server sees differs from its own 127.0.0.1.
    ASSERT_TRUE(client.open("127.0.0.7", 0).ok());
    EXPECT_EQ(server.localIP(), "127.0.0.1");
    ASSERT_NE(server.localPort(), 0);

    Datagram d;
    // Nothing has been sent yet, so receive returns WouldBlock instead of waiting.
    EXPECT_EQ(server.receive(d).code, NetResult::Code::WouldBlock);

    const std::string big(UdpEndpoint::kMaxDatagram, 'x');
    // Five bytes with an embedded NUL check that data is not cut at the first zero byte.
    ASSERT_TRUE(client.sendTo("127.0.0.1", server.localPort(), std::string("01\0002", 5)).ok());
    ASSERT_TRUE(client.sendTo("127.0.0.1", server.localPort(), "").ok());
    // A zero-length datagram and then one of the largest size, 65507 bytes.
    ASSERT_TRUE(client.sendTo("127.0.0.1", server.localPort(), big).ok());

    StandaloneEventLoop loop;
    std::vector<Datagram> got;
    // With no watcher here, the predicate itself drains whatever has arrived each time it is
    // checked, until three datagrams are in or 5 s pass.
    loop.processEventsUntil([&] {
        Datagram x;
        while (server.receive(x).ok())
            got.push_back(x);
        return got.size() == 3;
    }, 5000ms);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].data, std::string("01\0002", 5));
    EXPECT_EQ(got[0].senderIP, "127.0.0.7");
    EXPECT_EQ(got[0].senderPort, client.localPort());
    EXPECT_EQ(got[1].data, "");
    EXPECT_EQ(got[2].data.size(), big.size());
}

TEST(UdpEndpoint, ReportsWhatFailed)
{
    UdpEndpoint a, b;
    ASSERT_TRUE(a.open("127.0.0.1", 0).ok());
    // Binding to a port already bound fails with BindError, and the text names the address and the
    // system's reason.
    const NetResult busy = b.open("127.0.0.1", a.localPort());
    EXPECT_EQ(busy.code, NetResult::Code::BindError);
    EXPECT_NE(busy.what.find("bind 127.0.0.1:"), std::string::npos);
    EXPECT_NE(busy.what.find("in use"), std::string::npos);
    EXPECT_FALSE(b.isOpen());

    EXPECT_EQ(b.open("not-an-address", 1).code, NetResult::Code::BadAddress);
    EXPECT_EQ(b.sendTo("127.0.0.1", 9, "x").code, NetResult::Code::NotOpen);
    Datagram d;
    EXPECT_EQ(b.receive(d).code, NetResult::Code::NotOpen);
    EXPECT_EQ(a.sendTo("", 9, "x").code, NetResult::Code::BadAddress);
    EXPECT_EQ(a.sendTo("300.1.1.1", 9, "x").code, NetResult::Code::BadAddress);
}

TEST(UdpWatcher, DeliversReadinessOnTheLoopThread)
{
    UdpEndpoint server, client;
    ASSERT_TRUE(server.open("127.0.0.1", 0).ok());
    ASSERT_TRUE(client.open("127.0.0.1", 0).ok());
    StandaloneEventLoop loop;
    std::vector<std::string> got;
    bool onOwner = true;
    // Records whether every call ran on the owner thread. It reads all waiting datagrams each
    // time, so 50 sends may arrive through fewer notices.
    UdpWatcher watcher(server.fd(), loop, [&] {
        onOwner = onOwner && loop.isOwnerThread();
        Datagram d;
        while (server.receive(d).ok())
            got.push_back(d.data);
    });
    ASSERT_TRUE(watcher.started());
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(client.sendTo("127.0.0.1", server.localPort(), std::to_string(i)).ok());
    EXPECT_TRUE(loop.processEventsUntil([&] { return got.size() == 50; }, 5000ms));
    EXPECT_TRUE(onOwner);
    EXPECT_EQ(got.front(), "0");
    EXPECT_EQ(got.back(), "49");

    // Paused, the owner reads on its own: nothing is posted until it resumes.
    watcher.setPaused(true);
    ASSERT_TRUE(client.sendTo("127.0.0.1", server.localPort(), "late").ok());
    // Paused and with no one reading, "late" is not delivered within 200 ms, so the wait is
    // expected to fail.
    EXPECT_FALSE(loop.processEventsUntil([&] { return got.size() == 51; }, 200ms));
    watcher.setPaused(false);
    // Resuming wakes the thread, which finds the socket readable and posts a notice.
    EXPECT_TRUE(loop.processEventsUntil([&] { return got.size() == 51; }, 5000ms));
    EXPECT_EQ(got.back(), "late");
}

}  // namespace
