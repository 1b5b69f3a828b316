/*
 * Implements the control's properties, line and network commands and teardown over the bound
 * library and the LinkShared state that library callbacks reach. Construction registers that state
 * with the bridge, builds the collections on one shared LinkContext, then binds the library and
 * makes a handle record; when no library was bound, calls needing it are refused through the
 * context. A line must be open before a network, and closing the line first closes the network.
 * Line settings are applied whenever an open reaches the library, and settings that differ from
 * the open line's make the line reopen.
 */
#include "radio/linkcontrol/QDXCCTL.h"

#include "radio/linkcontrol/LinkBridge.h"
#include "radio/linkcontrol/TimeOuts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace ravlin::linkcontrol {

using platform::HResult;
using platform::Variant;

namespace {

// Maps COM1 to COM4 onto 1 to 4; any other text gives 0, which the setters treat as invalid.
int portNumber(const std::string& port) {
  static const char* kPorts[] = {"COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < 4; ++i)
    if (port == kPorts[i]) return i + 1;
  return 0;
}

// The five speeds map in order onto 5 to 9, so 38400 gives 7; 0 marks an unknown speed.
int speedIndex(const std::string& speed) {
  static const char* kSpeeds[] = {"9600", "19200", "38400", "57600", "115200"};
  for (int i = 0; i < 5; ++i)
    if (speed == kSpeeds[i]) return i + 5;
  return 0;
}

}  // namespace

// shared_ is registered with the bridge before the library is bound, so notices arriving once the
// callback table is handed over find this control. buildDispatch runs before setupLibrary, so
// properties work even when the library fails to load.
QDXCCTL::QDXCCTL(platform::EventLoop& loop, QDXCCTLOptions options)
    : loop_(loop), options_(std::move(options)), context_(std::make_shared<LinkContext>()) {
  const ControlLog& log = context_->log;
  log.clear();
  log.write("Zentrol ATL Control 1.3 -  Initialization\n");

  // The options may supply the clock used for throttling data notices; otherwise the process's
  // steady clock.
  shared_ = std::make_shared<LinkShared>(loop_, options_.clock ? *options_.clock : platform::SteadyClock::instance());
  shared_->control = this;
  bridge::setCurrent(shared_);

  // Both capture `this`; the destructor clears them so items that outlive the control cannot call
  // into it.
  context_->raiseError = [this](ControlError e) { raiseError(e); };
  context_->reportUnusable = [this] { reportLibraryError(); };
  sats_ = std::make_shared<Sats>(context_);
  devices_ = std::make_shared<linkcontrol::Devices>(context_);
  buildDispatch();
  setupLibrary();
  log.write("Initialization succesfully executed\n");
}

// Runs fn on a helper thread while this thread keeps serving its event loop, so library threads
// that send notices here and wait for them can finish before fn returns. The wait is bounded at
// three times closeWait.
template <class F>
auto QDXCCTL::callServingEvents(F fn) {
  using R = decltype(fn());
  std::atomic<bool> done{false};
  R result{};
  std::thread helper([&] {
    result = fn();
    done.store(true);
    loop_.post([] {});  // wakes the loop to see `done`
  });
  // The library's own waits are bounded; ours only guards against a loop that cannot serve.
  loop_.processEventsUntil([&] { return done.load(); }, options_.closeWait * 3);
  // The helper is joined whether the wait ended by `done` or by time-out, so fn's result is
  // returned and its captures are not used afterwards.
  helper.join();
  return result;
}

// Unregisters and clears control first, so queued or late notices are dropped; the data timer is
// stopped under its mutex so onDataReady cannot restart it meanwhile.
QDXCCTL::~QDXCCTL() {
  bridge::clearCurrent(shared_.get());
  shared_->control = nullptr;
  {
    std::lock_guard lock(shared_->timerMutex);
    if (shared_->dataTimer) loop_.stopTimer(shared_->dataTimer);
    shared_->dataTimer = 0;
  }
  if (context_->usable()) {
    // Polling is told to stop before releaseAll. releaseAll runs while events are served, since
    // its threads may send notices here, and the record is deleted only after it has returned.
    shared_->continuePolling.store(0);
    QDXPH* h = context_->handle;
    const QdxFunctions* fns = context_->fns;
    lineClosing_ = true;
    callServingEvents([&] {
      fns->releaseAll(h);
      return 0;
    });
    fns->deleteRecord(h);
    context_->log.write("Release all the DLL's Handles\n");
  }
  // Emptying the context makes items a host still holds see an unusable library.
  context_->handle = nullptr;
  context_->raiseError = nullptr;
  context_->reportUnusable = nullptr;
  context_->log.write("Destroy the control Window\n");
}

// Bindings are keyed by the path's text and never erased. A failed binding is retried by the next
// control, a working one is shared, and each control gets its own handle record.
void QDXCCTL::setupLibrary() {
  static std::mutex bindMutex;
  const QdxFunctions* fns = nullptr;
  {
    // One binding per library file for the life of the process.
    std::lock_guard lock(bindMutex);
    static std::map<std::string, std::unique_ptr<LibraryBinding>> bindings;
    auto& b = bindings[options_.libraryPath.string()];
    if (!b || !b->functions()) b = std::make_unique<LibraryBinding>(options_.libraryPath);
    fns = b->functions();
    if (!fns) libraryError_ = b->error();
  }
  // Construction has no listener to hear the error, so besides raising it, it is kept pending for
  // reportLibraryError; the context stays empty.
  if (!fns) {
    context_->log.writef("Error loading the radio protocol library: %s\n", libraryError_.c_str());
    raiseError(errors::kHandle);
    libraryErrorPending_ = true;
    return;
  }
  QDXPH* h = fns->newRecord();
  if (!h) {
    libraryError_ = "QDXPH_New failed";
    raiseError(errors::kHandle);
    libraryErrorPending_ = true;
    return;
  }
  context_->fns = fns;
  context_->handle = h;
  shared_->netSession.store(fns->netSession);
  // Networks another control of the process started are not this control's.
  if (fns->netSession) shared_->netEpoch.store(fns->netSession(h));
  // The fresh record is reset, polling allowed, and line settings and the callback table applied
  // before any open.
  fns->resetRecord(h);
  shared_->continuePolling.store(1);
  applyLinkSettings();
  networkStatus_ = kLineClosed;
  devices_->setMode(mode_);
}

// Returns whether the library accepted port, speed and time-out; the callback table and lost-frame
// behaviour are applied either way. A send2pc of -1 is passed as 1, any other value as 0.
bool QDXCCTL::applyLinkSettings() {
  if (!context_->usable()) return false;
  const auto* fns = context_->fns;
  QDXPH* h = context_->handle;
  const bool comOk = fns->setComParam(h, static_cast<std::int16_t>(portNumber(commPort_)),
                                      static_cast<std::int16_t>(speedIndex(baudRate_)),
                                      static_cast<std::uint32_t>(timeOut_)) != 0;
  if (!comOk)
    context_->log.writef("Line settings refused by the DLL: %s %s %d ms\n", commPort_.c_str(), baudRate_.c_str(),
                         timeOut_);
  const QDX_CallbackTable table = bridge::callbackTable();
  fns->setCallback(h, &table);
  fns->setLostFrameBehaviour(h, send2pc_ == -1 ? 1 : 0, timeNotify_, timeGoingOn_);
  return comOk;
}

// Every sink gets ErrorEvent with the control's string, followed by the reason after a colon when
// one is given.
void QDXCCTL::raiseError(ControlError e, const std::string& reason) {
  std::string text = controlString(e.textId);
  if (!reason.empty()) text += ": " + reason;
  context_->log.writef("Error: %d Description: %s\n", e.id, text.c_str());
  sinks_.fire([&](IQDXCCTLEvents& l) { l.ErrorEvent(e.id, text); });
}

// Reached through the context at each refused call; once a listener has heard it, later refusals
// raise nothing from here.
void QDXCCTL::reportLibraryError() {
  // Raised at construction, it reached no listener: told again, with the reason, until one hears.
  if (!libraryErrorPending_ || sinks_.size() == 0) return;
  libraryErrorPending_ = false;
  raiseError(errors::kHandle, libraryError_);
}

HResult QDXCCTL::setEnabled(bool v) {
  enabled_ = v;
  dirty_ = true;
  return HResult::Ok;
}

HResult QDXCCTL::setBaudRate(const std::string& v) {
  // A refused value keeps the previous setting and raises the property's error.
  if (!speedIndex(v)) {
    raiseError(errors::kBaudRate);
    return HResult::False;
  }
  baudRate_ = v;
  dirty_ = true;
  context_->log.writef("Set Baud Rate to %s\n", v.c_str());
  return HResult::Ok;
}

HResult QDXCCTL::setCommPort(const std::string& v) {
  if (!portNumber(v)) {
    raiseError(errors::kCommPort);
    return HResult::False;
  }
  commPort_ = v;
  dirty_ = true;
  context_->log.writef("Set Comm Port to %s\n", v.c_str());
  return HResult::Ok;
}

HResult QDXCCTL::setTimeOut(std::int16_t v) {
  // 10 and 20 ms are below what the library accepts: refused here rather than lost at OpenLine.
  if (std::find(kTimeOutsAccepted.begin(), kTimeOutsAccepted.end(), v) == kTimeOutsAccepted.end()) {
    raiseError(errors::kTimeOut);
    return HResult::False;
  }
  timeOut_ = v;
  dirty_ = true;
  context_->log.writef("Set Time Out to : %d\n", v);
  return HResult::Ok;
}

std::int32_t QDXCCTL::Synchro() const { return shared_->synchro.load(); }

HResult QDXCCTL::setSynchro(std::int32_t v) {
  shared_->synchro.store(v);
  dirty_ = true;
  context_->log.writef("Set Synchro mode to : %s\n", v ? "TRUE" : "FALSE");
  return HResult::Ok;
}

std::int16_t QDXCCTL::Timer() const { return static_cast<std::int16_t>(shared_->timerMs.load()); }

// Accepts 100 to 2000 ms: the shortest gap between posted data notices while synchro is off.
HResult QDXCCTL::setTimer(std::int16_t v) {
  if (v < 100 || v > 2000) {
    raiseError(errors::kTimer);
    return HResult::False;
  }
  shared_->timerMs.store(v);
  dirty_ = true;
  context_->log.writef("Set Timer to: %d\n", v);
  return HResult::Ok;
}

HResult QDXCCTL::setMode(std::int32_t v) {
  // Values outside 0 to 4, and the current mode, are refused without an error event. The log calls
  // 0 text and every other mode binary.
  if (v < 0 || v > 4 || v == mode_) return HResult::False;
  mode_ = v;
  devices_->setMode(v);
  context_->log.writef("Set Mode Data : %s\n", v == 0 ? "MODE_TEXT" : "MODE_BINARY");
  return HResult::Ok;
}

std::string QDXCCTL::lineSettings() const { return commPort_ + " " + baudRate_ + " " + std::to_string(timeOut_); }

bool QDXCCTL::OpenLine() {
  // A line open with other settings than the control's is closed and opened with them; not
  // from inside a notice that holds the library's thread on that line, which would wait for us.
  const bool reopen = lineOpen_ && lineSettings_ != lineSettings();
  // A reopen is refused when a held notice is running or CloseLine fails; the open line then stays
  // as it was.
  if (reopen && (shared_->heldNotices > 0 || !CloseLine())) {
    raiseError(errors::kOpenLine);
    return false;
  }
  if (lineOpen_ && networkStatus_ == kLineOpen) return true;
  if (!context_->ready()) {
    raiseError(errors::kOpenLine);
    return false;
  }
  // Threads of the line just closed may still report, and wait for this thread while they do.
  QDXPH* h = context_->handle;
  const QdxFunctions* fns = context_->fns;
  const auto open = [fns, h] { return fns->lineOpen(h); };
  // Settings the library refuses fail the open instead of leaving the previous ones in force.
  if (!applyLinkSettings() || !(reopen ? callServingEvents(open) : open())) {
    raiseError(errors::kOpenLine);
    return false;
  }
  // An open line keeps its pipe: a record half read stays for the next read.
  if (!lineOpen_) pipe_.reset();
  lineOpen_ = true;
  // Records what the open line uses, so a later setter change makes the next OpenLine or
  // OpenNetwork reopen.
  lineSettings_ = lineSettings();
  networkStatus_ = kLineOpen;
  context_->log.write("Serial line opened ...\n");
  return true;
}

// Opens or reopens the line when needed, then the network. An already open network raises
// kNetworkAlreadyOpen yet returns true.
bool QDXCCTL::OpenNetwork() {
  shared_->continuePolling.store(1);
  if ((!lineOpen_ || lineSettings_ != lineSettings()) && !OpenLine()) return false;
  if (networkStatus_ == kNetworkOpen) {
    raiseError(errors::kNetworkAlreadyOpen);
    return true;
  }
  if (!context_->ready()) return false;
  shared_->continuePolling.store(1);  // a line reopened above closed the network before
  // Poll addresses are handed over through the station collection before netOpen.
  sats_->SetPollAddresses();
  // netOpen codes: 0 opened, 1 line, 2 stations, 3 thread, any other a general failure; each
  // failure leaves networkStatus_ unchanged.
  switch (context_->fns->netOpen(context_->handle)) {
    case 0:
      // Whatever the library still tells of the network before belongs to that one.
      if (context_->fns->netSession)
        shared_->netEpoch.store(context_->fns->netSession(context_->handle));
      else
        shared_->netEpoch.fetch_add(1);
      // A close requested for an earlier network no longer applies once this one is open.
      closeRequested_ = false;
      networkStatus_ = kNetworkOpen;
      context_->log.write("Network opened ...\n");
      return true;
    case 1:
      raiseError(errors::kOpenNetworkLine);
      return false;
    case 2:
      raiseError(errors::kOpenNetworkStations);
      return false;
    case 3:
      raiseError(errors::kOpenNetworkThread);
      return false;
    default:
      raiseError(errors::kOpenNetwork);
      return false;
  }
}

bool QDXCCTL::CloseNetwork() {
  // Polling is stopped first, even when the library is missing or netClose fails.
  shared_->continuePolling.store(0);
  if (!context_->ready()) {
    raiseError(errors::kCloseNetwork);
    return false;
  }
  const bool wasOpen = networkStatus_ == kNetworkOpen;
  // closeRequested_ is set only for an open network; CloseLine waits until it is cleared.
  closeRequested_ = wasOpen;
  if (!context_->fns->netClose(context_->handle)) {
    // Cleared on failure so CloseLine does not wait for a close that never started.
    closeRequested_ = false;
    raiseError(errors::kCloseNetwork);
    return false;
  }
  // Only a network that was open changes state; its notice may already have come.
  if (wasOpen) {
    if (networkStatus_ == kNetworkOpen) networkStatus_ = kLineOpen;
    context_->log.write("Network closed ...\n");
  }
  return true;
}

bool QDXCCTL::CloseLine() {
  // An open network is closed first; if that fails, the line stays open.
  if (networkStatus_ == kNetworkOpen && !CloseNetwork()) return false;
  // The library's closing thread ends polling on this line and reports through this loop: serve
  // it until it has, also for a close asked before (a Stop-and-Start handler's), or the line's
  // close cuts it short and its failure is heard by the next open. Not from inside a notice
  // that holds a library thread, which the closing thread may be waiting for.
  if (closeRequested_ && shared_->heldNotices == 0)
    loop_.processEventsUntil([this] { return !closeRequested_; }, options_.closeWait);
  // Cleared even after a timed-out wait, so a later close does not wait for it again.
  closeRequested_ = false;
  if (!lineOpen_) return true;
  QDXPH* h = context_->handle;
  const QdxFunctions* fns = context_->fns;
  lineClosing_ = true;
  const std::int32_t rc = callServingEvents([&] { return fns->lineClose(h); });
  lineClosing_ = false;
  // Even when lineClose fails, the carried partial record is dropped, and the next read starts at
  // a record boundary.
  pipe_.reset();
  // On failure lineOpen_ and networkStatus_ keep their values and the error is raised.
  if (!rc) {
    raiseError(errors::kCloseLine);
    return false;
  }
  lineOpen_ = false;
  networkStatus_ = kLineClosed;
  context_->log.write("Serial line closed ...\n");
  return true;
}

std::string QDXCCTL::GetDLLVersion() const {
  if (!context_->ready()) return {};
  std::array<char, 256> buf{};
  context_->fns->getVersion(buf.data());
  // The version is taken up to the first NUL within 256 bytes, so an unterminated buffer still
  // gives at most 256 characters.
  return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

HResult QDXCCTL::SetLostFrameBehaviour(std::int16_t send2pc, std::int16_t timeNotify, std::int16_t timeGoingOn) {
  // Values are only stored and reach the library at the next applyLinkSettings. A timeNotify of 0
  // or less and a negative timeGoingOn keep the current values.
  send2pc_ = send2pc;
  if (timeNotify > 0) timeNotify_ = timeNotify;
  if (timeGoingOn >= 0) timeGoingOn_ = timeGoingOn;
  context_->log.writef("Set Lost Frame Behaviour: Send2PC (%s) - Time Notify (%d) - Time Going On (%d)\n",
                       send2pc_ == -1 ? "TRUE" : "FALSE", timeNotify_, timeGoingOn_);
  return HResult::Ok;
}

void QDXCCTL::GetLostFrameBehaviour(std::int16_t& send2pc, std::int16_t& timeNotify, std::int16_t& timeGoingOn) const {
  send2pc = send2pc_;
  timeNotify = timeNotify_;
  timeGoingOn = timeGoingOn_;
}

bool QDXCCTL::LostFrame(std::int16_t send2pc) {
  if (!context_->ready()) return false;
  // A send2pc of -1 is passed as 1, any other value as 0; success is a return of exactly 1.
  return context_->fns->lostFrame(context_->handle, send2pc == -1 ? 1 : 0) == 1;
}

// Binds automation names and dispids to getters and setters. Text properties need a text Variant;
// numeric ones take 16- or 32-bit integers, a 32-bit value truncated to 16 bits (65636 becomes
// 100). Another type raises the property's error and returns False, except for Synchro and Mode,
// which return False silently.
void QDXCCTL::buildDispatch() {
  auto text = [](const Variant& v) -> const std::string* { return v.asText(); };
  auto int16 = [](const Variant& v) -> std::optional<std::int16_t> {
    if (auto p = v.asI2()) return *p;
    if (auto p = v.asI4()) return static_cast<std::int16_t>(*p);
    return std::nullopt;
  };
  dispatch_.addProperty("BaudRate", dispid::kBaudRate, [this] { return Variant::text(baudRate_); },
                        [this, text](const Variant& v) {
                          auto p = text(v);
                          return p ? setBaudRate(*p) : (raiseError(errors::kBaudRate), HResult::False);
                        });
  dispatch_.addProperty("CommPort", dispid::kCommPort, [this] { return Variant::text(commPort_); },
                        [this, text](const Variant& v) {
                          auto p = text(v);
                          return p ? setCommPort(*p) : (raiseError(errors::kCommPort), HResult::False);
                        });
  dispatch_.addProperty("TimeOut", dispid::kTimeOut, [this] { return Variant::i2(timeOut_); },
                        [this, int16](const Variant& v) {
                          auto p = int16(v);
                          return p ? setTimeOut(*p) : (raiseError(errors::kTimeOut), HResult::False);
                        });
  // NetworkStatus has only a getter.
  dispatch_.addProperty("NetworkStatus", dispid::kNetworkStatus, [this] { return Variant::i2(networkStatus_); });
  dispatch_.addProperty("Synchro", dispid::kSynchro, [this] { return Variant::i4(Synchro()); },
                        [this](const Variant& v) {
                          // Synchro keeps the full 32-bit value, unlike the other numeric
                          // properties.
                          if (auto p = v.asI4()) return setSynchro(*p);
                          if (auto p = v.asI2()) return setSynchro(*p);
                          return HResult::False;
                        });
  dispatch_.addProperty("Timer", dispid::kTimer, [this] { return Variant::i2(Timer()); },
                        [this, int16](const Variant& v) {
                          auto p = int16(v);
                          return p ? setTimer(*p) : (raiseError(errors::kTimer), HResult::False);
                        });
  dispatch_.addProperty("Mode", dispid::kMode, [this] { return Variant::i2(static_cast<std::int16_t>(mode_)); },
                        [this, int16](const Variant& v) {
                          auto p = int16(v);
                          return p ? setMode(*p) : HResult::False;
                        });
}

}  // namespace ravlin::linkcontrol
