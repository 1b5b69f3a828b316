/*
 * Implements one base station's properties and commands over the shared link context. Every
 * library call for a station first selects it with setCmdSatAddr(satId_), then runs the command.
 * When the context is not ready or satId_ is negative, the call returns False without reaching the
 * library. The configuration lives in cfg_. SetConfiguration sends it with NewSatID and records
 * pendingId_, which stays set until the control calls confirmWrite or failWrite.
 */
#include "radio/linkcontrol/Sat.h"

namespace ravlin::linkcontrol {

using platform::HResult;

// newSatId_ starts equal to id, so a SetConfiguration without setNewSatID keeps the station's
// current ID.
Sat::Sat(std::int16_t id, std::shared_ptr<LinkContext> context) : ctx_(std::move(context)), satId_(id), newSatId_(id) {}

// No check against other stations' IDs here; storeStationConfig only applies a received ID when no
// other station already has it.
HResult Sat::setSatID(std::int16_t v) {
  satId_ = v;
  return HResult::Ok;
}

HResult Sat::Enabled(std::int32_t& out) {
  if (!ctx_->ready() || satId_ < 0) return HResult::False;
  if (!ctx_->fns->setCmdSatAddr(ctx_->handle, static_cast<std::uint16_t>(satId_))) return HResult::False;
  std::int32_t state = 0;
  if (!ctx_->fns->getSatState(ctx_->handle, &state)) return HResult::False;
  // Any state other than QDX_STATION_OFF, sleeping included, counts as enabled (1). The result is
  // cached for storedEnabled.
  enabled_ = state == QDX_STATION_OFF ? 0 : 1;
  out = enabled_;
  return HResult::Ok;
}

HResult Sat::setEnabled(std::int32_t v) {
  const bool on = v != 0;
  // Without a usable library, only a request matching the stored state succeeds, and nothing
  // changes.
  if (!ctx_->ready() || satId_ < 0) return on == (enabled_ != 0) ? HResult::Ok : HResult::False;
  if (!ctx_->fns->setCmdSatAddr(ctx_->handle, static_cast<std::uint16_t>(satId_))) return HResult::False;
  // The stored value may predate the library's own state (a new Sat takes 1, the library may
  // have switched the station off): the put is skipped only when the library already agrees.
  std::int32_t state = 0;
  if (ctx_->fns->getSatState(ctx_->handle, &state) && (state != QDX_STATION_OFF) == on) {
    enabled_ = on;
    return HResult::Ok;
  }
  if (!ctx_->fns->setSatState(ctx_->handle, v)) return HResult::False;
  enabled_ = on;
  return HResult::Ok;
}

HResult Sat::command(std::int32_t (*fn)(QDXPH*)) {
  if (!ctx_->ready() || satId_ < 0) return HResult::False;
  if (!ctx_->fns->setCmdSatAddr(ctx_->handle, static_cast<std::uint16_t>(satId_))) return HResult::False;
  return fn(ctx_->handle) ? HResult::Ok : HResult::False;
}

HResult Sat::Alive() { return ctx_->ready() ? command(ctx_->fns->alive) : HResult::False; }
HResult Sat::GetConfiguration() { return ctx_->ready() ? command(ctx_->fns->getConfig) : HResult::False; }
HResult Sat::GetStatus() { return ctx_->ready() ? command(ctx_->fns->status) : HResult::False; }

// Sends a copy of cfg_ carrying newSatId_, with PID and both RF versions zeroed, addressed to the
// current satId_. Example: satId_ 3 and newSatId_ 7 address station 3 with a block for ID 7; SatID
// stays 3 until confirmWrite makes it 7.
HResult Sat::SetConfiguration() {
  if (!ctx_->ready() || satId_ < 0) return HResult::False;
  StationConfig c = cfg_;
  c.stationId = newSatId_;
  c.pid = 0;
  c.rfMinProtocolVersion = 0;
  c.rfMaxProtocolVersion = 0;
  const auto block = encodeStationConfig(c);
  if (!ctx_->fns->setCmdSatAddr(ctx_->handle, static_cast<std::uint16_t>(satId_))) return HResult::False;
  if (!ctx_->fns->setBuffer(ctx_->handle, block.data(), static_cast<std::int16_t>(block.size()))) return HResult::False;
  if (!ctx_->fns->sendConfig(ctx_->handle)) return HResult::False;
  // Set only after sendConfig was accepted, so a refused send leaves no pending write for
  // onSendConfig to match.
  pendingId_ = newSatId_;
  return HResult::Ok;
}

void Sat::confirmWrite() {
  // Without a pending write, satId_ is left as it is.
  if (pendingId_) satId_ = *pendingId_;
  pendingId_.reset();
}

void Sat::storeConfig(const StationConfig& c) {
  // Through the puts, so the two flags become 0 or 1.
  setBufferSize(c.bufferSize);
  setMinBackOff(c.minBackOff);
  setMaxBackOff(c.maxBackOff);
  setPowerSave(c.powerSave);
  setBaudRateRF(c.baudRateRF);
  setBufferThreshold(c.bufferThreshold);
  setFrameLife(c.frameLife);
  setInterface(c.interface);
  setBaudRateRS(c.baudRateRS);
  setDirect(c.direct);
  setPID(c.pid);
  setRFMinProtocolVersion(c.rfMinProtocolVersion);
  setRFMaxProtocolVersion(c.rfMaxProtocolVersion);
  setPreambleLength(c.preambleLength);
}

}  // namespace ravlin::linkcontrol
