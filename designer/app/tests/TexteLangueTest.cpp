/*
 * Checks how TexteLangue turns a language file into indexed texts. A line's index is its position,
 * and its text is whatever follows its first "=". Only CR ends a line. An index outside the table
 * gives an empty text.
 */
#include <gtest/gtest.h>

#include "TexteLangue.h"

TEST(TexteLangue, LineNumberGivesIndexTextAfterFirstEqualSign)
{
    TexteLangue t;
    t.LitTextes("T0=zero\r\nsans egal\r\n=\r\nT3= a=b \r\nT4=\xE9t\xE9");
    EXPECT_EQ(t(0), "zero");
    EXPECT_EQ(t(1), "");        // no "=": the line counts and leaves its text empty
    EXPECT_EQ(t(2), "");        // "=" alone
    EXPECT_EQ(t(3), " a=b ");   // later "=" kept, blanks kept
    EXPECT_EQ(t(4), "\xE9t\xE9");
    EXPECT_EQ(t(5), "");
    EXPECT_EQ(t(501), "");
    EXPECT_EQ(t(-1), "");
}

TEST(TexteLangue, OnlyCarriageReturnEndsALine)
{
    TexteLangue t;
    t.LitTextes("a=1\rb=2\nc=3\r\nd=4\r\n");
    EXPECT_EQ(t(0), "1");
    EXPECT_EQ(t(1), "2\nc=3");  // a lone line feed belongs to the line
    EXPECT_EQ(t(2), "4");
}

TEST(TexteLangue, TenLinesAndLinesBeyondTheTable)
{
    std::string contenu;
    for (int i = 0; i < 10; ++i)
        contenu += "k=t" + std::to_string(i) + "\r\n";
    TexteLangue t;
    t.LitTextes(contenu);
    EXPECT_EQ(t(9), "t9");
    EXPECT_EQ(t(10), "");

    std::string long_;
    for (int i = 0; i < 510; ++i)
        long_ += (i == 500 ? "k=last" : i > 500 ? "k=beyond" : "x") + std::string("\r\n");
    TexteLangue u;
    u.LitTextes(long_);
    EXPECT_EQ(u(500), "last");
    // The "x" lines have no "=", so their texts stay empty while still counting as lines.
    EXPECT_EQ(u(499), "");
}
