#pragma once
// BASIC-style number helpers: Str$, Val, CInt/CLng (halves to even), Chr$ and 16/32-bit checks.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/BasicErrors.h"

namespace ravlin::text {

// Str$: decimal text with one leading blank for 0 and positive numbers, "-" for negative ones.
std::string str(std::int64_t n);
// Str$ of a floating value: up to 15 significant digits, no leading zero before the point
// (" .5"), exponent form beyond that range (" 1E+15", " 1E-05").
std::string str(double x);

// Decimal text without any blank ("7", "-5"): numbers glued into frames.
std::string dec(std::int64_t n);

// Val: the number at the start of the text. Blanks, tabs and line feeds are skipped anywhere
// inside it; sign, fraction, exponent (E or D) and &H / &O prefixes are read; reading stops
// at the first character that cannot continue the number; no number gives 0.
double val(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double x);

// CInt / CLng: rounded halves to even, OverflowError outside the target range (NaN included).
std::int16_t cint(double x);
std::int32_t clng(double x);

[[noreturn]] void throwOverflow();

// Narrowing checks that raise OverflowError instead of wrapping.
inline std::int16_t toInt16(std::int64_t n) {
    if (n < -32768 || n > 32767) throwOverflow();
    return static_cast<std::int16_t>(n);
}
inline std::int32_t toInt32(std::int64_t n) {
    if (n < -2147483648LL || n > 2147483647LL) throwOverflow();
    return static_cast<std::int32_t>(n);
}
inline std::uint8_t toByte(std::int64_t n) {
    if (n < 0 || n > 255) throwOverflow();
    return static_cast<std::uint8_t>(n);
}

// Chr$: the one-character text of code 0..255, InvalidCallError otherwise.
std::string chr(std::int64_t code);

}  // namespace ravlin::text
