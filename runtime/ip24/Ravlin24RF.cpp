/*
 * Runs the 2.4 GHz control over UDP. OpenRF loads the screen file, reads the network settings and
 * opens the socket. Each datagram passes sender, size and queue checks, is acknowledged through
 * the send queue and is handed to ControlCore. A timer runs only while either queue holds items:
 * it reads the socket itself, processes one message and sends a few datagrams, each to a different
 * terminal. Answers go to the sender's IP on the control's own port.
 */
#include "runtime/ip24/Ravlin24RF.h"

#include <algorithm>
#include <utility>

#include "platform/net/UdpWatcher.h"
#include "platform/settings/Settings.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::runtime {
namespace {

using text::dec;

const ControlCore::Profile kProfile{25, 25, true, false, "Scrn not defined"};

// One trace text per step of opening the screen file, in the field order of ScreenFileTexts that
// the tests also fill.
const ScreenFileTexts kTexts{
    "Launching Ravlin 2.4Ghz... - ",
    "Opening File: ", ". - ",
    "[ERROR] opening file !!! - ",
    "Checking ecr file. - ",
    "[ERROR] File type error !!! - ",
    "File OK. - ",
    "[ERROR] File version error !!! - ",
    "File version OK. - ",
    "Loading screens. - ",
    "[ERROR] Screen loading error !!! - ",
    "Loading OK. - ",
    "Checking Terminal type... - ",
    "[ERROR] Terminal type error !!! - ",
};

// Datagrams read in one readiness notice; the rest wait for the next, so timers keep their turn.
constexpr int kReadBatch = 64;
// Items of the send queue one tick looks through for terminals not yet served in that tick.
constexpr std::size_t kSendScanDepth = 64;

}  // namespace

Ravlin24RF::Ravlin24RF(platform::EventLoop& loop, const platform::Clock& clock)
    : ControlCore(kProfile), loop_(loop), clock_(clock)
{
}

Ravlin24RF::~Ravlin24RF()
{
    // The tick is stopped before the socket closes, so no timer callback reads a closed endpoint.
    stopTimers();
    CloseSocket();
}

std::string Ravlin24RF::GetIP(std::int16_t iTermAddress) const
{
    // The address leads to the first sender heard with it; an unknown address gives an empty text.
    const auto i = terminals_.findByAddress(iTermAddress);
    return i ? terminals_[*i].MsgIn.sIP : std::string();
}

iConstOpenRF Ravlin24RF::OpenRF(const std::string& sCheminFichierECR, std::int32_t& lLocalPort)
{
    // A refused second opening leaves the running session as it is.
    if (running_) {
        trace_.step("[ERROR] Ravlin already opened - ");
        return orfIsRunning;
    }
    // The steps run in a fixed order: screens, then settings and the terminal bound, then the
    // socket. A failure returns at once, and lLocalPort keeps its value.
    resetForOpen();
    udpPort_ = lLocalPort;
    const iConstOpenRF screens = openScreens(sCheminFichierECR, kTexts, 4, 6);
    if (screens != orfOpenOk)
        return screens;
    // Settings injected through network_ take precedence over the per-user store.
    active_ = network_ ? *network_ : NetworkSettings::read(platform::Settings::forUser());
    terminals_.setBound(active_.maxTerminals);
    if (!OpenSocket(udpPort_)) {
        trace_.step("[ERROR] Ravlin 2.4ghz !!! - ");
        return orfSocketError;
    }
    // The caller gets back the port the socket reports, which can differ from the one asked for.
    lLocalPort = udpPort_;
    trace_.step("Ravlin 2.4Ghz - OK - ");
    running_ = true;
    status_ = rfOpened;
    pace();
    return orfOpenOk;
}

void Ravlin24RF::CloseRF()
{
    // Drops counted but not yet traced are reported before the closing lines.
    trace_.flush();
    trace_.step("Closing Ravlin 2.4Ghz... - ");
    status_ = rfClosed;
    trace_.step("Closing socket... - ");
    CloseSocket();
    stopTimers();
    trace_.step("Cleaning buffer. - ");
    // Once the socket and tick are gone, emptying the queues cannot race a send. running_ false
    // then keeps pace from starting a new tick.
    drainQueues();
    trace_.step("Closing Ravlin 2.4Ghz -OK- ");
    running_ = false;
    status_ = rfClosed;
}

