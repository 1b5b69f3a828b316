#pragma once
// The radio link control: the host's one object for a base-station network. It loads the radio
// protocol library, owns its handle record, opens and closes the serial line and the polling,
// holds the base stations (Satellites) and terminals (Devices), and reports what happens on the
// network as events (IQDXCCTLEvents).
//
// Threads: make, use and destroy the control on one thread, the owner of the event loop given
// at construction (a Qt host passes a QtEventLoop on its GUI thread; a plain host a
// StandaloneEventLoop it runs with processEventsUntil). The library's threads reach the control
// only through that loop, so every event is raised on the host's thread; the host must keep its
// loop running for events to arrive, and the loop must outlive the control. One control per
// process receives the library's notices: the most recently made one.
//
// Results: property puts and commands give HResult Ok or False (a refused value or a failed
// operation, after an ErrorEvent where the control has one); methods with a boolean result
// return it. A refused value leaves the old one. Each change of a setting and each error is
// written to the control log (QOVMARL.log in the data folder).
//
// Minimal host:
//   StandaloneEventLoop loop;
//   QDXCCTL rf(loop);
//   QDXCCTLEventHandlers ev; ev.onData = [&](short sat, short dev, int kind) { ... };
//   rf.Advise(&ev);
//   rf.Satellites()->Add(1);
//   rf.OpenNetwork();               // opens the line first
//   loop.processEventsUntil(..., timeout);
//   rf.CloseLine();                 // ends polling first; never hangs

#include "platform/automation/Dispatch.h"
#include "platform/automation/EventSinks.h"
#include "platform/automation/PersistStream.h"
#include "platform/automation/Variant.h"
#include "platform/events/Clock.h"
#include "platform/events/EventLoop.h"
#include "radio/linkcontrol/Devices.h"
#include "radio/linkcontrol/IQDXCCTLEvents.h"
#include "radio/linkcontrol/LibraryBinding.h"
#include "radio/linkcontrol/LinkContext.h"
#include "radio/linkcontrol/PipeReader.h"
#include "radio/linkcontrol/Sats.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace ravlin::linkcontrol {

struct LinkShared;

struct QDXCCTLOptions {
  // The library file; empty: libqdxcli32.so of the program folder, of ../lib, then of the
  // search path.
  std::filesystem::path libraryPath;
  // Clock of the data-notice throttle (Timer); null: the steady clock. Tests give the clock of
  // their event loop.
  const platform::Clock* clock = nullptr;
  // Longest wait of CloseLine for the library's network-closed notice, and of a line close or
  // release for the library.
  std::chrono::milliseconds closeWait{10000};
};

// Network states.
enum NetworkState : std::int16_t { kLineClosed = 0, kLineOpen = 1, kNetworkOpen = 2, kNetworkClosedByLibrary = 3 };

// DISPIDs of the members reached by number (persistence, the property pages).
namespace dispid {
constexpr int kBaudRate = 1, kCommPort = 6, kTimeOut = 7, kNetworkStatus = 13, kSynchro = 15, kTimer = 16, kMode = 21;
}

class QDXCCTL {
 public:
  using HResult = platform::HResult;
  using Variant = platform::Variant;
  using Cookie = platform::EventSinks<IQDXCCTLEvents>::Cookie;

  QDXCCTL(platform::EventLoop& loop, QDXCCTLOptions options = {});
  ~QDXCCTL();
  QDXCCTL(const QDXCCTL&) = delete;
  QDXCCTL& operator=(const QDXCCTL&) = delete;

  // Events: listeners are called in connection order; a listener must stay alive while connected.
  Cookie Advise(IQDXCCTLEvents* listener) { return sinks_.connect(listener); }
  bool Unadvise(Cookie cookie) { return sinks_.disconnect(cookie); }

  // Why the library could not be used (empty when it is bound and its record made).
  const std::string& libraryError() const { return libraryError_; }

  // Container-side enable state; no effect on the link.
  bool Enabled() const { return enabled_; }
  HResult setEnabled(bool v);
  // "9600", "19200", "38400", "57600" or "115200"; ErrorEvent 7 for any other text.
  const std::string& BaudRate() const { return baudRate_; }
  HResult setBaudRate(const std::string& v);
  // "COM1" to "COM4"; ErrorEvent 8 otherwise.
  const std::string& CommPort() const { return commPort_; }
  HResult setCommPort(const std::string& v);
  // 50, 100, 200, 500, 1000 or 2000 ms; ErrorEvent 6 otherwise.
  std::int16_t TimeOut() const { return timeOut_; }
  HResult setTimeOut(std::int16_t v);
  // Nonzero: DataEvent is raised while the library waits; zero: notices are posted at most once
  // per Timer ms, a held-back notice served by a one-second timer.
  std::int32_t Synchro() const;
  HResult setSynchro(std::int32_t v);
  // 100 to 2000 ms; ErrorEvent 22 otherwise.
  std::int16_t Timer() const;
  HResult setTimer(std::int16_t v);
  // 0 to 4 (0 text, 1 bytes, 2 to 4 OEM conversions); copied into Devices and every Device. The
  // current value again, or one out of range: False without ErrorEvent.
  std::int32_t Mode() const { return mode_; }
  HResult setMode(std::int32_t v);
  std::int16_t NetworkStatus() const { return networkStatus_; }

