/*
 * Runs one control's message cycle. receive records each terminal message in the terminal table,
 * then either answers repeats, key presses and disconnections itself or queues the message on
 * fifoIn_. ProcessNextMessage hands one queued message to the host's transition handler and puts
 * the answer built from what the handler set on fifoOut_. Each answer is also kept in its sender's
 * entry so that a repeat can be resent.
 */
#include "runtime/common/ControlCore.h"

#include "runtime/common/AnswerToolbox.h"

namespace ravlin::runtime {

ControlCore::ControlCore(Profile profile) : profile_(std::move(profile)) {}

iSetLineStatus ControlCore::SetLine(std::int16_t iLineNumber, const std::string& sMsg)
{
    return answer_.SetLine(iLineNumber, sMsg);
}

iSetNextScreenStatus ControlCore::SetNextScreen(std::int16_t iScreenNumber)
{
    // An invalid number also resets NextScreen to 0, which answerContent serves as the free-text
    // screen.
    if (!NumberFits(iScreenNumber) || iScreenNumber > screens_.count()) {
        answer_.NextScreen = 0;
        return snsScreenNotValid;
    }
    answer_.NextScreen = iScreenNumber;
    return snsOk;
}

void ControlCore::WriteProperties(platform::PropertyBag& bag) const
{
    bag.write("Status", platform::Variant::i4(status_));
}

void ControlCore::ReadProperties(const platform::PropertyBag& bag)
{
    const auto v = bag.read("Status");
    const std::int32_t* n = v ? v->asI4() : nullptr;
    // Anything other than a stored rfOpened, including a missing or non-integer value, reads as
    // closed.
    status_ = n && *n == rfOpened ? rfOpened : rfClosed;
}

std::string ControlCore::GetVersion()
{
    return "1.0.0";
}

iRtaStatus ControlCore::ReleaseTerminalAddress(std::int16_t iTermAddress)
{
    return AddressFits(iTermAddress) && terminals_.release(iTermAddress) ? rtaOK : rtaNotConnected;
}

void ControlCore::resetForOpen()
{
    terminals_.clear();
    status_ = rfClosed;
}

iConstOpenRF ControlCore::openScreens(const std::string& path, const ScreenFileTexts& texts, int firstModel,
                                      int lastModel)
{
    ecran::MessageSink sink = readerMessages_;
    if (!sink)
        sink = [this](const ecran::LibraryMessage& m) { trace_.raw("[ERROR] " + m.text); };
    return screens_.open(path, texts, trace_, firstModel, lastModel, sink);
}

void ControlCore::drainQueues()
{
    // A handler that closes the control ends the session, and ProcessNextMessage then drops its
    // message.
    ++session_;
    while (fifoOut_.iNbMessage() > 0 || fifoIn_.iNbMessage() > 0) {
        fifoOut_.GetMessage();
        fifoIn_.GetMessage();
    }
}

std::string ControlCore::arrivalFault(std::string_view body)
{
    if (std::string fault = MessageFault(body); !fault.empty())
        return "malformed message, " + fault;
    return {};
}

void ControlCore::receive(tMessage msg)
{
    // Answers are built from copies of this message and start with flag 0; only a not-defined
    // screen or a disconnection acknowledgement sets it to 1.
    msg.iFlag = 0;
    auto arrival = terminals_.arrive(msg);
    if (arrival.evicted)
        traceEviction(*arrival.evicted);
    tTerminal& entry = terminals_[arrival.index];
    if (arrival.kind == TerminalTable::Arrival::Repeat) {
        // An acknowledged answer is not sent again; otherwise a built answer is resent, and a
        // repeat still waiting for the host gets nothing.
        if (terminals_.answerAcknowledged(arrival.index)) {
            traceAnswerHeld(msg);
            return;
        }
        const bool again = !entry.MsgOut.sContent.empty();
        if (again)
            fifoOut_.PutMessage(itemOf(entry.MsgOut));
        traceRepeat(msg, again);
        return;
    }
    const ModeData md = SplitModeData(msg.sContent);
    traceNew(msg, md, arrival.kind == TerminalTable::Arrival::NewTerminal);
    switch (md.mode) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
        fifoIn_.PutMessage(itemOf(msg));
        break;
    case 1: {
        std::int16_t next = msg.iScreen;
        // A key press the screen file can answer by itself: the frame of the key's target screen
        // is sent at once and kept as the entry's answer.
        std::string frame = KeyToScreen(screens_, md.data, msg.iScreen, next);
        if (frame.empty()) {
            fifoIn_.PutMessage(itemOf(msg));
            break;
        }
        msg.iScreen = next;
        msg.sContent = std::move(frame);
        entry.MsgOut = msg;
        fifoOut_.PutMessage(itemOf(msg));
        break;
    }
    case 9:
        fifoIn_.PutMessage(itemOf(msg));
        // The host always gets mode 9; the profile decides whether the terminal also gets an
        // immediate "<ACK>" with flag 1.
        if (profile_.ackDisconnection) {
            msg.iFlag = 1;
            msg.sContent = "<ACK>";
            entry.MsgOut = msg;
            fifoOut_.PutMessage(itemOf(msg));
        }
        break;
    default:
        break;
    }
}

