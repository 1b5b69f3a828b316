// The station download's program-file reader: records read from any bytes and parsed in turn,
// as the download reads them.
#include "HexFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

// fmemopen serves the fuzz bytes as a read-only stream, so readHexRecord reads them the way it
// reads a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* f = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    qdx::HexParser parser;
    std::string text;
    for (;;) {
        const qdx::HexRead r = qdx::readHexRecord(f, text);
        // The length of the text is checked after every read and not only after a record, so an
        // over-long line at an error or at the end is caught too.
        if (text.size() > qdx::kMaxHexRecordText) __builtin_trap();
        if (r != qdx::HexRead::Record) break;
        if (text.empty() || text[0] != ':') __builtin_trap();
        // The base is taken before parse, so a data record must land at the base in force before
        // it plus its own address: base 0x10000 and address 0x0020 give 0x10020.
        const uint32_t base = parser.base();
        const qdx::HexRecord rec = parser.parse(text);
        if (!rec.valid) continue;
        if (rec.count < 0 || rec.count > 255 || rec.data.size() != static_cast<size_t>(rec.count)) __builtin_trap();
        if (rec.type == 0 && rec.absoluteAddress != base + rec.address) __builtin_trap();
        // A type 1 record ends the reading, and nothing after it is parsed.
        if (rec.type == 1) break;
    }
    std::fclose(f);
    return 0;
}
