/*
 * Implements the base-station control on top of ControlCore. OpenRF runs the shared .ecr checks,
 * applies the .kvt file to Korvanet1, then opens the radio network. running_ and status_ are set
 * only when all three succeed. Each data event from the link control reads one terminal's data and
 * queues it. It then advances both queues by one message: one incoming message goes to the host
 * and one answer is written back. The error and lost-frame events only trace and report.
 */
#include "runtime/basestation/RavlinKvtRF.h"

#include "platform/text/BasicNumbers.h"
#include "radio/kvt/Globale.h"
#include "radio/kvt/ControleKvtQdx.h"

namespace ravlin::runtime {
namespace {

using text::dec;

const ControlCore::Profile kProfile{8, 4, false, true, "Scrn Not Defined"};

// Progress and error texts that openScreens traces, in this order, while it checks the screen
// file.
const ScreenFileTexts kTexts{
    "Launching Ravlin 433Mhz... - ",
    "Open file: ", "... - ",
    "[ERROR] Error opening file !!! - ",
    "Checking ecr file. - ",
    "[ERROR] File type error !!! - ",
    "File type OK ... - ",
    "[ERROR] File version error !!! - ",
    "File version OK ... - ",
    "Loading screen ... - ",
    "[ERROR] Screen loading error !!! - ",
    "Loading OK ... - ",
    "Checking Terminal type... - ",
    "[ERROR] Terminal type error !!! - ",
};

// GetID returns this for both identifiers when no terminal has the address; the tests expect 9999.
constexpr std::int16_t kNoTerminal = 9999;

// A terminal's data as text: text in the text modes, the bytes themselves in byte mode.
std::string dataText(const platform::Variant& v)
{
    // Any other kind of variant yields an empty string.
    if (const auto* t = v.asText())
        return *t;
    if (const auto* b = v.asBytes())
        return std::string(b->begin(), b->end());
    return {};
}

}  // namespace

// These line settings are defaults only: a .kvt file applied later may replace them, as the COM2
// test shows. Advise registers this object for the link control's events.
RavlinKvtRF::RavlinKvtRF(platform::EventLoop& loop, linkcontrol::QDXCCTLOptions options)
    : ControlCore(kProfile), korvanet_(std::make_unique<linkcontrol::QDXCCTL>(loop, std::move(options)))
{
    // Korvanet1 as placed on the control's surface.
    korvanet_->setBaudRate("38400");
    korvanet_->setCommPort("COM1");
    korvanet_->setTimeOut(100);
    korvanet_->setSynchro(1);
    korvanet_->setTimer(500);
    korvanet_->Advise(this);
}

RavlinKvtRF::~RavlinKvtRF()
{
    // korvanet_ is declared first among the members, so it would otherwise be destroyed last.
    // Resetting it here destroys the advised link control before error_ and the other members go.
    korvanet_.reset();
}

tID RavlinKvtRF::GetID(std::int16_t& iTermAddress) const
{
    const auto i = terminals_.findByAddress(iTermAddress);
    if (!i)
        return {kNoTerminal, kNoTerminal};
    // The identity comes from the entry's last incoming message.
    return {terminals_[*i].MsgIn.iDevID, terminals_[*i].MsgIn.iSatID};
}

iConstOpenRF RavlinKvtRF::OpenRF(const std::string& sCheminFichierECR, const std::string& sCheminFichierKVT)
{
    // A refused second opening leaves the running session as it is.
    if (running_) {
        step("[ERROR] Ravlin already launched !!!");
        return orfIsRunning;
    }
    resetForOpen();
    const iConstOpenRF screens = openScreens(sCheminFichierECR, kTexts, 1, 3);
    if (screens != orfOpenOk)
        return screens;
    // A .kvt failure returns with running_ still false, so a later OpenRF may try again.
    if (!LoadKvtConfig(sCheminFichierKVT)) {
        step("[ERROR] Satelittes configuration error !!!");
        return orfKvtFileError;
    }
    step(" Satelittes configuration OK ...");
    if (!StartPolling()) {
        step("Ravlin 433 Mhz error!!!");
        return orfKorvanetError;
    }
    step("Ravlin 433Mhz - OK -");
    // running_ and status_ change only here, after polling has started.
    running_ = true;
    status_ = rfOpened;
    return orfOpenOk;
}

void RavlinKvtRF::CloseRF()
{
    step("Stopping Ravlin 433Mhz... ");
    // With status_ closed, SendScreen refuses during the shutdown steps below.
    status_ = rfClosed;
    step("Stopping socket... ");
    StopPolling();
    step("Cleaning buffers... ");
    // The queues are emptied only after the network has been closed.
    drainQueues();
    step("Stopping Ravlin 433Mhz -OK- ");
    running_ = false;
    status_ = rfClosed;
}

bool RavlinKvtRF::LoadKvtConfig(const std::string& path)
{
    kvt::PlageTerminaux plage;
    // The terminal range is taken even when reading fails.
    const bool ok = kvt::LitConfiguration(path, *korvanet_, &plage);
    firstDevice_ = plage.premier;
    lastDevice_ = plage.dernier;
    return ok;
}

bool RavlinKvtRF::StartPolling()
{
    // With no satellites the failure is only traced; OpenNetwork is still tried, and the test
    // shows it then fails and reports an error.
    if (korvanet_->Satellites()->Count() == 0)
        step("[ERROR] No satellites configured : Impossible to launch the pooling");
    // An ErrorEvent raised during OpenNetwork overwrites lastErrorID_. The open therefore also
    // fails when OpenNetwork returns true but reported an error.
    lastErrorID_ = 0;
    if (!korvanet_->OpenNetwork())
        lastErrorID_ = 1;
    const bool ok = lastErrorID_ == 0;
    step(ok ? "Launching the pooling" : "[ERROR] Error while launching the pooling");
    step("Korvanet " + GetStatusText());
    return ok;
}

void RavlinKvtRF::StopPolling()
{
    korvanet_->CloseNetwork();
    step("Korvanet " + GetStatusText());
}

std::string RavlinKvtRF::GetStatusText() const
{
    // For example, status 2 on COM1 gives "COM1 Open Pooling is running", traced as "Korvanet COM1
    // Open Pooling is running".
    switch (korvanet_->NetworkStatus()) {
    case 0:
        return "Not running";
    case 1:
        return korvanet_->CommPort() + " Open";
    case 2:
        return korvanet_->CommPort() + " Open " + "Pooling is running";
    case 3:
        return korvanet_->CommPort() + " Open " + "Pooling is not running";
    default:
        return "Status error";
    }
}

void RavlinKvtRF::Korvanet1_ErrorEvent(std::int16_t ErrorID, const std::string& ErrorDesc)
{
    // The host's listener hears the error before it is recorded and traced.
    if (error_)
        error_(ErrorID, ErrorDesc);
    lastErrorID_ = ErrorID;
    step("[ERROR]: Error n." + dec(ErrorID) + ": " + ErrorDesc);
    step("Korvanet " + GetStatusText());
}

void RavlinKvtRF::Korvanet1_LostFrameEvent(std::int16_t DevID, std::int32_t NumLostFrame)
{
    trace_.raw("[ERROR] DevID: " + dec(DevID) + "LostFrame -> " + dec(NumLostFrame));
    trace_.raw("--delete frame--");
    // Tells the link control to drop the frames held behind the gap. Nothing is queued for the
    // host, so the terminal must send again.
    korvanet_->LostFrame(0);
}

void RavlinKvtRF::Korvanet1_DataEvent(std::int16_t SatID, std::int16_t DevID, std::int32_t Kind)
{
    // Only kind 255 from a device inside the .kvt range is read. With range 10 to 11, device 12 is
    // ignored, yet its event still drives the queues below.
    if (Kind == 255 && DevID >= firstDevice_ && DevID <= lastDevice_) {
        const auto device = korvanet_->Devices()->Device(platform::Variant::i2(DevID));
        if (!device) {
            step("[DROP] DevID: " + dec(DevID) + " - SatID: " + dec(SatID) + " : terminal not in the network");
        } else {
            const std::string data = dataText(device->DeviceData());
            // For example, device 10 on satellite 1 sending "ABC" gives "10|1|ABC", the form
            // ParseKvtMessage reads.
            const std::string item = dec(DevID) + "|" + dec(SatID) + "|" + data;
            trace_.raw("[IN]" + item + "[IN]");
            tMessage msg = ParseKvtMessage(item);
            // A non-empty fault drops the message after tracing it, for example "malformed
            // message, synchro out of range".
            const std::string fault = arrivalFault(data);
            if (fault.empty())
                receive(std::move(msg));
            else
                step("[DROP] DevID: " + dec(DevID) + " - SatID: " + dec(SatID) + " : " + fault);
        }
    }
    // Runs on every data event, whether or not a message was taken. These events are the only
    // clock, so each one moves one message in each direction.
    ProcessNextMessage();
    SendNextMessage();
}

void RavlinKvtRF::SendNextMessage()
{
    // One answer per event; the rest wait for later events.
    if (fifoOut_.iNbMessage() == 0)
        return;
    const tMessage msg = ParseKvtMessage(fifoOut_.GetMessage());
    const std::string body = BuildMessageBody(msg);
    step("[SEND MSG]: To DevID: " + dec(msg.iDevID) + " - SatID: " + dec(msg.iSatID) + ": No Ecran: " +
         dec(msg.iScreen) + " No Synchro: " + dec(msg.iSynchro) + " - " + msg.sContent);
    trace_.raw("[OUT]" + body + "[OUT]");
    // The lookup comes after the trace, so an answer dropped here still appears in the trace.
    const auto device = korvanet_->Devices()->Device(platform::Variant::i2(msg.iDevID));
    if (!device) {
        step("[DROP] DevID: " + dec(msg.iDevID) + " : terminal not in the network");
        return;
    }
    // An answer longer than the radio limit is dropped whole, not truncated.
    if (body.size() > static_cast<std::size_t>(linkcontrol::Device::kMaxWrite)) {
        step("[DROP] DevID: " + dec(msg.iDevID) + " : answer of " + std::to_string(body.size()) +
             " bytes over the radio limit of " + std::to_string(linkcontrol::Device::kMaxWrite));
        return;
    }
    device->DataWrite(platform::Variant::text(body), static_cast<std::int16_t>(body.size()));
}

iSdScrStatus RavlinKvtRF::SendScreen(std::int16_t iTerAdress, std::int16_t iNextScreen)
{
    // Refused unless a session is open, including while CloseRF runs.
    if (status_ != rfOpened)
        return sdscrRavlinClosed;
    const auto i = sendScreenEntry(iTerAdress, iNextScreen);
    if (!i)
        return sdscrTermNotConnected;
    // The answer is kept for the terminal's next repeat rather than written now.
    const tMessage answer = keepSendScreenAnswer(*i, iTerAdress, iNextScreen);
    trace_.raw("[SET OUT] DevID: " + dec(answer.iDevID) + " SatID: " + dec(answer.iSatID) + " iNextScreen: " +
               dec(answer.iScreen) + " iSynchro: " + dec(answer.iSynchro) + " sData: " + answer.sContent +
               " [SET OUT]");
    return sdscrOK;
}

void RavlinKvtRF::traceEvent(const tMessage& msg, const ModeData& md) const
{
    step("Event from Terminal #" + dec(msg.iTermAddress) + " - Screen #" + dec(msg.iScreen) + " - Mode #" +
         dec(md.mode) + " - Data: " + md.data + " - Synchro #" + dec(msg.iSynchro));
}

void RavlinKvtRF::traceRepeat(const tMessage& msg, bool answeredAgain) const
{
    step("DevID: " + dec(msg.iDevID) + " - SatID: " + dec(msg.iSatID) +
         (answeredAgain ? " : Msg already have an answer. Send it again. " : " : Msg already in but no answer yet."));
}

void RavlinKvtRF::traceNew(const tMessage& msg, const ModeData& md, bool newTerminal) const
{
    step("DevID: " + dec(msg.iDevID) + " - SatID: " + dec(msg.iSatID) +
         (newTerminal ? "[NEW TERM + NEW MSG]: iMode = " : "[NEW MSG]: iMode = ") + dec(md.mode) + " sData = " + md.data);
}

}  // namespace ravlin::runtime
