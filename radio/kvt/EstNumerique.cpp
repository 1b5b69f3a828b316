/*
 * Checks that a string is non-empty and made only of digits '0' to '9'.
 */
#include "radio/kvt/Globale.h"

namespace ravlin::kvt {

bool EstNumerique(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace ravlin::kvt