bool Ravlin24RF::OpenSocket(std::int32_t& port)
{
    CloseSocket();
    platform::NetResult r;
    // Only 0 to 65535 can be a UDP port; any other value fails as a bind error, with no socket
    // opened.
    if (port < 0 || port > 65535)
        r = platform::NetResult::failure(platform::NetResult::Code::BindError, "port " + dec(port) + " out of range");
    else
        r = MaSocket.open(active_.bindAddress, static_cast<std::uint16_t>(port));
    if (r.ok()) {
        // Without a started watcher no datagram would ever be read, so the socket is closed again
        // and the open fails.
        watcher_ = std::make_unique<platform::UdpWatcher>(MaSocket.fd(), loop_, [this] { readDatagrams(); });
        if (!watcher_->started()) {
            CloseSocket();
            r = platform::NetResult::failure(platform::NetResult::Code::SocketError, "no watcher thread");
        }
    }
    if (!r.ok()) {
        trace_.step("[ERROR] socket: " + r.what + " - ");
        return false;
    }
    port = MaSocket.localPort();
    // Own addresses are taken from the bound IP, so datagrams from the control itself can be
    // dropped later.
    ownAddresses_.bind(MaSocket.localIP());
    trace_.step("Socket OK. - ");
    trace_.step("Host @IP: " + MaSocket.localIP() + " - ");
    trace_.step("     @Port #" + dec(port) + " - ");
    return true;
}

void Ravlin24RF::CloseSocket()
{
    watcher_.reset();
    MaSocket.close();
}

void Ravlin24RF::readDatagrams()
{
    platform::Datagram d;
    // Stops after kReadBatch datagrams, on the first failed receive, or as soon as a handler has
    // closed the socket.
    for (int i = 0; i < kReadBatch && MaSocket.isOpen(); ++i) {
        if (!MaSocket.receive(d).ok())
            return;
        MaSocket_DataArrival(d);
    }
}

void Ravlin24RF::MaSocket_DataArrival(const platform::Datagram& datagram)
{
    const std::string& sender = datagram.senderIP;
    // The cheap checks run before any parsing: allowed sender, own address, size, then queue room
    // measured on the fuller queue.
    if (!active_.allows(sender)) {
        trace_.step("[DROP] IP[" + sender + "]: sender not allowed - ");
        return;
    }
    if (ownAddresses_.includes(sender)) {
        trace_.step("[DROP] IP[" + sender + "]: an address of the control itself - ");
        return;
    }
    if (datagram.data.size() > active_.maxDatagram) {
        trace_.step("[DROP] IP[" + sender + "]: datagram of " + std::to_string(datagram.data.size()) +
                    " bytes over the limit of " + std::to_string(active_.maxDatagram) + " - ");
        return;
    }
    if (static_cast<std::size_t>(std::max(fifoOut_.iNbMessage(), fifoIn_.iNbMessage())) >= active_.maxQueue) {
        trace_.step("[DROP] IP[" + sender + "]: queues full, " + std::to_string(active_.maxQueue) + " items - ");
        return;
    }
    const std::string item = sender + "|" + datagram.data;
    tMessage msg = ParseIpMessage(item);
    // Terminals never acknowledge; acknowledging an acknowledgement lets two controls keep each
    // other busy for good. An acknowledgement of the answer a sender has tells that it holds it.
    if (IsAcknowledgement(msg)) {
        terminals_.acknowledge(msg);
        trace_.step("[DROP] IP[" + sender + "]: an acknowledgement, not a terminal message - ");
        return;
    }
    const std::string fault = arrivalFault(datagram.data);
    if (!fault.empty()) {
        trace_.step("[DROP] IP[" + sender + "]: " + fault + " - ");
        return;
    }
    if (trace_.enabled())
        trace_.raw("[IN]" + item + "[IN]");
    // The acknowledgement copies address, synchro and screen with flag 1 and echo "000". It is
    // queued before receive can queue the answer, so the send scan, taking each terminal's oldest
    // item, sends it first.
    msg.iFlag = 0;
    tMessage ack;
    ack.sIP = msg.sIP;
    ack.iTermAddress = msg.iTermAddress;
    ack.iSynchro = msg.iSynchro;
    ack.iScreen = msg.iScreen;
    ack.iFlag = 1;
    ack.sEchoCode = "000";
    ack.sContent = kAckContent;
    fifoOut_.PutMessage(IpItem(ack));
    receive(std::move(msg));
    pace();
}

