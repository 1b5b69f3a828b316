#pragma once

#include <cstddef>
#include <cstdint>

namespace qdx {

// Packs pairs of ASCII digits into one byte each (0x80 + 10a + b). Data holding a byte
// of 0x80 or more are copied unchanged and the result is false. `out` needs n bytes.
bool packDigitPairs(const uint8_t* in, std::size_t n, uint8_t* out, std::size_t& outLen);

// Number of bytes the data give once packed pairs are spread back into two digits.
std::size_t unpackedSize(const uint8_t* in, std::size_t n, bool packed);

// Writes the unpacked data (unpackedSize bytes) into out.
void unpackDigitPairs(const uint8_t* in, std::size_t n, bool packed, uint8_t* out);

}  // namespace qdx
