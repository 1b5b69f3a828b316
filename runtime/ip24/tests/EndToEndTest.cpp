// The control against simulated terminals on loopback UDP: each terminal on its own address and
// the control's port, every datagram checked against the screen library's frame.
#include "Fixture24.h"

#include <algorithm>

#include "testkit/ip24/SimTerminal24.h"

using namespace ravlin;
using namespace ravlin::runtime;
using testkit::ip24::SimTerminal24;
using namespace std::chrono_literals;

namespace {

class EndToEnd24 : public test::Fixture24 {
protected:
    void start(int terminals)
    {
        ASSERT_EQ(open(application(4, 5)), orfOpenOk);
        for (int i = 0; i < terminals; ++i) {
            auto t = std::make_unique<SimTerminal24>("127.0.0." + std::to_string(2 + i), static_cast<std::uint16_t>(port_),
                                                     static_cast<std::int16_t>(i));
            ASSERT_TRUE(t->open().ok());
            t->setFrameCheck([this](const tMessage& m) { return host_->check(m); });
            terms_.push_back(std::move(t));
        }
        host_ = std::make_unique<testkit::ScriptedHost>(*control_, reference_, testkit::ScriptedHost::Layout{25, 25, 4});
    }
    bool waitAll(std::size_t acks, std::size_t answers)
    {
        return loop_.processEventsUntil([&] {
            bool done = true;
            for (auto& t : terms_) {
                t->poll();
                done = done && t->acks() >= acks && t->answers() >= answers;
            }
            return done;
        }, 5000ms);
    }
    bool queuesEmpty(const Ravlin24RF& c) const { return c.FifoOut().iNbMessage() == 0 && c.FifoIn().iNbMessage() == 0; }
    // Ten connections one after the other, each answered before the next.
    void serveTenConnections(SimTerminal24& t)
    {
        for (std::size_t i = 1; i <= 10; ++i) {
            t.connect();
            ASSERT_TRUE(waitAll(t.acks() + 1, t.answers() + 1)) << "connection " << i;
        }
    }
    void checkNoFaults()
    {
        for (auto& t : terms_)
            for (const auto& f : t->faults())
                ADD_FAILURE() << f;
    }

