#pragma once
// A persistence stream: the little-endian bytes an object saves itself to and loads itself from.
// Variants are stored as their 2-byte type code and value (I2 2 bytes, I4 4 bytes, BSTR a 4-byte
// byte count including the terminating zero character, then UTF-16 characters and the zero).
// Reading past the end fails and leaves the read position where it was.

#include "platform/automation/Variant.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ravlin::platform {

class PersistStream {
 public:
  PersistStream() = default;
  explicit PersistStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t position() const { return pos_; }

  void writeU32(std::uint32_t v);
  // Writes I2, I4 and BSTR variants; false (nothing written) for any other type.
  bool writeVariant(const Variant& v);

  std::optional<std::uint32_t> readU32();
  // Reads an I2, I4 or BSTR variant; nullopt for a short stream or another type code.
  std::optional<Variant> readVariant();

 private:
  bool take(std::size_t n, const std::uint8_t*& at);
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace ravlin::platform
