/*
 * Routes the library's context-free callbacks to the one control currently registered, held in a
 * mutex-guarded shared_ptr. Each callback takes its own reference to that LinkShared, copies any
 * pointed-to data before leaving the library's call, and hands a closure to the control's event
 * loop. Sent closures keep the library thread waiting and count in heldNotices while they run;
 * posted ones let it return at once. onDataReady throttles data notices by time when synchro is
 * off, and onNetClosed tags each close with a network epoch.
 */
#include "radio/linkcontrol/LinkBridge.h"

#include "radio/linkcontrol/QDXCCTL.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ravlin::linkcontrol::bridge {

namespace {

// Guards `current`: library threads read it while the owner thread sets or clears it.
std::mutex currentMutex;
std::shared_ptr<LinkShared> current;

// Returns a copy, so the LinkShared stays alive for the whole notice even if the control clears
// `current` meanwhile.
std::shared_ptr<LinkShared> currentShared() {
  std::lock_guard lock(currentMutex);
  return current;
}

// While a sent notice is handled, its library thread waits for the host.
struct HeldNotice {
  // OpenLine and CloseLine check this count so they never wait on a library thread that is itself
  // waiting for the handler in progress.
  explicit HeldNotice(LinkShared& s) : shared(s) { ++shared.heldNotices; }
  ~HeldNotice() { --shared.heldNotices; }
  LinkShared& shared;
};

// Runs fn(control) on the control's thread; the library's thread waits for it.
template <class Fn>
void sendToControl(Fn fn) {
  auto shared = currentShared();
  if (!shared) return;
  shared->loop.send([shared, fn = std::move(fn)] {
    // The control may have gone between the send and this run; the pointer is read here on the
    // owner thread only.
    if (!shared->control) return;
    HeldNotice held(*shared);
    fn(*shared->control);
  });
}

template <class Fn>
void postToControl(Fn fn) {
  auto shared = currentShared();
  if (!shared) return;
  shared->loop.post([shared, fn = std::move(fn)] {
    if (shared->control) fn(*shared->control);
  });
}

// Gives the closure its own copy of n bytes; a null block stays null (nullopt), and dataOf hands
// the handler null for it.
std::optional<std::vector<std::uint8_t>> copyBlock(const std::uint8_t* p, std::size_t n) {
  if (!p) return std::nullopt;
  return std::vector<std::uint8_t>(p, p + n);
}

const std::uint8_t* dataOf(const std::optional<std::vector<std::uint8_t>>& b) { return b ? b->data() : nullptr; }

// With synchro set, each data notice is sent and waited for. Otherwise at most one is posted per
// timerMs: with timerMs 500, a notice at 1000 ms posts, one at 1300 ms only sets pendingNotice and
// (re)starts a one-second timer whose onDataTimer handles it.
void onDataReady() {
  auto shared = currentShared();
  if (!shared) return;
  if (shared->synchro.load() != 0) {
    shared->loop.send([shared] {
      if (!shared->control) return;
      HeldNotice held(*shared);
      shared->control->onDataMessage();
    });
    return;
  }
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(shared->clock.now().time_since_epoch()).count();
  // lastPostMs starts at INT64_MIN / 2, so the first difference lies far above any timerMs without
  // the subtraction overflowing, and the first notice posts.
  const std::int64_t last = shared->lastPostMs.load();
  if (std::llabs(now - last) > shared->timerMs.load()) {
    shared->lastPostMs.store(now);
    shared->loop.post([shared] {
      if (shared->control) shared->control->onDataMessage();
    });
    return;
  }
  shared->pendingNotice.store(true);
  std::lock_guard lock(shared->timerMutex);
  // timerMutex keeps two library threads from both creating a timer; an id of 0, or one the loop
  // can no longer restart, gets a new timer.
  if (shared->dataTimer == 0 || !shared->loop.restartTimer(shared->dataTimer)) {
    shared->dataTimer = shared->loop.startTimer(std::chrono::milliseconds(1000), [shared] {
      if (shared->control) shared->control->onDataTimer();
    });
  }
}

void onError(std::int32_t code, const char* text) {
  // The text is copied into the closure so the handler does not use the library's pointer; a null
  // text becomes an empty string.
  std::string t = text ? text : "";
  sendToControl([code, t](QDXCCTL& c) { c.onLibError(code, t); });
}

void onStationState(std::int32_t id, std::int32_t state) {
  // IDs arrive as 32-bit and are narrowed to the control's 16-bit IDs.
  sendToControl([id, state](QDXCCTL& c) { c.onStationState(static_cast<std::int16_t>(id), state); });
}

void onLostFrame(std::int32_t terminal, std::int32_t missing) {
  sendToControl([terminal, missing](QDXCCTL& c) { c.onLostFrame(static_cast<std::int16_t>(terminal), missing); });
}

void onDeviceInfo(std::int32_t terminal, const std::uint8_t* info) {
  auto b = copyBlock(info, QDX_DEVICE_INFO_SIZE);
  sendToControl([terminal, b](QDXCCTL& c) { c.onDeviceInfo(static_cast<std::int16_t>(terminal), dataOf(b)); });
}

void onStationConfig(std::int32_t id, const std::uint8_t* config) {
  auto b = copyBlock(config, QDX_STATION_CONFIG_SIZE);
  sendToControl([id, b](QDXCCTL& c) { c.onStationConfig(static_cast<std::int16_t>(id), dataOf(b)); });
}

// Result notices are posted: the library thread does not wait for the handler.
void onSendResult(std::int32_t value) {
  postToControl([value](QDXCCTL& c) { c.onSendResult(value); });
}

void onAlive(std::int32_t id, const char* text) {
  std::optional<std::string> t;
  if (text) t = text;
  // A null text reaches the handler as null, which keeps it apart from an empty text.
  sendToControl([id, t](QDXCCTL& c) { c.onAlive(static_cast<std::int16_t>(id), t ? &*t : nullptr); });
}

void onGetConfig(std::int32_t id, const std::uint8_t* config) {
  auto b = copyBlock(config, QDX_STATION_CONFIG_SIZE);
  sendToControl([id, b](QDXCCTL& c) { c.onGetConfig(static_cast<std::int16_t>(id), dataOf(b)); });
}

void onSendConfig(std::int32_t value) {
  postToControl([value](QDXCCTL& c) { c.onSendConfig(value); });
}

void onStatus(std::int32_t id, const std::uint8_t* status) {
  // A status block is taken as 8 bytes.
  auto b = copyBlock(status, 8);
  sendToControl([id, b](QDXCCTL& c) { c.onStatus(static_cast<std::int16_t>(id), dataOf(b)); });
}

void onNetClosed(std::int32_t flag) {
  auto shared = currentShared();
  if (!shared) return;
  // The library names the network it tells of: a start on the host's thread may have overtaken
  // the notice.
  const auto session = shared->netSession.load();
  // The epoch is read here on the library thread as the notice arrives: the library's session
  // number (netSession called with no record) when it has one, else the count of opens. The
  // handler gets it to tell which network the close belongs to.
  const std::uint64_t epoch = session ? session(nullptr) : shared->netEpoch.load();
  auto apply = [shared, flag, epoch] {
    if (shared->control) shared->control->onNetClosed(flag, epoch);
  };
  // On the host's thread (nothing was polling) it is handled at once. From a library thread it
  // is posted, as the host's thread may be starting a network right then.
  if (shared->loop.isOwnerThread())
    apply();
  else
    shared->loop.post(std::move(apply));
}

// Trace text, hardware test results and slot 13 are accepted and dropped.
void onIgnoreText(const char*) {}
void onIgnoreId(std::int32_t) {}
void onUnused(std::int32_t, std::int32_t) {}

// Answers 0 when no control is current, else the current control's continuePolling flag, which
// CloseNetwork and the destructor set to 0.
std::int32_t onContinuePolling() {
  auto shared = currentShared();
  return shared ? shared->continuePolling.load() : 0;
}

}  // namespace

