#pragma once
// One radio terminal: the last data it sent and the way back to it. A host answers a terminal
// only from inside that terminal's DataEvent: DataWrite is refused at any other time.

#include "platform/automation/Variant.h"
#include "radio/linkcontrol/LinkContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace ravlin::linkcontrol {

class Device {
 public:
  using HResult = platform::HResult;
  using Variant = platform::Variant;
  static constexpr std::size_t kMaxData = 244;   // bytes kept of one record
  static constexpr std::int16_t kMaxWrite = QDX_MAX_SEND_DATA;

  Device(std::int16_t id, std::int32_t mode, std::shared_ptr<LinkContext> context);

  std::int16_t DevID() const { return devId_; }
  HResult setDevID(std::int16_t v) { devId_ = v; return HResult::Ok; }
  std::int32_t Enabled() const { return enabled_; }
  HResult setEnabled(std::int32_t v) { enabled_ = v; return HResult::Ok; }
  std::int16_t BufferSize() const { return bufferSize_; }
  HResult setBufferSize(std::int16_t v) { bufferSize_ = v; return HResult::Ok; }
  std::int16_t RFMaxProtocolVersion() const { return rfMax_; }
  HResult setRFMaxProtocolVersion(std::int16_t v) { rfMax_ = v; return HResult::Ok; }
  std::int16_t RFMinProtocolVersion() const { return rfMin_; }
  HResult setRFMinProtocolVersion(std::int16_t v) { rfMin_ = v; return HResult::Ok; }
  std::int16_t PID() const { return pid_; }
  HResult setPID(std::int16_t v) { pid_ = v; return HResult::Ok; }

  // Sends the first `len` bytes of `data` to the terminal: a text (one byte per character), an
  // integer or byte (its decimal digits, zero bytes after them up to len), a float. True when
  // the library took the send; its outcome comes later (ErrorEvent 14 on failure). Refused
  // (false, ErrorEvent 14 for a bad length): outside this terminal's DataEvent, a len above 240
  // or beyond the text or bytes given, another data type, a library that refuses the buffer.
  bool DataWrite(const Variant& data, std::int16_t len);
  // The last data: a byte array in Mode 1, else text up to the first zero byte (OEM to ANSI in
  // Modes 2 and 3).
  Variant DeviceData() const;
  std::int16_t DataLen() const { return dataLen_; }

  // The control's side.
  void setMode(std::int32_t mode) { mode_ = mode; }
  std::int32_t mode() const { return mode_; }
  // Stores a record's data (at most kMaxData bytes are kept; true when all were).
  bool storeData(const std::uint8_t* bytes, std::size_t n);
  void setInDataEvent(bool on) { inDataEvent_ = on; }

 private:
  std::shared_ptr<LinkContext> ctx_;
  std::int16_t devId_;
  std::int32_t enabled_ = 1;
  std::int16_t bufferSize_ = 0, rfMax_ = 0, rfMin_ = 0, pid_ = 0;
  bool inDataEvent_ = false;
  std::array<std::uint8_t, kMaxData> data_{};
  std::int16_t dataLen_ = 0;
  std::int32_t mode_;
};

}  // namespace ravlin::linkcontrol
