/*
 * Compares every entry of the built-in text table with a tab-separated reference file, converting
 * each reference text from UTF-8 to Windows-1252 first. It then spot-checks texts whose doubled,
 * leading or trailing blanks or accented bytes are easy to lose, and ids that have no text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextesSetup.h"
#include "platform/text/CodePage.h"

namespace {

TEST(TextesSetup, EveryTextMatchesTheReferenceByteForByte)
{
    std::ifstream f(RAVLIN_SETUP_TEXTES);
    std::string ligne;
    int n = 0;
    while (std::getline(f, ligne)) {
        const auto tab = ligne.find('\t');
        const int id = std::stoi(ligne.substr(0, tab));
        EXPECT_EQ(TexteSetup(id), ravlin::text::utf8ToCp1252(ligne.substr(tab + 1))) << id;
        ++n;
    }
    // The count pins the reference at 112 lines, so a truncated or unreadable file fails instead
    // of passing with no checks.
    EXPECT_EQ(n, 112);
}

TEST(TextesSetup, BlanksAndAccentsThatMatter)
{
    EXPECT_EQ(TexteSetup(113), "Param\xE8tres de  communication");
    EXPECT_EQ(TexteSetup(146), " Ouvert ");
    EXPECT_EQ(TexteSetup(246), " Open ");
    EXPECT_EQ(TexteSetup(221), "Korvanet Active ");
    EXPECT_EQ(TexteSetup(251), "Invalid Terminal ");
    EXPECT_EQ(TexteSetup(148), "Pr\xEAt");
    EXPECT_EQ(TexteSetup(152), "Nb de Korvanet : 0");
    EXPECT_EQ(TexteSetup(252), "Nb. of Korvanet : 0");
    EXPECT_EQ(TexteSetup(156), TexteSetup(256));
    for (int id : {0, 100, 157, 200, 257, 300}) EXPECT_EQ(TexteSetup(id), "") << id;
}

}  // namespace
