/*
 * Checks the BASIC number helpers case by case: the sign blank of str, positional against exponent
 * form for floating values, how far val reads, half-to-even rounding with the range checks of cint
 * and clng, narrowing overflows, and the byte range of chr.
 */
#include "platform/text/BasicNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ravlin::text;

TEST(BasicNumbers, StrKeepsOneBlankForTheSign) {
    EXPECT_EQ(str(std::int64_t{5}), " 5");
    EXPECT_EQ(str(std::int64_t{0}), " 0");
    EXPECT_EQ(str(std::int64_t{-1}), "-1");
    EXPECT_EQ(str(std::int64_t{100}), " 100");
    EXPECT_EQ(dec(-5), "-5");
    EXPECT_EQ(dec(123), "123");
}

TEST(BasicNumbers, StrOfFloatingValues) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.5, " .5"},         {-0.5, "-.5"},          {1.5, " 1.5"},     {3.0, " 3"},
        {0.0, " 0"},          {-2.25, "-2.25"},       {0.0001, " .0001"}, {0.00001, " 1E-05"},
        {1e15, " 1E+15"},     {123456789012345.0, " 123456789012345"},     {1.0 / 3.0, " .333333333333333"},
        {2.5e-7, " 2.5E-07"}, {100.0, " 100"},
    };
    // 0.0001 and 0.00001 lie on either side of the switch to exponent form, and 123456789012345
    // still prints positionally because its exponent is 14.
    for (const auto& c : cases) EXPECT_EQ(str(c.x), c.text) << c.x;
}

TEST(BasicNumbers, ValReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},  {"abc", 0},       {"", 0},          {"  -12", -12},  {"1 2 3", 123},
        {"+7", 7},      {"--5", 0},       {"1.5e3", 1500},  {"1.5D2", 150},  {"2e", 2},
        {"3e-", 3},     {".5", 0.5},      {"1.2.3", 1.2},   {"&HFF", 255},   {"&HFFFF", -1},
        {"&O17", 15},   {"&H", 0},        {"\t4\n2", 42},   {"7-1", 7},      {"-", 0},
        {"12,5", 12},   {"&h10000", 65536},
    };
    // "&HFFFF" reads as -1 because it fits 16 bits, while "&h10000" needs 32 bits and stays 65536;
    // "--5" and "-" give 0 because no mantissa digit was read.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.text), c.value) << c.text;
    EXPECT_THROW(val("1e400"), OverflowError);
    EXPECT_DOUBLE_EQ(val("1e-400"), 0.0);
    // A 401-digit whole number overflows without any exponent, while the tiny value after it reads
    // as 0.
    EXPECT_THROW(val("1" + std::string(400, '0')), OverflowError);
    EXPECT_DOUBLE_EQ(val("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(BasicNumbers, RoundingHalvesGoToTheEvenNeighbour) {
    const struct {
        double x;
        double r;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    // -2.5 goes to -2 and -1.5 to -2: halves go to the even neighbour on both sides of zero.
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.x), c.r) << c.x;
    EXPECT_EQ(cint(32767.4), 32767);
    // -32768.5 rounds to the even -32768 and fits; 32767.5 rounds to 32768 and overflows.
    EXPECT_EQ(cint(-32768.5), -32768);
    EXPECT_THROW(cint(32767.5), OverflowError);
    EXPECT_THROW(cint(std::numeric_limits<double>::quiet_NaN()), OverflowError);
    EXPECT_EQ(clng(2147483647.0), 2147483647);
    // 2147483647.5 rounds to the even 2147483648, one past the Long range.
    EXPECT_THROW(clng(2147483647.5), OverflowError);
}

TEST(BasicNumbers, NarrowingRaisesOverflow) {
    EXPECT_EQ(toInt16(-32768), -32768);
    EXPECT_EQ(toInt16(32767), 32767);
    EXPECT_THROW(toInt16(32768), OverflowError);
    EXPECT_THROW(toInt16(-32769), OverflowError);
    EXPECT_THROW(toInt32(2147483648LL), OverflowError);
    EXPECT_EQ(toByte(255), 255);
    EXPECT_THROW(toByte(256), OverflowError);
    EXPECT_THROW(toByte(-1), OverflowError);
    // The error number and its text come from OverflowError and can be caught through the
    // BasicError base.
    try {
        toInt16(40000);
        FAIL();
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_STREQ(e.what(), "Overflow");
    }
}

TEST(BasicNumbers, ChrAcceptsOnlyByteCodes) {
    EXPECT_EQ(chr(65), "A");
    EXPECT_EQ(chr(0), std::string(1, '\0'));
    EXPECT_EQ(chr(255), "\xFF");
    EXPECT_THROW(chr(256), InvalidCallError);
    EXPECT_THROW(chr(-1), InvalidCallError);
}