void Ravlin24RF::pace()
{
    // A tick runs only while the control is open and some queue holds work; otherwise a running
    // tick is stopped.
    const bool work = running_ && (fifoOut_.iNbMessage() > 0 || fifoIn_.iNbMessage() > 0);
    if (work && !tick_) {
        // Credit starts from zero at the tick's start, so idle time before it is never owed.
        sendCredit_ = 0;
        lastSendTick_ = clock_.now();
        // While the tick runs it reads the endpoint itself: a datagram then costs no wakeup of
        // its own, on either thread.
        if (watcher_)
            watcher_->setPaused(true);
        tick_ = loop_.startTimer(platform::EventLoop::Millis(kTimerIntervalMs), [this] {
            // The session is noted before processing, since the host's event may close or reopen
            // the control.
            const auto open = session();
            readDatagrams();
            TimerControleTraitement_Timer();
            // A host that closed the control during its event ended this tick with the session.
            if (session() != open)
                return;
            TimerControleEnvoi_Timer();
            // Called again after each tick, so the timer stops itself once both queues are empty.
            pace();
        });
    } else if (!work && tick_) {
        stopTimers();
    }
}

void Ravlin24RF::stopTimers()
{
    // tick_ is emptied before stopTimer is called, and the watcher is unpaused so readiness
    // notices resume.
    if (tick_)
        loop_.stopTimer(*std::exchange(tick_, std::nullopt));
    if (watcher_)
        watcher_->setPaused(false);
}

void Ravlin24RF::TimerControleEnvoi_Timer()
{
    const auto now = clock_.now();
    // Credit grows by elapsed intervals: a tick 2.5 intervals after the last adds 2.5. With one
    // item queued the cap then leaves 1, and the fraction left after sending carries into the next
    // tick.
    sendCredit_ += std::chrono::duration<double, std::milli>(now - lastSendTick_).count() / kTimerIntervalMs;
    lastSendTick_ = now;
    // Ticks missed while the process waited are owed, but a datagram queued later never leaves
    // early on credit saved while the queue was short.
    sendCredit_ = std::min({sendCredit_, kMaxSendCredit, static_cast<double>(fifoOut_.iNbMessage())});
    // A few datagrams a tick, each to another terminal and each the oldest for its terminal, so
    // that no terminal gets two at once and an acknowledgement leaves before its answer.
    std::vector<std::string> served;
    std::size_t k = 0;
    // The loop ends when credit drops below 1, kMaxSendsPerTick terminals are served,
    // kSendScanDepth items are skipped, or the queue runs out.
    while (sendCredit_ >= 1 && served.size() < static_cast<std::size_t>(kMaxSendsPerTick) && k < kSendScanDepth &&
           k < static_cast<std::size_t>(fifoOut_.iNbMessage())) {
        // The sender's IP is the text before the first '|'.
        const std::string& item = fifoOut_.oldest(k);
        std::string ip = item.substr(0, item.find('|'));
        if (std::find(served.begin(), served.end(), ip) != served.end()) {
            ++k;
            continue;
        }
        // Taking item k moves the next one into place k, so k grows only on a skip.
        send(fifoOut_.takeOldest(k));
        sendCredit_ -= 1;
        served.push_back(std::move(ip));
    }
}

