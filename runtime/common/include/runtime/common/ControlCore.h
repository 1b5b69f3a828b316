#pragma once
// What the two runtime controls share: the screens, the terminal table, the two queues, the
// answer settings, the Transition event and the answers built from the host's choices. Each
// control adds its transport, its identity of a terminal and its trace texts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ecran/Messages.h"
#include "platform/automation/PropertyBag.h"
#include "runtime/common/AnswerLines.h"
#include "runtime/common/ClassFIFO.h"
#include "runtime/common/MessageCodec.h"
#include "runtime/common/RuntimeTrace.h"
#include "runtime/common/RuntimeTypes.h"
#include "runtime/common/ScreenSet.h"
#include "runtime/common/TerminalTable.h"

namespace ravlin::runtime {

class ControlCore {
public:
    using TransitionListener = std::function<void(const std::string& sData, std::int16_t iTerAdress,
                                                  std::int16_t iMode, std::int16_t iScreen, std::int16_t iSynchro)>;

    struct Profile {
        int answerFields;            // fields of a designed screen filled from the lines
        int freeTextLines;           // lines of the free-text screen
        bool freeTextInFileModel;    // free text in the loaded file's model (else 4 lines)
        bool ackDisconnection;       // a disconnection is acknowledged on arrival
        std::string notDefinedTitle;
    };

    ControlCore(const ControlCore&) = delete;
    ControlCore& operator=(const ControlCore&) = delete;

    iStatus status() const { return status_; }
    bool running() const { return running_; }

    iSetLineStatus SetLine(std::int16_t iLineNumber, const std::string& sMsg);
    // 0 (free text) up to the last screen of the file, within what the screen field carries;
    // anything else selects 0.
    iSetNextScreenStatus SetNextScreen(std::int16_t iScreenNumber);
    void SetDefaultInput(const std::string& sDefaultInput) { answer_.DefaultInput = sDefaultInput; }
    static std::string GetVersion();
    // rtaNotConnected also for an address that the address field cannot carry.
    iRtaStatus ReleaseTerminalAddress(std::int16_t iTermAddress);

    void setTransitionListener(TransitionListener listener) { transition_ = std::move(listener); }
    void setTraceListener(RuntimeTrace::Listener listener) { trace_.setListener(std::move(listener)); }
    void setTraceClock(RuntimeTrace::Clock clock) { trace_.setClock(std::move(clock)); }
    // Messages of the screen-file reader; by default they become "[ERROR] " trace lines.
    void setReaderMessages(ecran::MessageSink sink) { readerMessages_ = std::move(sink); }

    // The one persisted property, "Status" (32-bit, default 0).
    void WriteProperties(platform::PropertyBag& bag) const;
    void ReadProperties(const platform::PropertyBag& bag);

    // Twips: the size a control keeps on its host window.
    static constexpr int kWidthTwips = 500;
    static constexpr int kHeightTwips = 470;

    const TerminalTable& Terminals() const { return terminals_; }
    const ClassFIFO& FifoIn() const { return fifoIn_; }
    const ClassFIFO& FifoOut() const { return fifoOut_; }
    ScreenSet& Screens() { return screens_; }
    const AnswerLines& Answer() const { return answer_; }

protected:
    explicit ControlCore(Profile profile);
    virtual ~ControlCore() = default;

    virtual tMessage parseItem(std::string_view item) const = 0;
    virtual std::string itemOf(const tMessage& msg) const = 0;
    virtual void traceEvent(const tMessage& msg, const ModeData& md) const = 0;
    virtual void traceRepeat(const tMessage& msg, bool answeredAgain) const = 0;
    virtual void traceNew(const tMessage& msg, const ModeData& md, bool newTerminal) const = 0;
    virtual void traceEviction(const tTerminal&) const {}
    // A repeat whose answer its sender acknowledged: it holds the answer, which is not sent again.
    virtual void traceAnswerHeld(const tMessage&) const {}

    // Step 1 of OpenRF: an empty terminal table and rfClosed, whatever follows.
    void resetForOpen();
    iConstOpenRF openScreens(const std::string& path, const ScreenFileTexts& texts, int firstModel, int lastModel);
    // Drops every queued item, unsent and unhandled, and the answer a Transition handler under
    // way is shaping: nothing of a closed session reaches a terminal.
    void drainQueues();

    // Why a terminal message that arrived is not taken ("" when it is): a malformed body. A
    // terminal address that another sender uses is no fault: each sender has its own entry.
    static std::string arrivalFault(std::string_view body);
    // A terminal message that arrived (flag set to 0 here): repeat, new message or terminal,
    // then queued for the host or answered at once. A repeat gets the stored answer again,
    // unless its sender acknowledged that answer: two controls that reach each other take each
    // other's answers for repeats, and would answer each other for good.
    void receive(tMessage msg);

    // The oldest message for the host, raised as Transition and answered. Never runs inside a
    // Transition handler: a nested event loop leaves the message for the next tick.
    void ProcessNextMessage();

    // The frame for next screen n, with the flag it needs (1 for the diagnostic screen).
    std::string answerContent(std::int16_t n, std::int16_t reportedScreen, std::int32_t mode,
                              std::string_view data, std::int16_t& flag);
    // The entry SendScreen answers: none when no terminal has the address, or when a number is
    // one the message fields cannot carry.
    std::optional<std::size_t> sendScreenEntry(std::int16_t iTerAdress, std::int16_t iNextScreen) const;
    // SendScreen's answer to the terminal with that address (entry `index`), kept as its answer.
    tMessage keepSendScreenAnswer(std::size_t index, std::int16_t iTerAdress, std::int16_t iNextScreen);

    iStatus status_ = rfClosed;
    // Counts the sessions closed so far: a caller that sees it change while the host handled an
    // event knows the host closed the control meanwhile.
    std::uint64_t session() const { return session_; }

    bool running_ = false;
    ScreenSet screens_;
    TerminalTable terminals_;
    ClassFIFO fifoIn_;
    ClassFIFO fifoOut_;
    AnswerLines answer_;
    RuntimeTrace trace_;

private:
    Profile profile_;
    TransitionListener transition_;
    ecran::MessageSink readerMessages_;
    bool inTransition_ = false;
    std::uint64_t session_ = 0;  // sessions closed so far
};

}  // namespace ravlin::runtime
