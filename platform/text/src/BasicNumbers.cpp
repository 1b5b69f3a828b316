/*
 * Turns numbers into BASIC-style text and back, and converts floating values to 16- and 32-bit
 * integers with range checks. str builds on dec for whole numbers and reshapes a fifteen-digit
 * scientific print for floating values. val copies the text into a clean literal before handing it
 * to from_chars, while &H and &O literals go through radixValue. cint and clng share
 * roundHalfEven, out-of-range values throw OverflowError, and chr throws InvalidCallError.
 */
#include "platform/text/BasicNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ravlin::text {

std::string dec(std::int64_t n) {
    char buf[24];
    // Twenty-four bytes hold the longest int64 text (twenty characters with the sign), so the
    // conversion cannot fail and its error code is ignored.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    return std::string(buf, end);
}

std::string str(std::int64_t n) {
    std::string out = n < 0 ? "" : " ";
    out += dec(n);
    return out;
}

std::string str(double x) {
    if (std::isnan(x)) return " NaN";
    if (std::isinf(x)) return x < 0 ? "-1.#INF" : " 1.#INF";
    // Negative zero has its sign bit set but compares equal to 0, so it prints as " 0", not "-0".
    const bool negative = std::signbit(x) && x != 0.0;
    const double a = std::fabs(x);
    std::string out = negative ? "-" : " ";
    if (a == 0.0) return out + "0";
    // Fifteen significant digits, then decide between positional and exponent form.
    char buf[40];
    // "%.14e" gives one digit, the point and fourteen more, already rounded to fifteen significant
    // digits; for 0.5 it gives "5.00000000000000e-01", so after trailing zeros go the digits are
    // "5" and the exponent is -1.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    std::string s(buf);
    const auto ePos = s.find('e');
    std::string mantissa = s.substr(0, ePos);
    const int exponent = std::stoi(s.substr(ePos + 1));
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Exponents from -4 to 14 print positionally: 0.0001 (exponent -4) gives " .0001", while
    // 0.00001 (exponent -5) gives " 1E-05" and 1e15 gives " 1E+15".
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + e;
    }
    if (exponent < 0) {
        // For 0.5 the exponent -1 adds no zeros after the point, giving " .5"; for 0.0001 three
        // zeros come before the 1.
        return out + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto intDigits = static_cast<std::size_t>(exponent + 1);
    // 100.0 has the digits "1" and three integer places, so two zeros are added: " 100".
    if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
    // 123.45 has exponent 2, so the first three digits go before the point: " 123.45".
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

namespace {

// Blanks, tabs and line feeds are skipped anywhere inside a number, so "1 2 3" reads as 123.
bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

double radixValue(std::string_view text, std::size_t i, int radix) {
    std::uint64_t v = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (skipped(c)) continue;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        // Digits 8 and 9 end an octal number like any other character.
        if (d >= radix) break;
        any = true;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        // More than 32 bits of digits can be neither an Integer nor a Long, so reading ends in an
        // overflow.
        if (v > 0xFFFFFFFFull) throw OverflowError();
    }
    if (!any) return 0.0;
    // As in BASIC, a literal that fits 16 bits is an Integer, else a Long: &HFFFF is -1.
    if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(v));
    // Values above 16 bits are read as 32-bit two's complement: &HFFFFFFFF gives -1, while &H10000
    // stays 65536.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

double val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && skipped(text[i])) ++i;
    if (i < text.size() && text[i] == '&') {
        std::size_t j = i + 1;
        while (j < text.size() && skipped(text[j])) ++j;
        if (j < text.size() && (text[j] == 'H' || text[j] == 'h')) return radixValue(text, j + 1, 16);
        if (j < text.size() && (text[j] == 'O' || text[j] == 'o')) return radixValue(text, j + 1, 8);
        // A '&' followed by neither letter reads octal digits straight away, so "&17" gives 15.
        return radixValue(text, j, 8);
    }
    std::string number;
    bool sign = false, point = false, exponentMark = false, exponentSign = false;
    bool mantissaDigits = false, exponentDigits = false;
    // Only characters a literal may hold at their place are copied: one leading sign before any
    // digit, one point before the exponent, one exponent mark after a mantissa digit, and one
    // exponent sign before its digits. Anything else ends the number, so "--5" gives 0 and "7-1"
    // gives 7.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (skipped(c)) continue;
        if (c >= '0' && c <= '9') {
            number += c;
            (exponentMark ? exponentDigits : mantissaDigits) = true;
        } else if ((c == '+' || c == '-') && !exponentMark && !sign && number.empty()) {
            sign = true;
            if (c == '-') number += c;
        } else if ((c == '+' || c == '-') && exponentMark && !exponentSign && !exponentDigits) {
            exponentSign = true;
            number += c;
        } else if (c == '.' && !point && !exponentMark) {
            point = true;
            number += c;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && !exponentMark && mantissaDigits) {
            exponentMark = true;
            // D exponents are stored as 'e' so that from_chars reads them.
            number += 'e';
        } else {
            break;
        }
    }
    if (!mantissaDigits) return 0.0;
    if (exponentMark && !exponentDigits) {
        // "1E" or "1E-": the exponent adds nothing.
        number.erase(number.find('e'));
    }
    double v = 0.0;
    const char* first = number.data();
    // The sign is skipped here and applied on return.
    if (!number.empty() && number[0] == '-') ++first;
    auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), v);
    (void)ptr;
    // On an out-of-range result, from_chars leaves v unchanged.
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is an error as in BASIC. Tell them apart by the
        // decimal magnitude: digits before the point (or zeros after it) plus the exponent.
        const std::size_t e = number.find('e');
        const std::string mantissa = number.substr(number[0] == '-' ? 1 : 0, e == std::string::npos ? std::string::npos : e - (number[0] == '-' ? 1 : 0));
        const std::size_t dot = mantissa.find('.');
        const std::string entier = mantissa.substr(0, dot);
        long magnitude = 0;
        const std::size_t firstNonZero = entier.find_first_not_of('0');
        if (firstNonZero != std::string::npos) {
            // Digits before the point count: "1e400" has magnitude 1 and exponent 400, a sum of
            // 401 > 0, so it overflows; "1e-400" sums to -399 and reads as 0.
            magnitude = static_cast<long>(entier.size() - firstNonZero);
        } else if (dot != std::string::npos) {
            const std::size_t z = mantissa.find_first_not_of('0', dot + 1);
            // For "0." followed by 400 zeros and a 1, the first non-zero digit lies 400 places
            // after the point, a magnitude of -400. With no non-zero digit at all the magnitude is
            // made very negative, so the value reads as 0.
            magnitude = z == std::string::npos ? -100000 : -static_cast<long>(z - dot - 1);
        }
        long exposant = 0;
        if (e != std::string::npos) {
            const std::string ex = number.substr(e + 1);
            // Exponent texts longer than seven characters are clamped to plus or minus ten
            // million, which keeps stol in range and still decides the sign of the sum.
            exposant = ex.size() > 7 ? (ex[0] == '-' ? -10000000 : 10000000) : std::stol(ex);
        }
        if (magnitude + exposant > 0) throw OverflowError();
        v = 0.0;
    }
    if (std::isinf(v)) throw OverflowError();
    return number[0] == '-' ? -v : v;
}

double roundHalfEven(double x) {
    // Infinities and NaN pass through unchanged, so cint and clng receive NaN and reject it
    // themselves.
    if (!std::isfinite(x)) return x;
    // Working from the floor keeps negative halves right: -2.5 has floor -3 and remainder 0.5, and
    // since -3 is odd the result is -2.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

std::int16_t cint(double x) {
    const double r = roundHalfEven(x);
    // The check is on the rounded value and is written negated, so NaN, for which both comparisons
    // are false, also throws. -32768.5 rounds to the even -32768 and passes; 32767.5 rounds to
    // 32768 and throws.
    if (!(r >= -32768.0 && r <= 32767.0)) throw OverflowError();
    return static_cast<std::int16_t>(r);
}

std::int32_t clng(double x) {
    const double r = roundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw OverflowError();
    return static_cast<std::int32_t>(r);
}

void throwOverflow() { throw OverflowError(); }

std::string chr(std::int64_t code) {
    if (code < 0 || code > 255) throw InvalidCallError();
    // Going through unsigned char gives codes 128..255 their byte value in a plain char.
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

}  // namespace ravlin::text
