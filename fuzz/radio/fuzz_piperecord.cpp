// The host-side reader of the data pipe, on any byte stream.
#include "qdx_pipe_record.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at < size) {
        qdx::PipeRecordView v;
        size_t used = 0;
        const auto r = qdx::nextPipeRecord(data + at, size - at, v, used);
        if (r != qdx::PipeParse::Record) break;
        // A record spans its payload plus six bytes, with at least one payload byte, and its data
        // must lie inside the input.
        if (used < 7 || used > size - at || v.size != used - 6 || v.data + v.size > data + size) __builtin_trap();
        uint8_t copy[256];
        size_t n = 0;
        // Writing back may fail only for payloads over 250 bytes, because 250 plus 6 fills the
        // 256-byte copy.
        if (!qdx::writePipeRecord(v.kind, v.stationId, v.terminal, v.data, v.size, copy, n) && v.size <= 250)
            __builtin_trap();
        // The rewrite must match the consumed bytes exactly.
        if (v.size <= 250 && (n != used || std::memcmp(copy, data + at, n) != 0)) __builtin_trap();
        at += used;
    }
    return 0;
}
