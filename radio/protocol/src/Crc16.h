#pragma once

#include <cstddef>
#include <cstdint>

namespace qdx {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kEsc = 0x1B;
constexpr uint16_t kCrcInit = 0x5A5A;

uint16_t crc16(const uint8_t* bytes, std::size_t n, uint16_t crc = kCrcInit);

inline bool needsEscape(uint8_t b) { return b == kStx || b == kCr || b == kEsc; }

// Largest frame on the wire: STX, every byte of header, data and CRC escaped, CR.
constexpr std::size_t kMaxWireFrame = 1 + 2 * (4 + 255 + 2) + 1;

// Builds the wire frame of `body` (address, type, L, data); out needs kMaxWireFrame bytes.
std::size_t buildFrame(const uint8_t* body, std::size_t n, uint8_t* out);

}  // namespace qdx
