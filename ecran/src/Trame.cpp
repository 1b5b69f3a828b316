/*
 * Number formatting and the pieces shared by the frame builders: zero-padded decimals, 16-bit
 * checked sums and products, the merge of a display text with a field text on one 110-column line,
 * and the display and field parts of a frame.
 */
#include "Trame.h"

#include "ecran/Texte.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran::trame {

namespace {
constexpr int kLargeurLigne = 110;
}

std::string D(std::int64_t n) { return text::dec(n); }

namespace {
std::string zeros(std::size_t count, std::int64_t n) {
    std::string out(count, '0');
    out += D(n);
    return out;
}
}  // namespace

// Example: 7 gives "07" and 42 gives "42".
std::string N2(std::int64_t n) { return n < 10 ? zeros(1, n) : D(n); }

std::string N3(std::int64_t n) {
    if (n < 10) return zeros(2, n);
    if (n < 100) return zeros(1, n);
    return D(n);
}

// Example: -3 and 0 give "00", 5 gives "05" and 12 gives "12".
std::string P(std::int64_t n) {
    if (n <= 0) return "00";
    if (n <= 9) return zeros(1, n);
    return D(n);
}

std::int16_t add16(std::int64_t a, std::int64_t b) { return text::toInt16(a + b); }
std::int16_t mul16(std::int64_t a, std::int64_t b) { return text::toInt16(a * b); }

LigneFusionnee FusionneLigne(std::string_view texteAffichage, std::int32_t colonneAffichage,
                             std::string_view texteChamps, std::int32_t colonneChamps) {
    char ligne[kLargeurLigne];
    for (char& c : ligne) c = ' ';
    // Only non-blank characters are placed, so the field text overwrites the display text only
    // where it has characters of its own. Characters past column 109 are dropped, and a negative
    // column counts as 0.
    auto pose = [&ligne](std::string_view texte, std::int32_t colonne) {
        std::int64_t i = colonne > 0 ? colonne : 0;
        for (char c : texte) {
            if (i >= kLargeurLigne) break;
            if (c != ' ') ligne[i] = c;
            ++i;
        }
    };
    pose(texteAffichage, colonneAffichage);
    pose(texteChamps, colonneChamps);
    // Example: display "AB" at column 3 and field "C" at column 6 give colonne 3 and texte "AB C".
    int debut = 0;
    while (debut < kLargeurLigne && ligne[debut] == ' ') ++debut;
    int fin = kLargeurLigne;
    while (fin > debut && ligne[fin - 1] == ' ') --fin;
    return {debut, std::string(ligne + debut, ligne + fin)};
}

std::string RenvoieMessageAffichage(const std::string& texte, std::int32_t colonne, std::int32_t ligne,
                                    std::int16_t typeTexte, std::int16_t font) {
    if (texte.empty()) return {};
    std::string out = "1";
    out += N2(colonne);
    out += N2(ligne);
    // Example: "HELLO" at column 3, row 1, type 0 and font 2 gives "103010502HELLO".
    out += N2(static_cast<std::int64_t>(texte.size()));
    out += D(typeTexte);
    out += D(font);
    out += texte;
    return out;
}

std::string RenvoieMessageChamps(cChamps& champ) {
    const std::int32_t longueur = champ.GetLongueur();
    // Any size is greater than a negative length, so a negative length always throws, even for an
    // empty text.
    if (static_cast<std::int64_t>(champ.sTexte.size()) > longueur) {
        if (longueur < 0) throw text::InvalidCallError();
        champ.sTexte.resize(static_cast<std::size_t>(longueur));
    }
    std::string t = champ.sTexte;
    if (t.empty()) return {};
    for (char& c : t) {
        // Blanks travel as '@' so that FusionneLigne, which skips only real blanks, lets a field
        // blank cover the display text; RenvoieTrameEcran turns them back into blanks.
        if (c == ' ') c = '@';
    }
    return EnleveAccents(t);
}

}  // namespace ravlin::ecran::trame
