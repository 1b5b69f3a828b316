/*
 * Holds one terminal's settings and its last received record, and sends data back to it through
 * the shared link context. storeData truncates and zero-fills the record that DeviceData later
 * returns as bytes or as text, depending on the mode. DataWrite builds a zero-filled 243-byte
 * buffer from the variant and checks the length. It converts the buffer in modes 2 and 4, then
 * passes it and the target ID to the library before sending. Sending happens only while the
 * control has marked the device as inside its DataEvent.
 */
#include "radio/linkcontrol/Device.h"

#include "platform/text/OemCodePage.h"

#include <cstdio>

namespace ravlin::linkcontrol {

using platform::HResult;
using platform::Variant;

Device::Device(std::int16_t id, std::int32_t mode, std::shared_ptr<LinkContext> context)
    : ctx_(std::move(context)), devId_(id), mode_(mode) {}

bool Device::storeData(const std::uint8_t* bytes, std::size_t n) {
  // A 300-byte record keeps 244 bytes and returns false; a 10-byte record keeps all 10 and returns
  // true.
  const std::size_t kept = n < kMaxData ? n : kMaxData;
  // Zeroing first means no bytes of an older, longer record remain past the new length.
  data_.fill(0);
  std::copy(bytes, bytes + kept, data_.begin());
  dataLen_ = static_cast<std::int16_t>(kept);
  return kept == n;
}

bool Device::DataWrite(const Variant& data, std::int16_t len) {
  constexpr std::size_t kBuffer = 243;
  std::string buffer(kBuffer, '\0');
  // For numbers, given stays 243, so only the kMaxWrite limit bounds len; for text and bytes it is
  // their true size.
  std::size_t given = kBuffer;  // numbers: their digits, zero bytes after them
  auto fill = [&](const std::string& s) {
    // Input longer than 243 bytes is cut here, though given still records its full size.
    std::copy_n(s.begin(), std::min(s.size(), kBuffer), buffer.begin());
  };
  char text[400];
  if (auto p = data.asText()) {
    fill(*p);
    // A three-byte text such as "ABC" with len 5 is refused below, since 5 is more than 3.
    given = p->size();
  } else if (auto p = data.asBytes()) {
    fill(std::string(p->begin(), p->end()));
    given = p->size();
  } else if (auto p = data.asI2()) {
    std::snprintf(text, sizeof text, "%d", *p);
    fill(text);
  } else if (auto p = data.asI4()) {
    std::snprintf(text, sizeof text, "%d", *p);
    fill(text);
  } else if (auto p = data.asByte()) {
    std::snprintf(text, sizeof text, "%d", *p);
    fill(text);
  } else if (data.asR4() || data.asR8()) {
    const double v = data.asR4() ? *data.asR4() : *data.asR8();
    std::snprintf(text, sizeof text, "%f100.50", v);
    fill(text);
  } else {
    ctx_->log.write("Error on type of Data to write ...");
    return false;
  }
  // Each of these refusals raises the send-data error; unsupported types above only log.
  if (len < 0 || len > kMaxWrite || static_cast<std::size_t>(len) > given) {
    ctx_->log.writef("Error writing Data, length %d refused (at most %d bytes of the %zu given) ..", len,
                     static_cast<int>(kMaxWrite), given < kBuffer ? given : std::size_t{kMaxWrite});
    ctx_->error(errors::kSendData);
    return false;
  }
  if (mode_ == 2 || mode_ == 4) {
    // The conversion ends at the first zero byte: what follows it goes out as zeros.
    buffer = text::cp1252ToOem(buffer.substr(0, buffer.find('\0')));
    // Padding back to 243 bytes keeps the zeros after the text, so the len passed to setBuffer
    // stays inside the buffer.
    buffer.resize(kBuffer, '\0');
  }
  // A context that is not ready ends the call with false, without a log line or an error event.
  if (!ctx_->ready()) return false;
  // A refused buffer or target must not let an older buffer go out.
  if (!ctx_->fns->setBuffer(ctx_->handle, reinterpret_cast<const std::uint8_t*>(buffer.data()), len) ||
      !ctx_->fns->setCmdTerm2W(ctx_->handle, static_cast<std::uint16_t>(devId_))) {
    ctx_->log.write("Error writing Data, buffer refused by the DLL ..");
    ctx_->error(errors::kSendData);
    return false;
  }
  // This is checked only after the buffer and target are handed over: outside a DataEvent they are
  // set, but send is never called.
  if (!inDataEvent_) {
    ctx_->log.write("Error writing Data, No DataEvent context ..");
    return false;
  }
  // A failed send is only logged; no error event is raised here.
  if (!ctx_->fns->send(ctx_->handle)) {
    ctx_->log.write("Error Sending Data, DLL Error ..");
    return false;
  }
  return true;
}

Variant Device::DeviceData() const {
  const std::string bytes(reinterpret_cast<const char*>(data_.data()), static_cast<std::size_t>(dataLen_));
  // Mode 1 returns all DataLen bytes, zeros included; the other modes cut at the first zero, or
  // keep the whole record when it has none.
  if (mode_ == 1) return Variant::bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  std::string text = bytes.substr(0, bytes.find('\0'));
  // Only modes 2 and 3 convert from OEM, whereas DataWrite converts in modes 2 and 4.
  if (mode_ == 2 || mode_ == 3) text = text::oemToCp1252(text);
  return Variant::text(text);
}

}  // namespace ravlin::linkcontrol
