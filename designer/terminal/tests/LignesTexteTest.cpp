/*
 * Checks RenvoieToutTexte, which builds one line of a screen as 24 characters. The display line's
 * text is cut at the model's column count, a field's length is drawn as '#' over it, and the input
 * zone's iMaximum is drawn as '-' over both, with blanks after. The tests also check that an
 * unknown screen is created on first use and that RafraichitLignesAffichees caches only as many
 * lines as the model has.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EtatGenerateur.h"
#include "LignesTexte.h"
#include "ecran/cEcran.h"

namespace {
struct LignesTexte : ::testing::Test {
    EtatGenerateur etat;
    void colonnes(int n) { etat.iNbColonnesModele = static_cast<int16_t>(n); }
    cEcran& e(int i) { return etat.Ecran(i); }
};
}

TEST_F(LignesTexte, ExampleOnSixteenColumns)
{
    colonnes(16);
    e(1).MonAffichage(2)->sTexte = "PQR";
    e(1).MonChamps(2)->SetX(4);
    e(1).MonChamps(2)->SetLongueur(8);
    auto& s = *e(1).MonActivationSaisie();
    s.SetX(10);
    s.SetY(1);
    s.iMaximum = 6;
    EXPECT_EQ(RenvoieToutTexte(etat, 1, 2), "PQR ######------        ");
    s.SetY(5);
    EXPECT_EQ(RenvoieToutTexte(etat, 1, 2), "PQR ########            ");
}

TEST_F(LignesTexte, WidthCutsAtTheModelColumns)
{
    e(2).MonAffichage(1)->sTexte = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Cas { int colonnes; const char* attendu; };
    for (const Cas c : {Cas{16, "ABCDEFGHIJKLMNOP        "}, Cas{20, "ABCDEFGHIJKLMNOPQRST    "},
                        Cas{24, "ABCDEFGHIJKLMNOPQRSTUVWX"}}) {
        colonnes(c.colonnes);
        EXPECT_EQ(RenvoieToutTexte(etat, 2, 1), c.attendu) << c.colonnes;
    }
}

TEST_F(LignesTexte, BlanksAreTransparentAndLayersOverlay)
{
    colonnes(24);
    e(3).MonAffichage(4)->sTexte = "AB CD";
    EXPECT_EQ(RenvoieToutTexte(etat, 3, 4), "AB CD                   ");
    e(3).MonChamps(4)->SetX(1);
    e(3).MonChamps(4)->SetLongueur(2);
    // The field covers columns 1 and 2, replacing both the B and the blank.
    EXPECT_EQ(RenvoieToutTexte(etat, 3, 4), "A##CD                   ");
    e(3).MonChamps(4)->SetLongueur(0);
    EXPECT_EQ(RenvoieToutTexte(etat, 3, 4), "AB CD                   ");
    e(3).MonAffichage(5)->sTexte = "XYZ";
    // Text placed at column 22 keeps only two letters before the 24th column.
    e(3).MonAffichage(5)->SetX(22);
    EXPECT_EQ(RenvoieToutTexte(etat, 3, 5), std::string(22, ' ') + "XY");
    e(3).MonAffichage(6)->sTexte = "far";
    e(3).MonAffichage(6)->SetX(400);
    EXPECT_EQ(RenvoieToutTexte(etat, 3, 6), std::string(24, ' '));
}

TEST_F(LignesTexte, InputZoneOverFieldAndOutsideLines)
{
    colonnes(20);
    e(4).MonChamps(3)->SetLongueur(10);
    auto& s = *e(4).MonActivationSaisie();
    s.SetX(2);
    s.SetY(2);
    s.iMaximum = 3;
    s.sDefautChar = "*";
    EXPECT_EQ(RenvoieToutTexte(etat, 4, 3), "##---#####" + std::string(14, ' '));
    s.SetY(-1);
    EXPECT_EQ(RenvoieToutTexte(etat, 4, 0), "  ---" + std::string(19, ' '));
    EXPECT_EQ(RenvoieToutTexte(etat, 4, 26), std::string(24, ' '));
    EXPECT_EQ(RenvoieToutTexte(etat, 4, std::numeric_limits<int>::min()), std::string(24, ' '));
    EXPECT_EQ(RenvoieToutTexte(etat, 4, std::numeric_limits<int>::max()), std::string(24, ' '));
    s.iMaximum = 0;
    EXPECT_EQ(RenvoieToutTexte(etat, 4, 0), std::string(24, ' '));
}

TEST_F(LignesTexte, UnknownScreenIsCreatedBlank)
{
    EXPECT_FALSE(etat.EcranExiste(77));
    EXPECT_EQ(RenvoieToutTexte(etat, 77, 1), std::string(24, ' '));
    EXPECT_TRUE(etat.EcranExiste(77));
}

TEST_F(LignesTexte, CacheFollowsTheModelLineCount)
{
    etat.FixeModele(4);
    e(9).MonAffichage(8)->sTexte = "huit";
    e(9).MonAffichage(9)->sTexte = "neuf";
    RafraichitLignesAffichees(etat);
    EXPECT_EQ(etat.LigneAffichee(8, 9).substr(0, 4), "huit");
    EXPECT_EQ(etat.LigneAffichee(9, 9), "");
}
