#pragma once
#include <cstdint>
#include <string_view>

// Colours of the code panes, as 0x00BBGGRR values.
inline constexpr std::uint32_t kCouleurCode = 0x000000;         // black
inline constexpr std::uint32_t kCouleurCommentaire = 0x008000;  // dark green

// The colour of one line of Visual Basic: a comment ("'" after any leading tabs) is dark green.
// Leading blanks are not skipped, so a line that starts with blanks is never a comment here.
std::uint32_t CouleurLigneVB(std::string_view sLigne);
