#pragma once
// Twips: the unit the system's windows are laid out in. 15 twips make one pixel.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ravlin::platform {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel, halves away from zero (7 twips -> 0, 8 -> 1, -8 -> -1).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
constexpr double twipsToPixelsF(double twips) { return twips / kTwipsPerPixel; }
constexpr double pixelsToTwipsF(double pixels) { return pixels * kTwipsPerPixel; }

inline QPoint twipsPoint(int left, int top) { return {twipsToPixels(left), twipsToPixels(top)}; }
inline QSize twipsSize(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}
// Left, top, width, height in twips, as the forms give them.
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsPoint(left, top), twipsSize(width, height)};
}

}  // namespace ravlin::platform