    std::vector<std::unique_ptr<SimTerminal24>> terms_;
    std::unique_ptr<testkit::ScriptedHost> host_;
};

TEST_F(EndToEnd24, TerminalsConnectPressKeysSendInputsRepeatAndDisconnect)
{
    start(3);
    for (auto& t : terms_)
        t->connect();
    ASSERT_TRUE(waitAll(1, 1));
    for (auto& t : terms_)
        EXPECT_EQ(t->screen(), 2);

    // ENT on screen 1 leads to screen 2: the control answers, the host sees nothing.
    for (auto& t : terms_) {
        t->setScreen(1);
        t->pressKey("ENT");
        host_->expect(t->address(), t->synchro(), frame(2));
    }
    ASSERT_TRUE(waitAll(2, 2));
    for (auto& t : terms_)
        EXPECT_EQ(host_->transitions(t->address()), 1);

    // UP has no target: the host answers with screen 3.
    for (auto& t : terms_) {
        t->setScreen(1);
        t->pressKey("UP");
    }
    ASSERT_TRUE(waitAll(3, 3));
    for (auto& t : terms_) {
        EXPECT_EQ(host_->transitions(t->address()), 2);
        EXPECT_EQ(t->screen(), 3);
    }

    // An input, answered with free text; then its repeat gets the same answer, the host nothing.
    for (auto& t : terms_)
        t->input(2, "12345");
    ASSERT_TRUE(waitAll(4, 4));
    for (auto& t : terms_)
        t->repeat();
    ASSERT_TRUE(waitAll(5, 5));
    for (auto& t : terms_) {
        EXPECT_EQ(host_->transitions(t->address()), 3);
        const auto& r = t->received();
        ASSERT_GE(r.size(), 4u);
        EXPECT_EQ(r[r.size() - 1].msg, r[r.size() - 3].msg);
    }

    // SendScreen keeps an answer that the next repeat fetches. It takes the lines the control
    // holds (the first one those of the last free-text answer too) and empties them.
    std::vector<std::string> held{"GOT", "12345"};
    for (auto& t : terms_) {
        control_->SetLine(3, "LATER");
        held.resize(3);
        held[2] = "LATER";
        EXPECT_EQ(control_->SendScreen(t->address(), 4), sdscrOK);
        host_->expect(t->address(), t->synchro(), frame(4, held));
        held = {};
        t->repeat();
    }
    ASSERT_TRUE(waitAll(6, 6));
    for (auto& t : terms_)
        EXPECT_EQ(t->screen(), 4);

    // Disconnection: an acknowledgement only, and the terminal leaves the table.
    for (auto& t : terms_)
        t->disconnect();
    ASSERT_TRUE(waitAll(7, 6));
    ASSERT_TRUE(loop_.processEventsUntil([&] { return control_->Terminals().size() == 0; }, 5000ms));
    loop_.processEventsUntil([] { return false; }, 20ms);
    for (auto& t : terms_) {
        t->poll();
        EXPECT_EQ(t->answers(), 6u);
        EXPECT_EQ(host_->transitions(t->address()), 4);
        EXPECT_EQ(control_->GetIP(t->address()), "");
    }
    checkNoFaults();
}

TEST_F(EndToEnd24, AcknowledgementsLeaveBeforeAnswersOneATick)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    const auto& r = t.received();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].msg.sContent, "<ACK>");
    EXPECT_NE(r[1].msg.sContent, "<ACK>");
    // Garbage from the terminal is dropped without an acknowledgement; the control goes on.
    t.sendRaw(std::string(2000, '\xff'));
    t.sendRaw("0101E5000000");
    t.input(3, "after");
    ASSERT_TRUE(waitAll(2, 2));
    EXPECT_EQ(t.received().size(), 4u);
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.2]: datagram of 2000 bytes"));
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.2]: malformed message, synchro out of range"));
    checkNoFaults();
}

TEST_F(EndToEnd24, NumbersTheirFieldCannotHoldAndShortDatagramsGetNoAnswer)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    // Address, synchro or screen beyond its field (written back, each would shift the fields
    // after it), then datagrams shorter than the fixed fields.
    const char* bodies[] = {"-11001E070000", "000-01ABC0010", "0001E3ABC0010", "000001ABC-120",
                            "000001ABC1E30", "", "0", "00000100000"};
    for (const char* body : bodies)
        t.sendRaw(body);
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    loop_.processEventsUntil([] { return false; }, 20ms);
    t.poll();
    EXPECT_EQ(t.received().size(), 2u);  // the connection's acknowledgement and answer
    EXPECT_EQ(host_->events, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(control_->Terminals().size(), 1u);
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.2]: malformed message, terminal address out of range - "));
    checkNoFaults();
}

// A terminal that comes back from a new IP address (a new lease, a restart without its
// disconnection) is served at once; its old entry waits for the host or the table's bound.
TEST_F(EndToEnd24, ATerminalBackFromANewAddressIsServedAtOnce)
{
    start(1);
    SimTerminal24& before = *terms_[0];
    before.connect();
    ASSERT_TRUE(waitAll(1, 1));
    before.close();
    auto after = std::make_unique<SimTerminal24>("127.0.0.3", static_cast<std::uint16_t>(port_), before.address());
    ASSERT_TRUE(after->open().ok());
    after->setFrameCheck([this](const tMessage& m) { return host_->check(m); });
    terms_[0] = std::move(after);
    SimTerminal24& t = *terms_[0];
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    t.input(2, "again");
    ASSERT_TRUE(waitAll(2, 2));
    EXPECT_EQ(host_->events, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 2}}));
    checkNoFaults();
}

