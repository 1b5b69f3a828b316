/*
 * Encodes and decodes little-endian values in a byte buffer. Writes append to the end, while reads
 * advance a separate position through take, which checks the remaining length. Text variants go
 * out as Windows-1252 bytes mapped to UTF-16 units and come back through UTF-8 to Windows-1252. A
 * failed variant read restores the position to where it began.
 */
#include "platform/automation/PersistStream.h"

#include "platform/text/CodePage.h"

namespace ravlin::platform {

namespace {
// Writes the low n bytes, least significant first: v = 0x0102 with n = 2 gives 02 01.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t getLe(const std::uint8_t* at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}
// Handles code points up to 0xFFFF only, which is all a single UTF-16 unit can hold.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

void PersistStream::writeU32(std::uint32_t v) { putLe(bytes_, v, 4); }

bool PersistStream::writeVariant(const Variant& v) {
  if (auto p = v.asI2()) {
    putLe(bytes_, 2, 2);
    putLe(bytes_, static_cast<std::uint16_t>(*p), 2);
  } else if (auto p = v.asI4()) {
    putLe(bytes_, 3, 2);
    putLe(bytes_, static_cast<std::uint32_t>(*p), 4);
  } else if (auto p = v.asText()) {
    putLe(bytes_, 8, 2);
    // Windows-1252 bytes all lie in the basic plane: one UTF-16 unit each.
    putLe(bytes_, static_cast<std::uint32_t>((p->size() + 1) * 2), 4);
    for (unsigned char c : *p) putLe(bytes_, text::cp1252ToUnicode(c), 2);
    putLe(bytes_, 0, 2);
  } else {
    return false;
  }
  return true;
}

bool PersistStream::take(std::size_t n, const std::uint8_t*& at) {
  // Subtracting instead of adding avoids overflow for a huge n; pos_ never exceeds the size, so
  // the difference cannot wrap.
  if (bytes_.size() - pos_ < n) return false;
  at = bytes_.data() + pos_;
  pos_ += n;
  return true;
}

std::optional<std::uint32_t> PersistStream::readU32() {
  const std::uint8_t* at = nullptr;
  if (!take(4, at)) return std::nullopt;
  return getLe(at, 4);
}

std::optional<Variant> PersistStream::readVariant() {
  const std::size_t start = pos_;
  const std::uint8_t* at = nullptr;
  auto fail = [&]() -> std::optional<Variant> {
    pos_ = start;
    return std::nullopt;
  };
  if (!take(2, at)) return fail();
  switch (getLe(at, 2)) {
    case 2:
      if (!take(2, at)) return fail();
      return Variant::i2(static_cast<std::int16_t>(getLe(at, 2)));
    case 3:
      if (!take(4, at)) return fail();
      return Variant::i4(static_cast<std::int32_t>(getLe(at, 4)));
    case 8: {
      if (!take(4, at)) return fail();
      const std::uint32_t count = getLe(at, 4);
      // A zero count is still read as empty text, although writeVariant never writes one.
      if (count == 0) return Variant::text({});
      // The count is in bytes and includes the terminating zero unit: "Hi" gives count 6, and the
      // loop reads units at 0 and 2, stopping before the zero at 4.
      if (count % 2 != 0 || !take(count, at)) return fail();
      std::string utf8;
      for (std::uint32_t i = 0; i + 2 < count; i += 2) {
        const char32_t unit = getLe(at + i, 2);
        // Surrogates have no Windows-1252 byte; they read as the replacement character.
        appendUtf8(utf8, (unit >= 0xD800 && unit <= 0xDFFF) ? U'?' : unit);
      }
      return Variant::text(text::utf8ToCp1252(utf8));
    }
    default:
      return fail();
  }
}

}  // namespace ravlin::platform
