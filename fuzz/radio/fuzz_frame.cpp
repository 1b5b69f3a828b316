// The answer reader of the frame layer, fed with whatever a station could send back,
// and the terminal-frame handling that a poll answer leads to.
#include "DigitPairs.h"
#include "FrameLink.h"
#include "TerminalQueue.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A byte line that plays the fuzz input back as a station's answers. Reads fail with a timeout
// until a lone 0x0D has been written, and again once the input is used up.
class FuzzLine : public ravlin::serial::ByteLine {
public:
    FuzzLine(const uint8_t* d, size_t n) : data_(d), size_(n) {}
    ravlin::serial::SerialResult read(uint8_t* buf, size_t n, int, size_t& got) override {
        got = 0;
        if (!armed_ || pos_ >= size_)
            return ravlin::serial::SerialResult::fail(ravlin::serial::SerialError::Timeout, "end of input");
        // Hand the bytes over in uneven pieces, as a real line does.
        const size_t piece = 1 + (data_[pos_] % 7);
        while (got < n && got < piece && pos_ < size_) buf[got++] = data_[pos_++];
        return ravlin::serial::SerialResult::ok();
    }
    ravlin::serial::SerialResult write(const uint8_t* b, size_t n) override {
        // Only a single-byte write of 0x0D arms reading; every other write is accepted and
        // discarded.
        if (n == 1 && b[0] == 0x0D) armed_ = true;
        return ravlin::serial::SerialResult::ok();
    }
    ravlin::serial::SerialResult flushInput() override { return ravlin::serial::SerialResult::ok(); }
    bool done() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool armed_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks which of the four link calls starts the rotation. Rounds stop after
    // eight or when the input runs out.
    const uint8_t mode = data[0];
    FuzzLine line(data + 1, size - 1);
    qdx::FrameLink link;
    link.attach(&line, 25, nullptr);
    qdx::TerminalQueue queue;
    for (int round = 0; round < 8 && !line.done(); ++round) {
        uint8_t answer[qdx::FrameLink::kMaxAnswerData];
        int len = 0;
        int r;
        switch ((mode + round) % 4) {
        case 0: r = link.poll(2049, answer, len); break;
        case 1: r = link.sendCommand(2049, nullptr, 0, 5); break;
        case 2: r = link.sendData(2049, answer, 3); break;
        default: r = link.acknowledge(2049); break;
        }
        char text[82];
        link.readNakAnswer(text, sizeof text);
        // Only successful answers of at least 5 bytes reach the queue, because the unpacking below
        // skips a five-byte header.
        if (r != qdx::kOk || len < 5) continue;
        if (len > qdx::FrameLink::kMaxAnswerData) __builtin_trap();
        if (queue.add(answer, len, 2049)) {
            for (const auto& f : queue.takeInOrder()) {
                // Bit 0x80 of byte 2 selects packed digit pairs, and unpackedSize sizes the buffer
                // before unpacking the data after the header.
                const bool packed = (f.bytes[2] & 0x80) != 0;
                const size_t n = f.len - 5u;
                const size_t need = qdx::unpackedSize(f.bytes + 5, n, packed);
                std::vector<uint8_t> out(need);
                if (need) qdx::unpackDigitPairs(f.bytes + 5, n, packed, out.data());
            }
        }
        // Caps the queue at 64 frames so that frames which never complete cannot grow it across
        // rounds.
        if (queue.queue.size() > 64) queue.dropAll();
    }
    return 0;
}
