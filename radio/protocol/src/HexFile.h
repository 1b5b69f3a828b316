#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qdx {

// One Intel HEX record. Only '0'-'9' and 'A'-'F' are hexadecimal digits; any
// other character counts as 0 in its place.
struct HexRecord {
    bool valid = false;
    int type = -1;
    int count = 0;
    uint16_t address = 0;
    uint32_t absoluteAddress = 0;  // type 0: base + address
    std::vector<uint8_t> data;
};

class HexParser {
public:
    // Parses ":" + pairs; types 2 to 5 set the address base for later data records.
    HexRecord parse(const std::string& text);
    void resetBase() { base_ = 0; }
    uint32_t base() const { return base_; }

private:
    uint32_t base_ = 0;
};

// The longest record there is: ':' and the pairs of count, address, type, 255 data bytes and
// checksum.
constexpr std::size_t kMaxHexRecordText = 1 + 2 * (1 + 2 + 1 + 255 + 1);

enum class HexRead { Record, EndOfFile, TooLong, Cancelled };

// Reads the next record's text from a program file: characters up to a ':' are skipped, the
// record ends at the first character that is not a hexadecimal digit. A text longer than any
// record stops the read at once (TooLong), so a file of digits without end costs no memory.
// `cancel`, when set, ends a long read (Cancelled).
HexRead readHexRecord(std::FILE* f, std::string& text, const std::atomic<bool>* cancel = nullptr);

}  // namespace qdx
