#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace ravlin::text;

TEST(CodePage, Cp1252ToUtf8) {
    EXPECT_EQ(cp1252ToUtf8("Probl\xE8me"), "Problème");
    EXPECT_EQ(cp1252ToUtf8("\x80 \x9F \xFF"), "€ Ÿ ÿ");
    EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81");  // undefined byte: the C1 control of that value
    EXPECT_EQ(cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(CodePage, Utf8WithoutACp1252ByteBecomesReplacement) {
    EXPECT_EQ(utf8ToCp1252("Été €"), "\xC9t\xE9 \x80");
    EXPECT_EQ(utf8ToCp1252("日本"), "??");
    EXPECT_EQ(utf8ToCp1252("😀x"), "?x");
    // Malformed input: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(utf8ToCp1252("a\x80z"), "a?z");
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(utf8ToCp1252("\xC3z"), "?z");
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "?");
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "?");
    EXPECT_EQ(utf8ToCp1252("x", '*'), "x");
    EXPECT_EQ(utf8ToCp1252("日", '*'), "*");
}
