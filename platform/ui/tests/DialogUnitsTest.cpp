/*
 * Checks that dialog units become pixels at one and a half across and thirteen eighths down,
 * rounded to the nearest pixel with halves away from zero.
 */
#include "platform/ui/DialogUnits.h"

#include <gtest/gtest.h>

using namespace ravlin::platform;

TEST(DialogUnits, OneAndAHalfAcrossAndOneAndFiveEighthsDown)
{
    struct Case { int units; int across; int down; };
    // For example, 3 units give 4.5 → 5 across and 4 units give 6.5 → 7 down; -8 gives -12 and
    // -13.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 2}, Case{2, 3, 3}, Case{3, 5, 5}, Case{4, 6, 7},
                          Case{8, 12, 13}, Case{7, 11, 11}, Case{114, 171, 185}, Case{320, 480, 520},
                          Case{-1, -2, -2}, Case{-8, -12, -13}}) {
        EXPECT_EQ(dialogUnitsToPixelsX(c.units), c.across) << c.units;
        EXPECT_EQ(dialogUnitsToPixelsY(c.units), c.down) << c.units;
    }
    static_assert(dialogUnitsToPixelsY(100) == 163);
    // 57 × 1.625 = 92.625 → 93 and 14 × 1.625 = 22.75 → 23.
    EXPECT_EQ(dialogUnitsRect(7, 57, 306, 14), QRect(11, 93, 459, 23));
    EXPECT_EQ(dialogUnitsSize(243, 71), QSize(365, 115));
}
