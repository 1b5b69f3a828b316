#pragma once

#include <cstdint>

namespace ravlin::testkit {

// splitmix64: the same seed gives the same faults on every machine.
class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed = 1) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; n must be at least 1.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool chance(unsigned perMille) { return perMille > 0 && below(1000) < perMille; }

private:
    std::uint64_t state_;
};

} // namespace ravlin::testkit
