/*
 * Picks the colour of one Visual Basic line: comment colour when its first non-tab character is an
 * apostrophe.
 */
#include "CouleurLigneVB.h"

std::uint32_t CouleurLigneVB(std::string_view sLigne)
{
    const auto premier = sLigne.find_first_not_of('\t');
    // An empty or all-tab line counts as code.
    if (premier == std::string_view::npos)
        return kCouleurCode;
    return sLigne[premier] == '\'' ? kCouleurCommentaire : kCouleurCode;
}
