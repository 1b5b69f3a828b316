/*
 * Text helpers for frames. EnleveAccents replaces each byte at or above 128 with one ASCII
 * character from a 128-entry table built at compile time. SupprimeEspaces drops every blank.
 */
#include "ecran/Texte.h"

#include <array>

namespace ravlin::ecran {
namespace {

constexpr std::array<char, 128> makeTable() {
    std::array<char, 128> t{};
    // Codes that are not set below, such as 128 to 160, stay '?'.
    for (auto& c : t) c = '?';
    auto set = [&t](int from, int to, char c) {
        // The index is code - 128, so code 200 lands in entry 72 and, through the 200-203 range,
        // becomes 'E'.
        for (int code = from; code <= to; ++code) t[static_cast<std::size_t>(code - 128)] = c;
    };
    set(161, 161, '!');
    set(162, 162, 'c');
    set(163, 163, 'L');
    set(191, 191, '?');
    set(192, 198, 'A');
    set(199, 199, 'C');
    set(200, 203, 'E');
    set(204, 207, 'I');
    set(208, 208, 'D');
    set(209, 209, 'N');
    set(210, 214, 'O');
    set(215, 215, 'x');
    set(216, 216, '0');
    set(217, 220, 'U');
    set(221, 221, 'Y');
    set(223, 223, 'B');
    set(224, 230, 'a');
    set(231, 231, 'c');
    set(232, 235, 'e');
    set(236, 239, 'i');
    set(241, 241, 'n');
    set(242, 246, 'o');
    set(247, 247, '/');
    set(248, 248, '0');
    set(249, 252, 'u');
    set(253, 253, 'y');
    set(254, 254, 'b');
    set(255, 255, 'y');
    return t;
}

constexpr std::array<char, 128> kFolding = makeTable();

}  // namespace

std::string EnleveAccents(std::string_view texte) {
    std::string out(texte);
    for (char& c : out) {
        const auto code = static_cast<unsigned char>(c);
        // Bytes below 128 pass through unchanged; the cast to unsigned char keeps high bytes from
        // giving a negative index.
        if (code >= 128) c = kFolding[code - 128];
    }
    return out;
}

std::string SupprimeEspaces(std::string_view texte) {
    std::string out;
    out.reserve(texte.size());
    for (char c : texte) {
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace ravlin::ecran
