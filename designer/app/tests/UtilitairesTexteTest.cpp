/*
 * Unit tests of the text helpers: the wheel step and the scroll-bar limits, the digit key filter,
 * path quoting on the command line, and the sign blank of numbers.
 */
#include <gtest/gtest.h>

#include "UtilitairesTexte.h"

TEST(Molette, StepRoundsHalvesToEven)
{
    // The step is the movement divided by 24, with halves rounded to even: 120/24 = 5, 60/24 = 2.5
    // gives 2, and 12/24 = 0.5 gives 0.
    EXPECT_EQ(PasMolette(120), 5);
    EXPECT_EQ(PasMolette(-120), -5);
    EXPECT_EQ(PasMolette(60), 2);   // 2.5
    EXPECT_EQ(PasMolette(30), 1);   // 1.25
    EXPECT_EQ(PasMolette(12), 0);   // 0.5
    EXPECT_EQ(PasMolette(0), 0);
}

TEST(Molette, LimitsOfTheScrollBar)
{
    struct Cas { int valeur; long long mouvement; std::optional<int> attendu; };
    // The step is added to the value, which must stay within -799 to 199. So 194 + 5 = 199 passes,
    // 195 + 5 = 200 is refused, and 10 + 2 = 12 passes.
    const Cas cas[] = {
        {194, 120, 199}, {195, 120, std::nullopt}, {-795, -120, std::nullopt}, {-794, -120, -799},
        {0, 0, 0}, {10, 60, 12}, {10, 12, 10},
        {0, 1LL << 40, std::nullopt},  // absurd movement: left alone
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeurApresMolette(c.valeur, c.mouvement), c.attendu) << c.valeur << " " << c.mouvement;
}

TEST(FiltreTouche, DigitsAndBackspaceOnly)
{
    struct Cas { int code; int attendu; };
    // With the second argument true, only digits and code 8 (backspace) pass; any other code is
    // set to 0.
    for (const Cas c : {Cas{'7', '7'}, Cas{8, 8}, Cas{'a', 0}, Cas{'Z', 0}, Cas{'.', 0}, Cas{' ', 0}, Cas{0xE9, 0}}) {
        int code = c.code;
        FiltreTouche(code, true, false, 8);
        EXPECT_EQ(code, c.attendu) << c.code;
    }
    int accent = 0xE9;
    FiltreTouche(accent, true, true);
    EXPECT_EQ(accent, 0);
    int lettre = 'q';
    // With the second argument false, a letter is left as it is.
    FiltreTouche(lettre, false, true);
    EXPECT_EQ(lettre, 'q');
}

TEST(LigneCommande, QuotesRemovedOnlyWhenTheyEncloseThePath)
{
    // The quotes come off only when the path both starts and ends with one. A lone quote is kept,
    // and two quotes alone leave an empty path.
    EXPECT_EQ(CheminLigneCommande("\"/tmp/a b.ecr\""), "/tmp/a b.ecr");
    EXPECT_EQ(CheminLigneCommande("/tmp/a.ecr"), "/tmp/a.ecr");
    EXPECT_EQ(CheminLigneCommande("\"/tmp/a.ecr"), "\"/tmp/a.ecr");
    EXPECT_EQ(CheminLigneCommande("x"), "x");
    EXPECT_EQ(CheminLigneCommande("\""), "\"");
    EXPECT_EQ(CheminLigneCommande("\"\""), "");
}

TEST(NombreBasic, LeadingBlankForTheSign)
{
    // A non-negative number takes a blank where the minus sign would stand.
    EXPECT_EQ(NombreBasic(3), " 3");
    EXPECT_EQ(NombreBasic(0), " 0");
    EXPECT_EQ(NombreBasic(-2), "-2");
}
