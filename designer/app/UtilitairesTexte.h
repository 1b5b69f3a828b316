#pragma once
#include <optional>
#include <string>

// Small pure helpers of the designer's windows.

// Wheel step of the chart: movement x 10 / 240, halves to the even neighbour.
int PasMolette(long long mouvement);
// New value of the chart's vertical scroll bar after a wheel movement, or nothing when the
// value would leave the range (-800, 200) exclusive.
std::optional<int> ValeurApresMolette(int valeur, long long mouvement);

// Filters a typed character: code set to 0 when refused. Extra codes (0 = none) always pass.
void FiltreTouche(int& code, bool chiffres, bool lettres, int autre1 = 0, int autre2 = 0,
                  int autre3 = 0, int autre4 = 0);

// The path named by the program's first argument: quotes are removed only when the text both
// starts and ends with one.
std::string CheminLigneCommande(const std::string& argument);

// A message the language table does not hold, in the interface language ("French" or not).
inline std::string SelonLangue(const std::string& sLangue, const std::string& anglais, const std::string& francais)
{
    return sLangue == "French" ? francais : anglais;
}

// A number as BASIC writes it: one leading blank for a positive number or zero.
std::string NombreBasic(long long n);
