/* Records of the radio protocol library's data pipe, as read with Do_ReadData:
 * L (bytes that follow, 5 + n), kind (255 two-way data, else 0), station ID and
 * terminal number (16 bits, low byte first each), then n >= 1 data bytes. */
#ifndef RAVLIN_QDX_PIPE_RECORD_H
#define RAVLIN_QDX_PIPE_RECORD_H

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>

namespace qdx {

struct PipeRecordView {
    uint8_t kind = 0;
    uint16_t stationId = 0;
    uint16_t terminal = 0;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
};

enum class PipeParse { Record, Incomplete, Malformed };

// Reads the record at the start of `bytes`; `used` is its size on Record.
// Incomplete asks for more bytes; Malformed means the stream is out of step.
inline PipeParse nextPipeRecord(const uint8_t* bytes, std::size_t n, PipeRecordView& rec, std::size_t& used) {
    used = 0;
    if (n == 0) return PipeParse::Incomplete;
    const std::size_t l = bytes[0];
    if (l < 6) return PipeParse::Malformed;
    if (n < l + 1) return PipeParse::Incomplete;
    rec.kind = bytes[1];
    rec.stationId = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    rec.terminal = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    rec.data = bytes + 6;
    rec.size = l - 5;
    used = l + 1;
    return PipeParse::Record;
}

// Writes one record into out (needs 6 + n bytes); false when n is 0 or above 250.
inline bool writePipeRecord(uint8_t kind, uint16_t stationId, uint16_t terminal, const uint8_t* data,
                            std::size_t n, uint8_t* out, std::size_t& size) {
    if (n < 1 || n > 250) return false;
    out[0] = static_cast<uint8_t>(5 + n);
    out[1] = kind;
    out[2] = static_cast<uint8_t>(stationId & 0xFF);
    out[3] = static_cast<uint8_t>(stationId >> 8);
    out[4] = static_cast<uint8_t>(terminal & 0xFF);
    out[5] = static_cast<uint8_t>(terminal >> 8);
    for (std::size_t i = 0; i < n; ++i) out[6 + i] = data[i];
    size = 6 + n;
    return true;
}

}  // namespace qdx
#endif

#endif
