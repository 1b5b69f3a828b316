/*
 * Simulates one 2.4 GHz terminal over UDP. send builds each message and keeps its synchro number,
 * echo code and screen in sent_, shifting the older one to previous_. poll parses each datagram
 * and uses repliedTo to tie the reply to sent_ or previous_. It counts the reply against that
 * message and records a fault whenever a check fails. Only timely answers move screen_, which the
 * next send then carries.
 */
#include "testkit/ip24/SimTerminal24.h"

#include <utility>

#include "runtime/common/MessageCodec.h"

namespace ravlin::testkit::ip24 {

SimTerminal24::SimTerminal24(std::string ip, std::uint16_t controlPort, std::int16_t address, std::string controlIP)
    : ip_(std::move(ip)), controlIP_(std::move(controlIP)), controlPort_(controlPort), address_(address)
{
}

platform::NetResult SimTerminal24::open()
{
    return socket_.open(ip_, controlPort_);
}

std::string SimTerminal24::send(int mode, std::string_view data)
{
    // Cycles 1 to 999: from 0 the result is 1, and from 999 it is 999 % 999 + 1 = 1.
    synchro_ = static_cast<std::int16_t>(synchro_ % 999 + 1);
    runtime::tMessage m;
    m.iTermAddress = address_;
    m.iFlag = 0;
    m.iSynchro = synchro_;
    // Synchro 123 gives "E3Z".
    m.sEchoCode = "E" + std::to_string(synchro_ % 10) + "Z";
    m.iScreen = screen_;
    m.sContent = std::to_string(mode) + std::string(data);
    // The new message starts with one copy and no replies. The old one stays matchable for its
    // late replies.
    previous_ = std::exchange(sent_, Sent{synchro_, m.sEchoCode, screen_, 1, 0, 0});
    last_ = runtime::BuildMessageBody(m);
    sendRaw(last_);
    return last_;
}

std::string SimTerminal24::repeat()
{
    // Each copy allows one more acknowledgement and one more answer for this message once it
    // becomes previous_.
    ++sent_.copies;
    sendRaw(last_);
    return last_;
}

SimTerminal24::Sent* SimTerminal24::repliedTo(const runtime::tMessage& m, bool ack)
{
    if (m.iSynchro == sent_.synchro)
        return &sent_;
    Sent& p = previous_;
    // copies is 0 until a second message is sent. With 2 copies and 2 acks already counted, a
    // third ack returns null.
    if (p.copies == 0 || m.iSynchro != p.synchro || (ack ? p.acks : p.answers) >= p.copies)
        return nullptr;
    return &p;
}

void SimTerminal24::sendRaw(std::string_view bytes)
{
    lastSent_ = Clock::now();
    const auto r = socket_.sendTo(controlIP_, controlPort_, bytes);
    if (!r.ok())
        faults_.push_back(ip_ + ": " + r.what);
}

int SimTerminal24::poll()
{
    int n = 0;
    platform::Datagram d;
    while (socket_.receive(d).ok()) {
        ++n;
        const auto at = Clock::now();
        // ParseIpMessage takes the sender address and the body joined by "|".
        runtime::tMessage m = runtime::ParseIpMessage(d.senderIP + "|" + d.data);
        const std::string where = ip_ + " synchro " + std::to_string(synchro_) + ": ";
        if (d.senderIP != controlIP_)
            faults_.push_back(where + "datagram from " + d.senderIP);
        if (m.iTermAddress != address_)
            faults_.push_back(where + "address " + std::to_string(m.iTermAddress));
        const bool ack = m.sContent == "<ACK>";
        Sent* const sent = repliedTo(m, ack);
        // A reply that matches no message also counts as late.
        const bool late = sent != &sent_;
        if (sent)
            ++(ack ? sent->acks : sent->answers);
        if (ack) {
            ++acks_;
            if (!sent || m.iFlag != 1 || m.sEchoCode != "000" || m.iScreen != sent->screen)
                faults_.push_back(where + "acknowledgement " + d.data);
        } else {
            ++answers_;
            // Answers echo the message's synchro number and echo code; one the host made up
            // outside an event (SendScreen) carries "000" but still the synchro number.
            if (!sent)
                faults_.push_back(where + "answer for synchro " + std::to_string(m.iSynchro));
            else if (m.sEchoCode != sent->echo && m.sEchoCode != "000")
                faults_.push_back(where + "answer with echo code " + m.sEchoCode);
            if (check_) {
                if (const std::string fault = check_(m); !fault.empty())
                    faults_.push_back(where + fault);
            }
            // Late replies and replies with a non-zero flag leave the shown screen as it is.
            if (m.iFlag == 0 && !late)
                screen_ = m.iScreen;
        }
        // Every datagram is kept, even one that raised faults.
        received_.push_back({std::move(m), at, late});
    }
    return n;
}

std::vector<SimTerminal24::Received> SimTerminal24::take()
{
    return std::exchange(received_, {});
}

}  // namespace ravlin::testkit::ip24