// Two senders of one terminal address, as two sites numbering their terminals alike: each gets
// its own answers, and neither can release the other or take its answers.
TEST_F(EndToEnd24, TwoSendersOfOneAddressAreServedApart)
{
    start(1);
    auto other = std::make_unique<SimTerminal24>("127.0.0.9", static_cast<std::uint16_t>(port_), terms_[0]->address());
    ASSERT_TRUE(other->open().ok());
    other->setFrameCheck([this](const tMessage& m) { return host_->check(m); });
    terms_.push_back(std::move(other));
    SimTerminal24& a = *terms_[0];
    SimTerminal24& b = *terms_[1];
    const auto lastAnswer = [](const SimTerminal24& t) {
        for (auto it = t.received().rbegin(); it != t.received().rend(); ++it)
            if (it->msg.sContent != "<ACK>")
                return it->msg.sContent;
        return std::string();
    };
    // Until t has received that many acknowledgements and answers.
    const auto served = [this](SimTerminal24& t, std::size_t acks, std::size_t answers) {
        return loop_.processEventsUntil([&] {
            t.poll();
            return t.acks() == acks && t.answers() == answers;
        }, 5000ms);
    };
    a.connect();
    ASSERT_TRUE(served(a, 1, 1));
    b.connect();
    ASSERT_TRUE(waitAll(1, 1));
    a.input(2, "ALPHA");
    b.input(2, "BRAVO");
    ASSERT_TRUE(waitAll(2, 2));
    EXPECT_NE(lastAnswer(a).find("ALPHA"), std::string::npos);
    EXPECT_EQ(lastAnswer(a).find("BRAVO"), std::string::npos);
    EXPECT_NE(lastAnswer(b).find("BRAVO"), std::string::npos);
    EXPECT_EQ(lastAnswer(b).find("ALPHA"), std::string::npos);

    // The host's later answer goes to the sender heard first; the other's repeat gets its own.
    EXPECT_EQ(control_->GetIP(a.address()), a.ip());
    control_->SetLine(1, "LATER");
    control_->SetLine(2, "");
    EXPECT_EQ(control_->SendScreen(a.address(), 4), sdscrOK);
    host_->expect(a.address(), a.synchro(), frame(4, {"LATER"}));
    const std::string bravo = lastAnswer(b);
    b.repeat();
    a.repeat();
    ASSERT_TRUE(waitAll(3, 3));
    EXPECT_EQ(a.screen(), 4);
    EXPECT_EQ(lastAnswer(b), bravo);

    // One leaving releases itself only; the one that stays is still served and found, also once
    // the other is back. Then the other way round.
    const std::pair<SimTerminal24*, SimTerminal24*> rounds[] = {{&b, &a}, {&a, &b}};
    for (const auto& [leaving, staying] : rounds) {
        SCOPED_TRACE(leaving->ip() + " leaves");
        leaving->disconnect();
        ASSERT_TRUE(served(*leaving, leaving->acks() + 1, leaving->answers()));
        ASSERT_TRUE(loop_.processEventsUntil([&] { return control_->Terminals().size() == 1; }, 5000ms));
        EXPECT_EQ(control_->GetIP(staying->address()), staying->ip());
        leaving->connect();
        ASSERT_TRUE(served(*leaving, leaving->acks() + 1, leaving->answers() + 1));
        staying->input(2, "STILL");
        ASSERT_TRUE(served(*staying, staying->acks() + 1, staying->answers() + 1));
        EXPECT_NE(lastAnswer(*staying).find("STILL"), std::string::npos);
        EXPECT_EQ(control_->GetIP(staying->address()), staying->ip());
    }
    EXPECT_EQ(host_->events.size(), 10u);
    checkNoFaults();
}

// A datagram from the control's own address (any port: answers go to the control's port) would
// make the control answer itself for good.
TEST_F(EndToEnd24, ADatagramFromTheControlsOwnAddressIsRefused)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    platform::UdpEndpoint forger;
    ASSERT_TRUE(forger.open("127.0.0.1", 0).ok());
    ASSERT_TRUE(forger.sendTo("127.0.0.1", static_cast<std::uint16_t>(port_), "420001ABC0000").ok());
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    EXPECT_TRUE(loop_.processEventsUntil([&] { return queuesEmpty(*control_); }, 5000ms))
        << control_->FifoOut().iNbMessage() << " datagrams still to send";
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.1]: an address of the control itself - "));
    serveTenConnections(t);
    EXPECT_EQ(host_->transitions(42), 0);
    EXPECT_EQ(control_->GetIP(42), "");
    checkNoFaults();
}

