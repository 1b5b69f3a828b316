/*
 * Computes a table-driven CRC-16 (polynomial 0x1021, most significant bit first, starting from
 * 0x5A5A) and uses it to build a wire frame: STX, the escaped body, the escaped CRC high byte then
 * low byte, and an unescaped CR.
 */
#include "Crc16.h"

#include <array>

namespace qdx {

namespace {

constexpr std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i << 8);
        for (int k = 0; k < 8; ++k) c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
        t[i] = c;
    }
    return t;
}

constexpr auto kTable = makeTable();

}  // namespace

uint16_t crc16(const uint8_t* bytes, std::size_t n, uint16_t crc) {
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

std::size_t buildFrame(const uint8_t* body, std::size_t n, uint8_t* out) {
    std::size_t k = 0;
    out[k++] = kStx;
    auto put = [&](uint8_t b) {
        if (needsEscape(b)) out[k++] = kEsc;
        out[k++] = b;
    };
    for (std::size_t i = 0; i < n; ++i) put(body[i]);
    // The CRC covers only the unescaped body, so a receiver feeding the body and both CRC bytes
    // through crc16 ends at 0, which is what transact checks.
    const uint16_t crc = crc16(body, n);
    put(static_cast<uint8_t>(crc >> 8));
    put(static_cast<uint8_t>(crc & 0xFF));
    out[k++] = kCr;
    return k;
}

}  // namespace qdx