// Replaces any earlier registration: the control set last receives every notice.
void setCurrent(std::shared_ptr<LinkShared> shared) {
  std::lock_guard lock(currentMutex);
  current = std::move(shared);
}

// Compares by pointer, so a control being destroyed does not clear a newer control's registration.
void clearCurrent(const LinkShared* shared) {
  std::lock_guard lock(currentMutex);
  if (current.get() == shared) current.reset();
}

// Slots start zeroed; downloadProgress stays null while every other slot points at a function
// above.
QDX_CallbackTable callbackTable() {
  QDX_CallbackTable t{};
  t.dataReady = &onDataReady;
  t.error = &onError;
  t.stationState = &onStationState;
  t.lostFrame = &onLostFrame;
  t.deviceInfo = &onDeviceInfo;
  t.stationConfig = &onStationConfig;
  t.sendResult = &onSendResult;
  t.aliveResult = &onAlive;
  t.getConfigResult = &onGetConfig;
  t.sendConfigResult = &onSendConfig;
  t.statusResult = &onStatus;
  t.netClosed = &onNetClosed;
  t.trace = &onIgnoreText;
  t.unused13 = &onUnused;
  t.hwTestResult = &onIgnoreId;
  t.downloadProgress = nullptr;
  t.continuePolling = &onContinuePolling;
  return t;
}

}  // namespace ravlin::linkcontrol::bridge