  std::shared_ptr<Sats> Satellites() const { return sats_; }
  std::shared_ptr<linkcontrol::Devices> Devices() const { return devices_; }

  bool OpenLine();
  bool CloseLine();
  bool OpenNetwork();
  bool CloseNetwork();

  // QDXCCtl.cfg of the given folder (or of the data folder) into or from the control.
  bool Load(const Variant& path = Variant());
  bool Save(const Variant& path = Variant());

  // The property map to and from a persistence stream: version 0x300, the extent, the station and
  // terminal IDs, BaudRate, CommPort, TimeOut, Synchro, Timer. Loading adds to the collections
  // and sets each property through its checks; a stream of a later version is refused (Fail).
  HResult PersistSave(platform::PersistStream& stream) const;
  HResult PersistLoad(platform::PersistStream& stream);
  bool isDirty() const { return dirty_; }

  std::string GetDLLVersion() const;
  std::string GetControlVersion() const { return "Zentrol ATL Control Release 1.3"; }
  // Send2PC is an automation boolean (-1 true). TimeNotify kept only above 0, TimeGoingOn only
  // at 0 or above.
  HResult SetLostFrameBehaviour(std::int16_t send2pc, std::int16_t timeNotify, std::int16_t timeGoingOn);
  void GetLostFrameBehaviour(std::int16_t& send2pc, std::int16_t& timeNotify, std::int16_t& timeGoingOn) const;
  // Answers a pending lost-frame decision (from a LostFrameEvent handler).
  bool LostFrame(std::int16_t send2pc);

  // Properties by name or DISPID, as persistence and the property pages reach them.
  const platform::Dispatch& dispatch() const { return dispatch_; }
  const ControlLog& log() const { return context_->log; }
  // Raises ErrorEvent with one of the control's own errors and logs it.
  // reason, when given, follows the error's own text.
  void raiseError(ControlError e, const std::string& reason = {});
  void reportLibraryError();

  // The library's notices, on the owner thread (called through the event loop).
  void onDataMessage();
  void onDataTimer();
  void onLibError(std::int32_t code, const std::string& text);
  void onStationState(std::int16_t satId, std::int32_t state);
  void onLostFrame(std::int16_t devId, std::int32_t count);
  void onDeviceInfo(std::int16_t devId, const std::uint8_t* info6);
  void onStationConfig(std::int16_t satId, const std::uint8_t* config50);
  void onSendResult(std::int32_t result);
  void onAlive(std::int16_t satId, const std::string* text);
  void onGetConfig(std::int16_t satId, const std::uint8_t* config50);
  void onSendConfig(std::int32_t result);
  void onStatus(std::int16_t satId, const std::uint8_t* status8);
  // epoch: the network count when the library told it; a network opened since never hears it.
  void onNetClosed(std::int32_t flag, std::uint64_t epoch);

  // For the control's own objects: fire an event to every listener.
  template <class Fn>
  void fire(Fn&& fn) {
    sinks_.fire(std::forward<Fn>(fn));
  }

 private:
  void setupLibrary();
  void readPipeOnce();
  bool applyLinkSettings();
  std::string lineSettings() const;
  // Runs a blocking library call on a helper thread while this thread serves its event loop, so
  // library threads waiting on the host can finish.
  template <class F>
  auto callServingEvents(F fn);
  void buildDispatch();

  platform::EventLoop& loop_;
  QDXCCTLOptions options_;
  std::shared_ptr<LinkContext> context_;
  std::shared_ptr<LinkShared> shared_;
  std::string libraryError_;
  bool libraryErrorPending_ = false;
  platform::EventSinks<IQDXCCTLEvents> sinks_;
  platform::Dispatch dispatch_;
  std::shared_ptr<Sats> sats_;
  std::shared_ptr<linkcontrol::Devices> devices_;
  PipeReader pipe_;

  bool enabled_ = false;
  std::string baudRate_ = "38400";
  std::string commPort_ = "COM1";
  std::int16_t timeOut_ = 100;
  std::int16_t send2pc_ = -1;
  std::int16_t timeNotify_ = 1;
  std::int16_t timeGoingOn_ = 10;
  std::int32_t mode_ = 0;
  std::int16_t networkStatus_ = kLineClosed;
  bool lineOpen_ = false;
  std::string lineSettings_;      // port, speed and time-out the open line was opened with
  bool closeRequested_ = false;   // a CloseNetwork of an open network awaits its notice
  bool lineClosing_ = false;      // the pipe must not be read while the library closes it
  bool readingData_ = false;      // records of a pipe read are being walked
  bool readAgain_ = false;        // a data notice came meanwhile
  mutable bool dirty_ = false;
};

}  // namespace ravlin::linkcontrol
