#include "platform/text/OemCodePage.h"

#include <gtest/gtest.h>

using namespace ravlin::text;

TEST(OemCodePage, AccentsMoveBetweenTheTwoSetsAndAsciiStays) {
  EXPECT_EQ(cp1252ToOem("Caf\xE9 \xE0 \xC7"), "Caf\x82 \x85 \x80");
  EXPECT_EQ(oemToCp1252("Caf\x82 \x85 \x80"), "Caf\xE9 \xE0 \xC7");
  EXPECT_EQ(cp1252ToOem("\x80"), "?");  // the euro sign has no OEM character
  EXPECT_EQ(oemToCp1252("\xB0"), "?");  // nor has a box-drawing shade a Windows one
}

TEST(OemCodePage, ConversionStopsAtTheFirstZeroAndKeepsTheLength) {
  const std::string in("AB\0\xE9" "C", 5);
  EXPECT_EQ(cp1252ToOem(in), std::string("AB\0\0\0", 5));
}
