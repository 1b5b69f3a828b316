#pragma once
// The events of the radio link control. A host implements the ones it wants (the others do
// nothing) and connects the listener with QDXCCTL::Advise. Every event reaches the host on the
// thread that owns the control's event loop, in the order the library reported it.
//
// With Synchro set, DataEvent runs while the library's polling waits: a host answers the
// terminal from inside its DataEvent with Device::DataWrite.

#include <cstdint>
#include <functional>
#include <string>

namespace ravlin::linkcontrol {

class IQDXCCTLEvents {
 public:
  virtual ~IQDXCCTLEvents() = default;
  // The control's own errors and the library's (its code and text).
  virtual void ErrorEvent(std::int16_t /*ErrorID*/, const std::string& /*ErrorDesc*/) {}
  // A terminal's data record: Kind 255 two-way data, 0 one-way.
  virtual void DataEvent(std::int16_t /*SatID*/, std::int16_t /*DevID*/, std::int32_t /*Kind*/) {}
  // Answer of Sat::Alive; a failed command gives the negated SatID and "Base station not connected".
  virtual void AliveEvent(std::int16_t /*SatID*/, const std::string& /*Info*/) {}
  virtual void SatCfgEvent(std::int16_t /*SatID*/) {}
  virtual void StatusEvent(std::int16_t /*SatID*/) {}
  // A base station's state: 1 on, 2 off, 3 sleeping.
  virtual void SleepSatEvent(std::int16_t /*SatID*/, std::int16_t /*Status*/) {}
  virtual void LostFrameEvent(std::int16_t /*DevID*/, std::int32_t /*NumLostFrame*/) {}
  virtual void DeviceInfoEvent(std::int16_t /*DevID*/) {}
};

// A listener made of functions, for hosts that wire events to lambdas; unset ones do nothing.
struct QDXCCTLEventHandlers : IQDXCCTLEvents {
  std::function<void(std::int16_t, const std::string&)> onError;
  std::function<void(std::int16_t, std::int16_t, std::int32_t)> onData;
  std::function<void(std::int16_t, const std::string&)> onAlive;
  std::function<void(std::int16_t)> onSatCfg;
  std::function<void(std::int16_t)> onStatus;
  std::function<void(std::int16_t, std::int16_t)> onSleepSat;
  std::function<void(std::int16_t, std::int32_t)> onLostFrame;
  std::function<void(std::int16_t)> onDeviceInfo;

  void ErrorEvent(std::int16_t id, const std::string& d) override { if (onError) onError(id, d); }
  void DataEvent(std::int16_t s, std::int16_t d, std::int32_t k) override { if (onData) onData(s, d, k); }
  void AliveEvent(std::int16_t s, const std::string& i) override { if (onAlive) onAlive(s, i); }
  void SatCfgEvent(std::int16_t s) override { if (onSatCfg) onSatCfg(s); }
  void StatusEvent(std::int16_t s) override { if (onStatus) onStatus(s); }
  void SleepSatEvent(std::int16_t s, std::int16_t st) override { if (onSleepSat) onSleepSat(s, st); }
  void LostFrameEvent(std::int16_t d, std::int32_t n) override { if (onLostFrame) onLostFrame(d, n); }
  void DeviceInfoEvent(std::int16_t d) override { if (onDeviceInfo) onDeviceInfo(d); }
};

}  // namespace ravlin::linkcontrol
