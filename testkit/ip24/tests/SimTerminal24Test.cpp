// The simulated 2.4 GHz terminal's checks of what a control sends, against a control played by
// the test on loopback, so each reply comes exactly when the case needs it.
#include <gtest/gtest.h>

#include <poll.h>

#include "runtime/common/MessageCodec.h"
#include "testkit/ip24/SimTerminal24.h"

using namespace ravlin;
using ravlin::testkit::ip24::SimTerminal24;

namespace {

bool lisible(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 5000) == 1;
}

struct Banc {
    platform::UdpEndpoint controle;
    std::unique_ptr<SimTerminal24> t;

    Banc()
    {
        EXPECT_TRUE(controle.open("127.0.0.1", 0).ok());
        t = std::make_unique<SimTerminal24>("127.0.0.2", controle.localPort(), 5);
        EXPECT_TRUE(t->open().ok());
    }
    // The next terminal message the control reads.
    runtime::tMessage recu()
    {
        platform::Datagram d;
        EXPECT_TRUE(lisible(controle.fd()));
        EXPECT_TRUE(controle.receive(d).ok());
        return runtime::ParseIpMessage(d.senderIP + "|" + d.data);
    }
    void envoie(runtime::tMessage m)
    {
        EXPECT_TRUE(controle.sendTo(t->ip(), controle.localPort(), runtime::BuildMessageBody(m)).ok());
    }
    void acquitte(runtime::tMessage m)
    {
        m.iFlag = 1;
        m.sEchoCode = "000";
        m.sContent = "<ACK>";
        envoie(m);
    }
    void repond(runtime::tMessage m, std::int16_t ecran)
    {
        m.iScreen = ecran;
        m.sContent = "screen " + std::to_string(ecran);
        envoie(m);
    }
    // Reads until the terminal holds n more datagrams.
    void lit(std::size_t n)
    {
        const std::size_t but = t->received().size() + n;
        while (t->received().size() < but && lisible(t->fd()))
            t->poll();
        EXPECT_EQ(t->received().size(), but);
    }
};

// A message the control answered, then the next one: the replies to copies of the first that
// went again come after the terminal moved on (here even after the next answer), and are checked
// as late ones.
struct CasTardif {
    const char* quoi;
    int copies;          // of the late-answered message
    int acquittements;   // late ones
    int reponses;
    bool ecartDeDeux;    // the late-answered message is two back, not the one before the last
    std::size_t fautes;
};

TEST(SimTerminal24, RepliesToARepeatAfterTheTerminalMovedOnAreLateNotFaults)
{
    const CasTardif cas[] = {
        {"a repeat acknowledged and answered again", 2, 1, 1, false, 0},
        {"a repeat heard before the answer: acknowledged only", 2, 1, 0, false, 0},
        {"two repeats", 3, 2, 2, false, 0},
        {"a message sent once", 1, 1, 1, false, 2},
        {"more answers than copies", 2, 1, 2, false, 1},
        {"a message two back", 2, 1, 1, true, 2},
    };
    for (const CasTardif& c : cas) {
        SCOPED_TRACE(c.quoi);
        Banc b;
        // One message, answered once whatever its copies.
        auto echange = [&](int mode, const std::string& donnees, int copies, std::int16_t ecran) {
            b.t->send(mode, donnees);
            for (int k = 1; k < copies; ++k)
                b.t->repeat();
            runtime::tMessage m;
            for (int k = 0; k < copies; ++k)
                m = b.recu();
            b.acquitte(m);
            b.repond(m, ecran);
            b.lit(2);
            return m;
        };
        runtime::tMessage tardif = echange(0, "", c.copies, 1);
        if (c.ecartDeDeux)
            echange(1, "4", 1, 8);
        b.t->send(1, "ENT");
        const runtime::tMessage dernier = b.recu();
        b.acquitte(dernier);
        b.repond(dernier, 0);
        for (int k = 0; k < c.acquittements; ++k)
            b.acquitte(tardif);
        for (int k = 0; k < c.reponses; ++k)
            b.repond(tardif, 1);
        b.lit(static_cast<std::size_t>(2 + c.acquittements + c.reponses));
        std::string fautes;
        for (const std::string& f : b.t->faults())
            fautes += f + "\n";
        EXPECT_EQ(b.t->faults().size(), c.fautes) << fautes;
        // The terminal shows the answer to what it sent last, and drops the late ones.
        EXPECT_EQ(b.t->screen(), 0);
        std::size_t tardives = 0;
        for (const auto& r : b.t->received())
            tardives += r.late ? 1 : 0;
        EXPECT_EQ(tardives, static_cast<std::size_t>(c.acquittements + c.reponses));
    }
}

}  // namespace