// A terminal that restarts and numbers its messages from where it began again: a message on the
// synchro number of its last one is a repeat, whatever it holds, acknowledged and answered with
// the stored answer each time.
TEST_F(EndToEnd24, ATerminalThatReusesItsSynchroNumberGetsTheStoredAnswerAgain)
{
    start(0);
    platform::UdpEndpoint terminal;
    ASSERT_TRUE(terminal.open("127.0.0.2", static_cast<std::uint16_t>(port_)).ok());
    std::vector<std::string> received;
    const auto receivedCount = [&](std::size_t n) {
        return loop_.processEventsUntil([&] {
            platform::Datagram d;
            while (terminal.receive(d).ok())
                received.push_back(d.data);
            return received.size() >= n;
        }, 5000ms);
    };
    ASSERT_TRUE(terminal.sendTo("127.0.0.1", static_cast<std::uint16_t>(port_), "051007E070022SCAN-A").ok());
    ASSERT_TRUE(receivedCount(2));
    ASSERT_EQ(received[0], "051007000002<ACK>");
    ASSERT_EQ(received[1].rfind("050007E07000", 0), 0u) << received[1];
    EXPECT_EQ(host_->check(ParseIpMessage("127.0.0.1|" + received[1])), "");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(terminal.sendTo("127.0.0.1", static_cast<std::uint16_t>(port_), "051007X1Y0000").ok());
        ASSERT_TRUE(receivedCount(2 + 2 * i)) << "repeat " << i;
        EXPECT_EQ(received[2 * i], "051007000000<ACK>");
        EXPECT_EQ(received[2 * i + 1], received[1]);
    }
    EXPECT_EQ(host_->events, (std::vector<std::pair<int, int>>{{5, 2}}));
    EXPECT_EQ(control_->Terminals().size(), 1u);
}

