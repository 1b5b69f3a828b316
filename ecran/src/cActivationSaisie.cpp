/*
 * Holds an input activation's settings and builds its frame part, which begins with "3".
 * ActiveTouchesSaisie and DesactiveTouchesSaisie set the four key switches together, and the six
 * bar-code settings are reached by number from 1 to 6.
 */
#include "ecran/cActivationSaisie.h"

#include <stdexcept>

#include "Trame.h"
#include "ecran/Texte.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {

// Values outside -32768..32767 raise text::OverflowError through toInt16 instead of wrapping.
void cActivationSaisie::SetX(std::int32_t lValeur) { x_ = text::toInt16(lValeur); }
void cActivationSaisie::SetY(std::int32_t lValeur) { y_ = text::toInt16(lValeur); }

void cActivationSaisie::ActiveTouchesSaisie() {
    iLaser = 1;
    iShift = 1;
    iPoint = 1;
    space_ = 1;
}

void cActivationSaisie::DesactiveTouchesSaisie() {
    iLaser = 0;
    iShift = 0;
    iPoint = 0;
    space_ = 0;
}

std::uint8_t& cActivationSaisie::codesBarresPossible(int n) {
    switch (n) {
        case 1: return lCodesBarresPossible1;
        case 2: return lCodesBarresPossible2;
        case 3: return lCodesBarresPossible3;
        case 4: return lCodesBarresPossible4;
        case 5: return lCodesBarresPossible5;
        case 6: return lCodesBarresPossible6;
        default: throw std::out_of_range("bar-code setting index out of range");
    }
}

// The const overload reuses the non-const switch only to read, so a number outside 1..6 throws
// std::out_of_range here as well.
std::uint8_t cActivationSaisie::codesBarresPossible(int n) const {
    return const_cast<cActivationSaisie*>(this)->codesBarresPossible(n);
}

std::string cActivationSaisie::RenvoieMessage() {
    using namespace trame;
    std::string out = "3";
    out += D(iLaser);
    out += D(lClavier);
    // Each bar-code setting is sent as one raw byte, not as digits.
    for (int n = 1; n <= 6; ++n) out += static_cast<char>(codesBarresPossible(n));
    out += P(GetX());
    out += P(GetY());
    out += N2(iMinimum);
    out += N2(iMaximum);
    out += D(iSecret);
    // Fast mass entry takes precedence over standard mass entry; for example, a standard value of
    // 2 is sent as character code 57.
    if (iSaisieMasseRapide == 1) {
        out += '1';
    } else if (iSaisieMasseStandard != 0) {
        out += text::chr(add16(iSaisieMasseStandard, 55));
    } else {
        out += '0';
    }
    if (iShift == 1) {
        out += '3';
    } else if (iPoint != 0) {
        out += '2';
    } else {
        out += '1';
    }
    // Example: a non-zero text type with font 3 gives code 67; type 0 with font 3 gives 35.
    out += text::chr(add16(lTypeTexte != 0 ? 64 : 32, lFont));
    // The replacement is stored in sDefautChar, so it also holds for later frames.
    if (sDefautChar == "@") sDefautChar = " ";
    out += sDefautChar;
    std::string defaut = EnleveAccents(sDefaut);
    // The default text is folded first, and only then do its '@' become blanks.
    for (char& c : defaut) {
        if (c == '@') c = ' ';
    }
    out += defaut;
    return out;
}

}  // namespace ravlin::ecran
