#pragma once

#include <cstddef>
#include <cstdint>

namespace ravlin::testkit {

// CRC-16 of the base-station line (polynomial 0x1021, MSB first, seed 0x5A5A), computed bit by
// bit so that it shares nothing with the library's table-driven code.
class SimCrc {
public:
    static constexpr std::uint16_t kSeed = 0x5A5A;

    static std::uint16_t compute(const std::uint8_t* data, std::size_t size, std::uint16_t crc = kSeed);
};

} // namespace ravlin::testkit
