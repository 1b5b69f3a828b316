#pragma once
// Library-internal pieces of the frame builders.
#include <cstdint>
#include <string>
#include <string_view>

#include "ecran/cAffichage.h"
#include "ecran/cChamps.h"

namespace ravlin::ecran::trame {

std::string D(std::int64_t n);   // decimal, no blank
std::string N2(std::int64_t n);  // at least two digits by a leading zero
std::string N3(std::int64_t n);  // at least three digits by leading zeros
std::string P(std::int64_t n);   // input position: "00" for 0 and below

// 16-bit arithmetic of the original builders: text::OverflowError outside -32768..32767.
std::int16_t add16(std::int64_t a, std::int64_t b);
std::int16_t mul16(std::int64_t a, std::int64_t b);

struct LigneFusionnee {
    int colonne = 0;       // blanks before the first visible column
    std::string texte;     // from there, trailing blanks removed
};

// Merges a display text at its column with a field text at its column over 110 columns.
LigneFusionnee FusionneLigne(std::string_view texteAffichage, std::int32_t colonneAffichage,
                             std::string_view texteChamps, std::int32_t colonneChamps);

// The display-line part "1" + column + row + length + type + font + text; "" for an empty text.
std::string RenvoieMessageAffichage(const std::string& texte, std::int32_t colonne, std::int32_t ligne,
                                    std::int16_t typeTexte, std::int16_t font);

// The field's frame text: value cut to the length (the cut is stored), blanks as "@", folded.
std::string RenvoieMessageChamps(cChamps& champ);

}  // namespace ravlin::ecran::trame
