/*
 * Pure helpers for wheel steps, key filtering, argument quotes and BASIC-style numbers.
 */
#include "UtilitairesTexte.h"

#include "platform/text/BasicNumbers.h"

namespace {
// Kept in double: an absurd movement must fall outside the scroll range, not wrap.
double pas(long long mouvement)
{
    // One notch of 120 gives 5; 36 gives 1.5, rounded to 2, and 12 gives 0.5, rounded to 0.
    return ravlin::text::roundHalfEven(static_cast<double>(mouvement) * 10.0 / 240.0);
}
}

int PasMolette(long long mouvement)
{
    return static_cast<int>(pas(mouvement));
}

std::optional<int> ValeurApresMolette(int valeur, long long mouvement)
{
    const double nouvelle = valeur + pas(mouvement);
    // Only the bound in the movement's direction is checked: from 195, +120 reaches 200 and gives
    // nothing, while a zero movement checks only the lower bound.
    if (mouvement > 0) {
        if (nouvelle < 200)
            return static_cast<int>(nouvelle);
    } else if (nouvelle > -800) {
        return static_cast<int>(nouvelle);
    }
    return std::nullopt;
}

void FiltreTouche(int& code, bool chiffres, bool lettres, int autre1, int autre2, int autre3, int autre4)
{
    // Extra codes are tested first, so a listed punctuation key passes even when digits and
    // letters are refused; every other non-alphanumeric code becomes 0.
    for (int autre : {autre1, autre2, autre3, autre4})
        if (autre != 0 && code == autre)
            return;
    if (code >= '0' && code <= '9') {
        if (!chiffres)
            code = 0;
        return;
    }
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
        if (!lettres)
            code = 0;
        return;
    }
    code = 0;
}

std::string CheminLigneCommande(const std::string& argument)
{
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        return argument.substr(1, argument.size() - 2);
    return argument;
}

std::string NombreBasic(long long n)
{
    return ravlin::text::str(static_cast<std::int64_t>(n));
}
