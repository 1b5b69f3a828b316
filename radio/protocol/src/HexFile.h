#pragma once

#include <cstdint>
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

}  // namespace qdx
