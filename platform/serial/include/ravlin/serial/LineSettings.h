#pragma once

namespace ravlin::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

// Character framing of a line; the default is 8N1.
struct LineSettings {
    int dataBits = 8;  // 7 or 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

}  // namespace ravlin::serial
