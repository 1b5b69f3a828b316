/*
 * Checks the two text helpers against fixed inputs. EnleveAccents maps each byte from 128 to 255
 * to a plain ASCII character or '?', and leaves bytes 0 to 127 as they are. SupprimeEspaces
 * removes only the ordinary space character.
 */
#include <gtest/gtest.h>

#include "ecran/Texte.h"

using namespace ravlin::ecran;

TEST(Texte, EnleveAccentsExamples) {
    EXPECT_EQ(EnleveAccents("\xC9t\xE9 \xE0 No\xEBl \xBD"), "Ete a Noel ?");   // "Été à Noël ½"
    EXPECT_EQ(EnleveAccents("\xD8" "1 \xF8" "2 \xDF"), "01 02 B");           // "Ø1 ø2 ß"
    EXPECT_EQ(EnleveAccents(""), "");
    EXPECT_EQ(EnleveAccents("ABC 123"), "ABC 123");
    // The string is built with an explicit length of 3 so that the embedded zero byte is part of
    // it; a plain char pointer would stop at the zero.
    EXPECT_EQ(EnleveAccents(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Texte, EnleveAccentsWholeTable) {
    // Expected folding of codes 128..255, written out from the table.
    const std::string expected =
        std::string(33, '?') +                 // 128..160
        "!cL" +                                // 161..163
        std::string(27, '?') +                 // 164..190
        "?" +                                  // 191
        "AAAAAAA" "C" "EEEE" "IIII" "D" "N" "OOOOO" "x" "0" "UUUU" "Y" "?" "B" +  // 192..223
        "aaaaaaa" "c" "eeee" "iiii" "?" "n" "ooooo" "/" "0" "uuuu" "y" "b" "y";   // 224..255
    // Guards the hand-written runs, so that a wrong run count fails here instead of as a confusing
    // mismatch in the comparison below.
    ASSERT_EQ(expected.size(), 128u);
    std::string high;
    for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
    EXPECT_EQ(EnleveAccents(high), expected);
    // Single-byte spot checks for codes that fold to '?', taken from the first run and from inside
    // the letter blocks.
    for (int c : {128, 160, 222, 240}) EXPECT_EQ(EnleveAccents(std::string(1, static_cast<char>(c))), "?") << c;
    std::string low;
    for (int c = 0; c < 128; ++c) low += static_cast<char>(c);
    EXPECT_EQ(EnleveAccents(low), low);
}

TEST(Texte, SupprimeEspaces) {
    EXPECT_EQ(SupprimeEspaces(" 12 3 "), "123");
    EXPECT_EQ(SupprimeEspaces("   "), "");
    // Only ' ' is removed, so a tab stays, and so does the byte 0xA0 in the next case.
    EXPECT_EQ(SupprimeEspaces("1\t2"), "1\t2");
    EXPECT_EQ(SupprimeEspaces("a\xA0" "b c"), "a\xA0" "bc");
    EXPECT_EQ(SupprimeEspaces(""), "");
}
