/*
 * A bitwise CRC-16, MSB first: each byte is XORed into the high byte, then eight shifts, each
 * XORing 0x1021 when the top bit falls out.
 */
#include "basestation/SimCrc.h"

namespace ravlin::testkit {

std::uint16_t SimCrc::compute(const std::uint8_t* data, std::size_t size, std::uint16_t crc)
{
    for (std::size_t i = 0; i < size; ++i) {
        crc = static_cast<std::uint16_t>(crc ^ (data[i] << 8));
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top)
                crc ^= 0x1021;
        }
    }
    return crc;
}

} // namespace ravlin::testkit
