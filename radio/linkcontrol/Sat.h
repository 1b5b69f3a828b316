#pragma once
// One base station of the network: its configuration as properties and the commands sent to it
// through the library. Answers arrive later as the control's events (AliveEvent, SatCfgEvent,
// StatusEvent; failures as ErrorEvent).

#include "platform/automation/Variant.h"
#include "radio/linkcontrol/LinkContext.h"
#include "radio/linkcontrol/StationConfigBlock.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ravlin::linkcontrol {

class Sat {
 public:
  using HResult = platform::HResult;
  Sat(std::int16_t id, std::shared_ptr<LinkContext> context);

  std::int16_t SatID() const { return satId_; }
  HResult setSatID(std::int16_t v);
  // The station's state from the library: 1 while on or sleeping, 0 while off. False (and `out`
  // untouched) when the library has no descriptor for it.
  HResult Enabled(std::int32_t& out);
  // Switches the station on (nonzero) or off through the library.
  HResult setEnabled(std::int32_t v);
  // The stored state, without asking the library.
  std::int32_t storedEnabled() const { return enabled_; }

  std::int16_t PID() const { return cfg_.pid; }
  HResult setPID(std::int16_t v) { cfg_.pid = v; return HResult::Ok; }
  std::int16_t RFMaxProtocolVersion() const { return cfg_.rfMaxProtocolVersion; }
  HResult setRFMaxProtocolVersion(std::int16_t v) { cfg_.rfMaxProtocolVersion = v; return HResult::Ok; }
  std::int16_t RFMinProtocolVersion() const { return cfg_.rfMinProtocolVersion; }
  HResult setRFMinProtocolVersion(std::int16_t v) { cfg_.rfMinProtocolVersion = v; return HResult::Ok; }
  std::int32_t BaudRateRS() const { return cfg_.baudRateRS; }
  HResult setBaudRateRS(std::int32_t v) { cfg_.baudRateRS = v; return HResult::Ok; }
  std::int32_t BaudRateRF() const { return cfg_.baudRateRF; }
  HResult setBaudRateRF(std::int32_t v) { cfg_.baudRateRF = v; return HResult::Ok; }
  std::int16_t BufferSize() const { return cfg_.bufferSize; }
  HResult setBufferSize(std::int16_t v) { cfg_.bufferSize = v; return HResult::Ok; }
  std::int16_t BufferThreshold() const { return cfg_.bufferThreshold; }
  HResult setBufferThreshold(std::int16_t v) { cfg_.bufferThreshold = v; return HResult::Ok; }
  std::int32_t Direct() const { return cfg_.direct; }
  HResult setDirect(std::int32_t v) { cfg_.direct = v != 0; return HResult::Ok; }
  std::int16_t FrameLife() const { return cfg_.frameLife; }
  HResult setFrameLife(std::int16_t v) { cfg_.frameLife = v; return HResult::Ok; }
  std::int16_t Interface() const { return cfg_.interface; }
  HResult setInterface(std::int16_t v) { cfg_.interface = v; return HResult::Ok; }
  std::int16_t MaxBackOff() const { return cfg_.maxBackOff; }
  HResult setMaxBackOff(std::int16_t v) { cfg_.maxBackOff = v; return HResult::Ok; }
  std::int16_t MinBackOff() const { return cfg_.minBackOff; }
  HResult setMinBackOff(std::int16_t v) { cfg_.minBackOff = v; return HResult::Ok; }
  std::int32_t PowerSave() const { return cfg_.powerSave; }
  HResult setPowerSave(std::int32_t v) { cfg_.powerSave = v != 0; return HResult::Ok; }
  std::int16_t PreambleLength() const { return cfg_.preambleLength; }
  HResult setPreambleLength(std::int16_t v) { cfg_.preambleLength = v; return HResult::Ok; }
  std::int16_t RxFree() const { return rxFree_; }
  HResult setRxFree(std::int16_t v) { rxFree_ = v; return HResult::Ok; }
  std::int16_t RxTotal() const { return rxTotal_; }
  HResult setRxTotal(std::int16_t v) { rxTotal_ = v; return HResult::Ok; }
  std::int16_t TxFree() const { return txFree_; }
  HResult setTxFree(std::int16_t v) { txFree_ = v; return HResult::Ok; }
  std::int16_t TxTotal() const { return txTotal_; }
  HResult setTxTotal(std::int16_t v) { txTotal_ = v; return HResult::Ok; }
  std::int16_t NewSatID() const { return newSatId_; }
  HResult setNewSatID(std::int16_t v) { newSatId_ = v; return HResult::Ok; }

  // Commands: Ok when the library started the command, False when it refused.
  HResult Alive();
  HResult GetConfiguration();
  HResult GetStatus();
  // Writes NewSatID and the configuration properties to the station. SatID takes NewSatID only
  // once the station has confirmed the write (confirmWrite()).
  HResult SetConfiguration();

  // The control's side: a received configuration block (the block's ID is applied by Sats),
  // and the outcome of this station's pending configuration write.
  void storeConfig(const StationConfig& c);
  void confirmWrite();
  void failWrite() { pendingId_.reset(); }
  bool writePending() const { return pendingId_.has_value(); }

 private:
  HResult command(std::int32_t (*fn)(QDXPH*));
  std::shared_ptr<LinkContext> ctx_;
  std::int16_t satId_;
  std::int16_t newSatId_;
  std::int32_t enabled_ = 1;
  StationConfig cfg_;
  std::int16_t rxFree_ = 0, rxTotal_ = 0, txFree_ = 0, txTotal_ = 0;
  std::optional<std::int16_t> pendingId_;
};

}  // namespace ravlin::linkcontrol