std::string ControlCore::answerContent(std::int16_t n, std::int16_t reportedScreen, std::int32_t mode,
                                       std::string_view data, std::int16_t& flag)
{
    std::optional<std::string> frame;
    if (n == 0) {
        frame = BuildFreeTextScreen(answer_, profile_.freeTextLines,
                                    profile_.freeTextInFileModel ? screens_.model() : std::int16_t{0});
    } else if (ecran::cEcran* e = screens_.at(n)) {
        frame = BuildScreenAnswer(*e, answer_, profile_.answerFields);
    }
    if (frame)
        return *std::move(frame);
    // A screen number with no screen, or a frame that fails, becomes the not-defined screen with
    // flag 1, for example n 50 with 40 screens open.
    flag = 1;
    return BuildScreenNotDefined(profile_.notDefinedTitle, reportedScreen, mode, data).value_or(std::string());
}

void ControlCore::ProcessNextMessage()
{
    // Reentry from inside the handler is refused, and the guard below clears the flag even when
    // the handler throws.
    if (inTransition_ || fifoIn_.iNbMessage() == 0)
        return;
    tMessage msg = parseItem(fifoIn_.GetMessage());
    const ModeData md = SplitModeData(msg.sContent);
    // Each message starts from empty lines, default input and next screen, so the answer holds
    // only what the handler set.
    answer_.reset();
    traceEvent(msg, md);
    const std::uint64_t session = session_;
    if (transition_) {
        struct Guard {
            bool& flag;
            explicit Guard(bool& f) : flag(f) { flag = true; }
            ~Guard() { flag = false; }
        } guard(inTransition_);
        transition_(md.data, msg.iTermAddress, static_cast<std::int16_t>(md.mode), msg.iScreen, msg.iSynchro);
    }
    // The handler closed the control: its message and answer went with the session.
    if (session != session_)
        return;
    const std::int16_t n = answer_.NextScreen;
    if (md.mode == 9) {
        // The entry of the terminal that sent it, never another sender's of the same address;
        // none when this one has taken another address since.
        if (auto i = terminals_.findAnswerEntry(msg))
            terminals_.erase(*i);
        return;
    }
    // Example: NextScreen 0 gives the free-text screen, and NextScreen 12 with 12 screens open
    // gives screen 12 filled from the handler's lines.
    msg.sContent = answerContent(n, msg.iScreen, md.mode, md.data, msg.iFlag);
    msg.iScreen = n;
    if (auto i = terminals_.findAnswerEntry(msg))
        terminals_[*i].MsgOut = msg;
    fifoOut_.PutMessage(itemOf(msg));
}

std::optional<std::size_t> ControlCore::sendScreenEntry(std::int16_t iTerAdress, std::int16_t iNextScreen) const
{
    if (!AddressFits(iTerAdress) || !NumberFits(iNextScreen))
        return std::nullopt;
    return terminals_.findByAddress(iTerAdress);
}

tMessage ControlCore::keepSendScreenAnswer(std::size_t index, std::int16_t iTerAdress, std::int16_t iNextScreen)
{
    tTerminal& entry = terminals_[index];
    tMessage answer;
    answer.iDevID = entry.MsgIn.iDevID;
    answer.iSatID = entry.MsgIn.iSatID;
    answer.sIP = entry.MsgIn.sIP;
    answer.iTermAddress = iTerAdress;
    answer.sEchoCode = "000";
    answer.iScreen = iNextScreen;
    answer.sContent = answerContent(iNextScreen, 0, 0, "", answer.iFlag);
    // The synchro of the terminal's last message is reused so that an acknowledgement of this
    // answer matches it in TerminalTable::acknowledge.
    answer.iSynchro = entry.MsgIn.iSynchro;
    entry.MsgOut = answer;
    return answer;
}

}  // namespace ravlin::runtime
