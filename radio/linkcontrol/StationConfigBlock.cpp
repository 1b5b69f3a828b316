/*
 * Packs a StationConfig into the 50-byte record at fixed offsets and unpacks it with the same
 * helpers, so encode and decode share one layout. encode writes nothing to bytes 26 to 29 or 32 to
 * 49, and the value-initialised array leaves them 0.
 */
#include "radio/linkcontrol/StationConfigBlock.h"

namespace ravlin::linkcontrol {

namespace {
void put16(StationConfigBytes& b, int at, std::int32_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
void put32(StationConfigBytes& b, int at, std::int32_t v) {
  put16(b, at, v & 0xFFFF);
  // Worked example: 115200 is 0x0001C200, so bytes 10 to 13 become 00 C2 01 00.
  put16(b, at + 2, (static_cast<std::uint32_t>(v) >> 16) & 0xFFFF);
}
std::int16_t get16(const std::uint8_t* b, int at) { return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)); }
std::int32_t get32(const std::uint8_t* b, int at) {
  // Each word is widened through uint16 first, so a low word such as 0xC200 is not sign-extended
  // over the high word.
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(get16(b, at)) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(get16(b, at + 2))) << 16));
}
}  // namespace

StationConfigBytes encodeStationConfig(const StationConfig& c) {
  StationConfigBytes b{};
  put16(b, 0, c.stationId);
  put16(b, 2, c.bufferSize);
  put16(b, 4, c.minBackOff);
  put16(b, 6, c.maxBackOff);
  // powerSave is 32 bits in the struct but gets one word here: only its low 16 bits are stored,
  // and decode sign-extends that word.
  put16(b, 8, c.powerSave);
  put32(b, 10, c.baudRateRF);
  put16(b, 14, c.bufferThreshold);
  put16(b, 16, c.frameLife);
  put16(b, 18, c.interface);
  put32(b, 20, c.baudRateRS);
  put16(b, 24, c.direct);
  put16(b, 30, c.preambleLength);
  return b;
}

StationConfig decodeStationConfig(const std::uint8_t* b) {
  StationConfig c;
  c.stationId = get16(b, 0);
  c.bufferSize = get16(b, 2);
  c.minBackOff = get16(b, 4);
  c.maxBackOff = get16(b, 6);
  c.powerSave = get16(b, 8);
  c.baudRateRF = get32(b, 10);
  c.bufferThreshold = get16(b, 14);
  c.frameLife = get16(b, 16);
  c.interface = get16(b, 18);
  c.baudRateRS = get32(b, 20);
  c.direct = get16(b, 24);
  c.pid = get16(b, 26);
  // These two fields are single bytes, not words. Nothing past byte 31 is read, so the pointer
  // needs at least 32 readable bytes.
  c.rfMinProtocolVersion = b[28];
  c.rfMaxProtocolVersion = b[29];
  c.preambleLength = get16(b, 30);
  return c;
}

}  // namespace ravlin::linkcontrol
