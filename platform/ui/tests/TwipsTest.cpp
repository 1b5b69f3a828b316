/*
 * Checks conversion between twips and pixels at 15 twips per pixel, rounding to the nearest pixel
 * symmetrically about zero. It also checks the rectangle, size and point helpers built on that
 * conversion, and that the integer form is usable at compile time.
 */
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

using namespace ravlin::platform;

TEST(Twips, ConvertBothWaysAtFifteenTwipsPerPixel)
{
    struct Case { int twips; int pixels; };
    // 7/15 is 0.47 and gives 0, while 8/15 is 0.53 and gives 1; -8 gives -1 the same way.
    for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{15, 1}, Case{22, 1}, Case{23, 2},
                          Case{924, 62}, Case{3780, 252}, Case{-7, 0}, Case{-8, -1}, Case{-15, -1}})
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(pixelsToTwips(62), 930);
    EXPECT_EQ(pixelsToTwips(-2), -30);
    for (int px = -100; px <= 100; ++px) EXPECT_EQ(twipsToPixels(pixelsToTwips(px)), px);
    EXPECT_DOUBLE_EQ(twipsToPixelsF(1215), 81.0);
    EXPECT_DOUBLE_EQ(pixelsToTwipsF(0.5), 7.5);
    static_assert(twipsToPixels(1860) == 124);
}

TEST(Twips, RectanglesFromFormUnits)
{
    // The save-format dialog's frame: left 180, top 150, 3405 x 1365 twips.
    EXPECT_EQ(twipsRect(180, 150, 3405, 1365), QRect(12, 10, 227, 91));
    EXPECT_EQ(twipsSize(1215, 435), QSize(81, 29));
    EXPECT_EQ(twipsPoint(0, 924), QPoint(0, 62));
}
