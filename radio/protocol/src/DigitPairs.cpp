/*
 * Packs adjacent ASCII digit pairs into single bytes and spreads them back. Packing refuses input
 * holding any byte of 0x80 or more, so each high byte in packed data stands for one pair.
 */
#include "DigitPairs.h"

#include <cstring>

namespace qdx {

namespace {
bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }
}  // namespace

bool packDigitPairs(const uint8_t* in, std::size_t n, uint8_t* out, std::size_t& outLen) {
    for (std::size_t i = 0; i < n; ++i) {
        if (in[i] >= 0x80) {
            if (n) std::memcpy(out, in, n);
            outLen = n;
            return false;
        }
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < n;) {
        if (i + 1 < n && isDigit(in[i]) && isDigit(in[i + 1])) {
            // "42" becomes 0x80 + 42 = 0xAA, and "99" gives the largest value, 0xE3.
            out[k++] = static_cast<uint8_t>(0x80 + 10 * (in[i] - '0') + (in[i + 1] - '0'));
            i += 2;
        } else {
            // A digit without a digit after it is copied as is, so "123" packs to 0x8C then '3'.
            out[k++] = in[i++];
        }
    }
    outLen = k;
    return true;
}

std::size_t unpackedSize(const uint8_t* in, std::size_t n, bool packed) {
    if (!packed) return n;
    std::size_t size = 0;
    for (std::size_t i = 0; i < n; ++i) size += in[i] >= 0x80 ? 2 : 1;
    return size;
}

void unpackDigitPairs(const uint8_t* in, std::size_t n, bool packed, uint8_t* out) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t b = in[i];
        if (packed && b >= 0x80) {
            // 0xAA gives v = 42, which unpacks to '4' then '2'.
            const unsigned v = b - 128u;
            out[k++] = static_cast<uint8_t>('0' + v / 10);
            out[k++] = static_cast<uint8_t>('0' + v % 10);
        } else {
            out[k++] = b;
        }
    }
}

}  // namespace qdx