void Ravlin24RF::send(const std::string& item)
{
    // The queued item is parsed back into a message so that its body can be rebuilt for the wire.
    const tMessage msg = ParseIpMessage(item);
    if (trace_.enabled()) {
        trace_.raw("[OUT]" + item + "[OUT]");
        if (msg.iFlag == 1)
            trace_.step("[SEND MSG ACK]: To IP[" + msg.sIP + "] - ");
        else
            trace_.step("[SEND MSG]: To IP[" + msg.sIP + "]: No Ecran: " + dec(msg.iScreen) +
                        " No Synchro: " + dec(msg.iSynchro) + " - " + msg.sContent + " - ");
    }
    if (udpPort_ < 0 || udpPort_ > 65535)
        return;
    // The body goes to the terminal's IP on the control's own port; a failed send is only traced
    // and the item is not queued again.
    const auto r = MaSocket.sendTo(msg.sIP, static_cast<std::uint16_t>(udpPort_), BuildMessageBody(msg));
    if (!r.ok())
        trace_.step("[ERROR] send: " + r.what + " - ");
}

void Ravlin24RF::TimerControleTraitement_Timer()
{
    // Each tick handles at most one message.
    ProcessNextMessage();
}

iSdScrStatus Ravlin24RF::SendScreen(std::int16_t iTerAdress, std::int16_t iNextScreen)
{
    // A closed control answers sdscrRavlinClosed; a terminal without an entry answers
    // sdscrTermNotConnected.
    if (status_ != rfOpened)
        return sdscrRavlinClosed;
    const auto i = sendScreenEntry(iTerAdress, iNextScreen);
    if (!i)
        return sdscrTermNotConnected;
    const tMessage answer = keepSendScreenAnswer(*i, iTerAdress, iNextScreen);
    if (trace_.enabled())
        trace_.raw("[SEND SCR] IP[" + answer.sIP + " TermID: " + dec(iTerAdress) + " iNextScreen: " +
                   dec(answer.iScreen) + " iSynchro: " + dec(answer.iSynchro) + " sData: " + answer.sContent +
                   " [SEND SCR]");
    return sdscrOK;
}

void Ravlin24RF::traceEvent(const tMessage& msg, const ModeData& md) const
{
    if (trace_.enabled())
        trace_.step("[NEW EVENT] from terminal #" + dec(msg.iTermAddress) + " - Screen #" + dec(msg.iScreen) +
                    " - Mode #" + dec(md.mode) + " - Data: " + md.data + " - Synchro #" + dec(msg.iSynchro) + " - ");
}

void Ravlin24RF::traceRepeat(const tMessage& msg, bool answeredAgain) const
{
    if (!trace_.enabled())
        return;
    if (answeredAgain)
        trace_.step("IP[" + msg.sIP + "]: Msg already have an answer. Send it again. ");
    else
        trace_.step("IP[" + msg.sIP + "]: Msg already in but no answer... ");
}

void Ravlin24RF::traceNew(const tMessage& msg, const ModeData& md, bool newTerminal) const
{
    if (!trace_.enabled())
        return;
    if (newTerminal)
        trace_.step("IP[" + msg.sIP + " - TermID: " + dec(msg.iTermAddress) + " [NEW TERM + NEW MSG]: iMode = " +
                    dec(md.mode) + " sData = " + md.data + " - ");
    else
        trace_.step("IP[" + msg.sIP + "] - TermID: " + dec(msg.iTermAddress) + " [NEW MSG]: iMode = " +
                    dec(md.mode) + " sData = " + md.data + " - ");
}

void Ravlin24RF::traceAnswerHeld(const tMessage& msg) const
{
    // Unlike the other event traces, the two drop traces are written whether or not tracing is
    // enabled.
    trace_.step("[DROP] IP[" + msg.sIP + "]: repeat of a message whose answer it acknowledged, not answered again - ");
}

void Ravlin24RF::traceEviction(const tTerminal& t) const
{
    // The line gives the table's bound so the log shows why the entry left.
    trace_.step("[DROP] IP[" + t.MsgIn.sIP + "]: idle terminal left the table, " +
                std::to_string(terminals_.bound()) + " terminals at most - ");
}

}  // namespace ravlin::runtime
