#pragma once
// The line time-outs (ms) that the control accepts. The library takes 25 to 2000; these are the
// steps the control and every list that offers a time-out share.
#include <array>
#include <cstdint>

namespace ravlin::linkcontrol {

inline constexpr std::array<std::int16_t, 6> kTimeOutsAccepted = {50, 100, 200, 500, 1000, 2000};

}  // namespace ravlin::linkcontrol