// A host that logs the trace gets every line of the traffic served, however many exchanges a
// second brings: thirty exchanges within one second of the trace's clock.
TEST_F(EndToEnd24, EveryExchangeOfABusySecondIsTraced)
{
    const auto second = std::chrono::system_clock::now();
    control_->setTraceClock([second] { return second; });
    start(1);
    SimTerminal24& t = *terms_[0];
    constexpr std::size_t kExchanges = 30;
    for (std::size_t i = 1; i <= kExchanges; ++i) {
        t.input(2, "N" + std::to_string(i));
        ASSERT_TRUE(waitAll(i, i)) << "exchange " << i;
    }
    const auto count = [this](const std::string& start) {
        return static_cast<std::size_t>(std::count_if(trace_.begin(), trace_.end(),
                                                       [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    };
    EXPECT_EQ(count("[IN]127.0.0.2|"), kExchanges);
    EXPECT_EQ(count("[OUT]127.0.0.2|"), 2 * kExchanges);
    EXPECT_EQ(count("[SEND MSG ACK]: To IP[127.0.0.2] - "), kExchanges);
    EXPECT_EQ(count("[SEND MSG]: To IP[127.0.0.2]"), kExchanges);
    EXPECT_EQ(count("[NEW EVENT] from terminal #0"), kExchanges);
    EXPECT_EQ(count("[TRACE]"), 0u);
    checkNoFaults();
}

// Two controls on one port at two addresses, one datagram forged from the other's endpoint: each
// takes the other's answer for a terminal message (the first as a repeat of the forged one), and
// each acknowledges what it is sent. Once a control's answer is acknowledged, the other's next
// answer, a repeat, gets only its acknowledgement: the first control sends the other at most 3
// datagrams, the other sends it at most 2, and then both leave each other alone.
TEST_F(EndToEnd24, TwoControlsOnOnePortDoNotKeepEachOtherBusy)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    {
        platform::UdpEndpoint forger;
        ASSERT_TRUE(forger.open("127.0.0.9", static_cast<std::uint16_t>(port_)).ok());
        ASSERT_TRUE(forger.sendTo("127.0.0.1", static_cast<std::uint16_t>(port_), "420001ABC0000").ok());
    }
    Ravlin24RF other(loop_);
    NetworkSettings net;
    net.bindAddress = "127.0.0.9";
    other.setNetworkSettings(net);
    std::vector<std::string> otherTrace;
    other.setTraceListener([&](const std::string& l) { otherTrace.push_back(l); });
    std::int32_t port = port_;
    ASSERT_EQ(other.OpenRF((dir_ / "app.ecr").string(), port), orfOpenOk);
    const auto count = [](const std::vector<std::string>& lines, const std::string& start) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    // The last step: the other control takes the acknowledgement of its answer.
    ASSERT_TRUE(loop_.processEventsUntil([&] {
        return count(trace_, "[DROP] IP[127.0.0.9]: repeat of a message whose answer it acknowledged") == 1 &&
               count(otherTrace, "[DROP] IP[127.0.0.1]: an acknowledgement, not a terminal message - ") == 2 &&
               queuesEmpty(*control_) && queuesEmpty(other);
    }, 5000ms)) << count(trace_, "[OUT]127.0.0.9|") << " datagrams to the other control and "
                << count(otherTrace, "[OUT]127.0.0.1|") << " back so far";
    // A terminal served meanwhile: the two controls exchange nothing more.
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    serveTenConnections(t);
    EXPECT_TRUE(loop_.processEventsUntil([&] { return queuesEmpty(*control_) && queuesEmpty(other); }, 5000ms));
    EXPECT_EQ(count(trace_, "[OUT]127.0.0.9|"), 3);
    EXPECT_EQ(count(otherTrace, "[OUT]127.0.0.1|"), 2);
    EXPECT_EQ(count(otherTrace, "[IN]127.0.0.1|"), 1);
    EXPECT_EQ(count(trace_, "[IN]127.0.0.9|"), 2);
    checkNoFaults();
}

TEST_F(EndToEnd24, CloseRFStopsServingAndTheNextOpenServesAgain)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    t.connect();
    ASSERT_TRUE(waitAll(1, 1));
    control_->CloseRF();
    t.input(2, "lost");
    loop_.processEventsUntil([] { return false; }, 30ms);
    EXPECT_EQ(t.poll(), 0);
    std::int32_t again = port_;
    ASSERT_EQ(control_->OpenRF((dir_ / "app.ecr").string(), again), orfOpenOk);
    t.input(2, "back");
    ASSERT_TRUE(waitAll(2, 2));
    checkNoFaults();
}

// A host that restarts the control from its Transition handler: the answer it was shaping goes
// with the closed session, so the terminal gets nothing it did not ask the new session for.
TEST_F(EndToEnd24, CloseAndOpenInsideATransitionSendsNothingOfTheClosedSession)
{
    start(1);
    SimTerminal24& t = *terms_[0];
    const std::string app = (dir_ / "app.ecr").string();
    testkit::RestartingHost host(*control_, [&] {
        control_->CloseRF();
        std::int32_t again = port_;
        return control_->OpenRF(app, again);
    });
    t.connect();
    ASSERT_TRUE(loop_.processEventsUntil([&] { return host.transitions == 1; }, 5000ms));
    EXPECT_EQ(host.reopened, orfOpenOk);
    loop_.processEventsUntil([] { return false; }, 300ms);
    t.poll();
    EXPECT_EQ(t.answers(), 0u);
    t.repeat();
    ASSERT_TRUE(loop_.processEventsUntil([&] {
        t.poll();
        return t.answers() == 1;
    }, 5000ms));
    EXPECT_EQ(host.transitions, 2);
    for (const auto& r : t.received())
        EXPECT_EQ(r.msg.sContent.find("CLOSED"), std::string::npos) << r.msg.sContent;
}

}  // namespace
