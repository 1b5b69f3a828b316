#pragma once
// The pages are laid out in dialog units of their 8-point font (a unit is a quarter of the
// average character width, 6 pixels, and an eighth of the character height, 13 pixels), placed
// in twips like every window.

#include "platform/ui/Twips.h"

namespace ravlin::linkcontrol::pages {

constexpr int dluToTwipsX(int units) { return units * 6 * platform::kTwipsPerPixel / 4; }
constexpr int dluToTwipsY(int units) { return units * 13 * platform::kTwipsPerPixel / 8; }

inline QRect dluRect(int left, int top, int width, int height) {
  return platform::twipsRect(dluToTwipsX(left), dluToTwipsY(top), dluToTwipsX(width), dluToTwipsY(height));
}

}  // namespace ravlin::linkcontrol::pages
