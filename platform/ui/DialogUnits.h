#pragma once
// Dialog units: the unit dialog templates are laid out in. With the 8-point dialog font one unit
// is 1.5 pixels across and 1.625 pixels down (a quarter of the average character width, an eighth
// of the character height).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ravlin::platform {

inline constexpr int kDialogBaseX = 6;   // pixels per 4 units across
inline constexpr int kDialogBaseY = 13;  // pixels per 8 units down

namespace detail {
// n * mul / div to the nearest whole number, halves away from zero.
constexpr int mulDivRound(int n, int mul, int div)
{
    const long long p = static_cast<long long>(n) * mul;
    return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}
}  // namespace detail

constexpr int dialogUnitsToPixelsX(int units) { return detail::mulDivRound(units, kDialogBaseX, 4); }
constexpr int dialogUnitsToPixelsY(int units) { return detail::mulDivRound(units, kDialogBaseY, 8); }

inline QPoint dialogUnitsPoint(int x, int y) { return {dialogUnitsToPixelsX(x), dialogUnitsToPixelsY(y)}; }
inline QSize dialogUnitsSize(int width, int height)
{
    return {dialogUnitsToPixelsX(width), dialogUnitsToPixelsY(height)};
}
// x, y, width, height in dialog units, as the templates give them.
inline QRect dialogUnitsRect(int x, int y, int width, int height)
{
    return {dialogUnitsPoint(x, y), dialogUnitsSize(width, height)};
}

}  // namespace ravlin::platform
