#pragma once
// Text routines of the screen library, shared with the designer.
#include <string>
#include <string_view>

namespace ravlin::ecran {

// Folds accented letters and a few signs (codes 161..255) to plain ASCII by one fixed table;
// every other code from 128 up becomes "?". Same length as the argument.
std::string EnleveAccents(std::string_view texte);

// The text without any blank (code 32); tabs and the no-break space stay.
std::string SupprimeEspaces(std::string_view texte);

}  // namespace ravlin::ecran
