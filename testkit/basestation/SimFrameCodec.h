#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravlin::testkit {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kSimStx = 0x02;
inline constexpr std::uint8_t kSimCr = 0x0D;
inline constexpr std::uint8_t kSimEsc = 0x1B;

// One request or answer of the base-station line, unescaped.
struct SimFrame {
    std::uint16_t address = 0; // wire address: station ID + 2048
    std::uint8_t type = 0;     // letter in bits 0-6, alternating bit in bit 7
    Bytes data;

    char letter() const { return static_cast<char>(type & 0x7F); }
    std::uint8_t bit() const { return type & 0x80; }
    bool operator==(const SimFrame&) const = default;
};

// Wire bytes of a frame: STX, escaped header, data and CRC, CR.
Bytes encodeSimFrame(const SimFrame& frame);

// Splits a byte stream into frames. Each feed() says whether a frame ended with that byte.
class SimFrameDecoder {
public:
    enum class Status { None, Frame, BadCrc, BadFormat };

    Status feed(std::uint8_t byte);
    void reset();

    // Valid after feed() reported Frame or BadCrc (frame) or any status but None (raw).
    const SimFrame& frame() const { return frame_; }
    const Bytes& raw() const { return raw_; }
    std::size_t noiseBytes() const { return noise_; }

private:
    enum class State { Idle, Body, Cr };

    void startFrame();

    State state_ = State::Idle;
    bool escaped_ = false;
    Bytes raw_;
    Bytes pendingRaw_;
    Bytes body_;
    SimFrame frame_;
    std::size_t noise_ = 0;
};

} // namespace ravlin::testkit
