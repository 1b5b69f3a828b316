#pragma once
// The 50-byte configuration record of a base station; 16-bit words little-endian, 32-bit values
// as two little-endian words, low word first.

#include <array>
#include <cstdint>

namespace ravlin::linkcontrol {

struct StationConfig {
  std::int16_t stationId = 0;
  std::int16_t bufferSize = 0;
  std::int16_t minBackOff = 0;
  std::int16_t maxBackOff = 0;
  std::int32_t powerSave = 0;
  std::int32_t baudRateRF = 0;
  std::int16_t bufferThreshold = 0;
  std::int16_t frameLife = 0;
  std::int16_t interface = 0;
  std::int32_t baudRateRS = 0;
  std::int32_t direct = 0;
  std::int16_t pid = 0;
  std::int16_t rfMinProtocolVersion = 0;
  std::int16_t rfMaxProtocolVersion = 0;
  std::int16_t preambleLength = 0;
};

using StationConfigBytes = std::array<std::uint8_t, 50>;

// PID and the two versions are the station's own: a block to write carries them as 0.
StationConfigBytes encodeStationConfig(const StationConfig& c);
StationConfig decodeStationConfig(const std::uint8_t* block50);

}  // namespace ravlin::linkcontrol
