/*
 * Exercises the static helpers of OperationsEcran one at a time on hand-built cases: the input
 * zone clamps, the cuts of a line or field to a width, the clears, and switching off F5 to F9.
 * RemplitSaisie builds the input zones, and every value it sets differs from a reset zone. Lines
 * and fields come from a new cEcran, where line or field k sits at row k - 1. After each operation
 * the test checks the expected result and that the members meant to stay are unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Documents.h"
#include "OperationsEcran.h"

using O = OperationsEcran;

namespace {
// A zone after ReinitialiseSaisie has every member back at 0 or 1 and its codes at 32, while
// sDefautChar and lEcranSuivantSaisieInterne keep what RemplitSaisie set.
void estReinitialisee(const cActivationSaisie& s)
{
    EXPECT_EQ(s.iLaser, 1);
    EXPECT_EQ(s.lClavier, 1);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(s.codesBarresPossible(n), 32);
    EXPECT_EQ(s.iShift, 0);
    EXPECT_EQ(s.iPoint, 0);
    EXPECT_EQ(s.GetSpace(), 0);
    EXPECT_EQ(s.GetX(), 0);
    EXPECT_EQ(s.GetY(), 0);
    EXPECT_EQ(s.iMinimum, 0);
    EXPECT_EQ(s.iMaximum, 0);
    EXPECT_EQ(s.iSecret, 0);
    EXPECT_EQ(s.iSaisieMasseStandard, 0);
    EXPECT_EQ(s.iSaisieMasseRapide, 0);
    EXPECT_EQ(s.sDefaut, "");
    EXPECT_EQ(s.lTypeTexte, 0);
    EXPECT_EQ(s.lFont, 0);
    // Kept through a reset.
    EXPECT_EQ(s.sDefautChar, "*");
    EXPECT_EQ(s.lEcranSuivantSaisieInterne, 42);
}

// ReinitSiAuDela is the test's own sequence rather than one helper: reset when the column exceeds
// the width, then clamp to the rest of the line.
enum class Operation { ParLignes, AuReste, ReinitSiAuDela };

struct CasSaisie {
    Operation op;
    int limite;  // R or W
    int ligne, colonne, mini, maxi;
    bool reinitialisee;
    // Ignored when the zone is expected to be reset.
    int miniApres, maxiApres;
};

const CasSaisie kSaisie[] = {
    // Clamp to the rows of a 4-line display.
    {Operation::ParLignes, 4, 3, 0, 18, 20, false, 16, 16},
    {Operation::ParLignes, 4, 0, 0, 0, 70, false, 0, 64},
    {Operation::ParLignes, 4, 4, 0, 0, 10, true, 0, 0},
    {Operation::ParLignes, 4, 2, 0, 40, 60, false, 32, 32},
    {Operation::ParLignes, 4, 1, 0, 12, 10, false, 10, 10},
    {Operation::ParLignes, 4, 2, 0, 5, 30, false, 5, 30},
    {Operation::ParLignes, 4, 5, 0, 0, 10, true, 0, 0},
    {Operation::ParLignes, 4, -1, 3, 50, 90, false, 50, 90},
    // The column counts: the room runs from the zone's start to the end of the display.
    {Operation::ParLignes, 4, 3, 10, 0, 20, false, 0, 6},
    {Operation::ParLignes, 4, 3, 10, 0, 5, false, 0, 5},
    {Operation::ParLignes, 4, 3, -5, 0, 20, false, 0, 16},
    {Operation::ParLignes, 4, 3, 20, 2, 5, false, 0, 0},
    // ... and of an 8-line display.
    {Operation::ParLignes, 8, 7, 0, 18, 20, false, 16, 16},
    {Operation::ParLignes, 8, 5, 0, 0, 70, false, 0, 48},
    {Operation::ParLignes, 8, 4, 0, 0, 70, false, 0, 64},
    {Operation::ParLignes, 8, 0, 0, 0, 70, false, 0, 64},
    {Operation::ParLignes, 8, 2, 0, 40, 60, false, 40, 60},
    {Operation::ParLignes, 8, 8, 0, 0, 10, true, 0, 0},
    {Operation::ParLignes, 8, 6, 0, 0, 70, false, 0, 32},
    // Clamp to the room left on the line, W = 16.
    {Operation::AuReste, 16, 0, 10, 8, 20, false, 6, 6},
    {Operation::AuReste, 16, 0, 12, 6, 8, false, 4, 4},
    {Operation::AuReste, 16, 0, 12, 2, 8, false, 2, 4},
    {Operation::AuReste, 16, 0, 12, 2, 4, false, 2, 4},
    {Operation::AuReste, 16, 0, 16, 3, 5, false, 0, 0},
    // Reset beyond the width, then the room left (a zone at column 20 ends with no input).
    {Operation::ReinitSiAuDela, 16, 0, 20, 8, 20, true, 0, 0},
    {Operation::ReinitSiAuDela, 16, 0, 18, 0, 4, true, 0, 0},
    {Operation::ReinitSiAuDela, 16, 1, 16, 1, 4, false, 0, 0},
    {Operation::ReinitSiAuDela, 16, 2, 4, 30, 30, false, 12, 12},
    {Operation::ReinitSiAuDela, 16, 0, 0, 2, 40, false, 2, 16},
    {Operation::ReinitSiAuDela, 16, 7, 2, 0, 30, false, 0, 14},
};

// The row cases follow (R - row) × 16 - column, capped at 64. On 4 lines, row 2 leaves 32, so
// 40/60 become 32/32, and row 0 leaves 64. A row of R or more resets the zone, while row -1 is
// left alone. The minimum never stays above the maximum: 12/10 becomes 10/10.
TEST(OperationsEcran, InputZoneClamps)
{
    for (const CasSaisie& c : kSaisie) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.op) << " limit " << c.limite << " row "
                                        << c.ligne << " column " << c.colonne << " " << c.mini << "/"
                                        << c.maxi);
        cActivationSaisie s;
        RemplitSaisie(s, c.ligne, c.colonne, c.mini, c.maxi);
        switch (c.op) {
        case Operation::ParLignes: O::LimiteSaisieParLignes(s, c.limite); break;
        case Operation::AuReste: O::LimiteSaisieAuReste(s, c.limite); break;
        case Operation::ReinitSiAuDela:
            // The comparison is strict, so a zone at exactly column 16 is kept with no room and
            // its limits become 0/0.
            if (s.GetX() > c.limite)
                O::ReinitialiseSaisie(s);
            O::LimiteSaisieAuReste(s, c.limite);
            break;
        }
        if (c.reinitialisee) {
            estReinitialisee(s);
            continue;
        }
        EXPECT_EQ(s.iMinimum, c.miniApres);
        EXPECT_EQ(s.iMaximum, c.maxiApres);
        // Nothing else of a kept zone moves.
        EXPECT_EQ(s.GetX(), c.colonne);
        EXPECT_EQ(s.GetY(), c.ligne);
        EXPECT_EQ(s.iLaser, 3);
        EXPECT_EQ(s.lTypeTexte, 2);
        EXPECT_EQ(s.sDefaut, "defaut");
        EXPECT_EQ(s.GetSpace(), 1);
        EXPECT_EQ(s.codesBarresPossible(6), 46);
    }
}

// A line or field cut to width W. One starting at W keeps its column with nothing left; one
// starting past W is cleared to column 0; column -1 is left as it is.
struct CasCoupe {
    bool champ;
    int W;
    int colonne;
    int longueur;  // of the text or the field
    int colonneApres;
    int longueurApres;
    bool efface;  // cleared: text type 0
};

const CasCoupe kCoupes[] = {
    {false, 16, 14, 5, 14, 2, false},
    {false, 16, 16, 3, 16, 0, false},
    {false, 16, 17, 3, 0, 0, true},
    {false, 16, 0, 24, 0, 16, false},
    {false, 16, 10, 10, 10, 6, false},
    {false, 16, 4, 12, 4, 12, false},
    {false, 16, 10, 9, 10, 6, false},
    {false, 20, 0, 22, 0, 20, false},
    {false, 20, 18, 5, 18, 2, false},
    {false, 16, -1, 0, -1, 0, false},
    {true, 16, 12, 8, 12, 4, false},
    {true, 16, 16, 3, 16, 0, false},
    {true, 16, 20, 3, 0, 0, true},
    {true, 16, 17, 2, 0, 0, true},
    {true, 16, 0, 16, 0, 16, false},
    {true, 20, 21, 1, 0, 0, true},
    {true, 16, -1, 0, -1, 0, false},
};

TEST(OperationsEcran, CutsToTheNewWidth)
{
    for (const CasCoupe& c : kCoupes) {
        SCOPED_TRACE(testing::Message() << (c.champ ? "field" : "line") << " W " << c.W << " column "
                                        << c.colonne << " length " << c.longueur);
        // A new screen puts line and field 3 at row 2, which is checked unchanged below.
        auto e = std::make_shared<cEcran>();
        if (c.champ) {
            auto& ch = *e->MonChamps(3);
            ch.SetX(c.colonne);
            ch.SetLongueur(c.longueur);
            ch.sTexte = "valeur";
            O::CoupeChamp(*e, 3, c.W);
            EXPECT_EQ(ch.GetX(), c.colonneApres);
            EXPECT_EQ(ch.GetLongueur(), c.longueurApres);
            EXPECT_EQ(ch.GetY(), 2);
            EXPECT_EQ(ch.sTexte, "valeur");
        } else {
            auto& l = *e->MonAffichage(3);
            // Trailing blanks count as characters.
            std::string texte = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
            // The text is the first longueur letters with the last one blanked: length 12 gives
            // "ABCDEFGHIJK ", which fits exactly at column 4 with W 16 and keeps its blank.
            texte = texte.substr(0, static_cast<size_t>(c.longueur));
            if (!texte.empty())
                texte.back() = ' ';
            l.sTexte = texte;
            l.SetX(c.colonne);
            l.lTypeTexte = 2;
            l.lFont = 5;
            O::CoupeLigne(*e, 3, c.W);
            EXPECT_EQ(l.GetX(), c.colonneApres);
            // A cut keeps the first characters: "ABCD " at column 14 with W 16 keeps "AB".
            EXPECT_EQ(l.sTexte, c.efface ? "" : texte.substr(0, static_cast<size_t>(c.longueurApres)));
            EXPECT_EQ(l.lTypeTexte, c.efface ? 0 : 2);
            EXPECT_EQ(l.lFont, 5);
            EXPECT_EQ(l.GetY(), 2);
        }
    }
}

TEST(OperationsEcran, ClearsKeepRowFontAndFieldText)
{
    auto e = std::make_shared<cEcran>();
    auto& l = *e->MonAffichage(7);
    l.sTexte = "texte";
    l.lTypeTexte = 1;
    l.SetX(3);
    l.lFont = 4;
    O::EffaceLigne(*e, 7);
    EXPECT_EQ(l.sTexte, "");
    EXPECT_EQ(l.lTypeTexte, 0);
    EXPECT_EQ(l.GetX(), 0);
    EXPECT_EQ(l.GetY(), 6);
    EXPECT_EQ(l.lFont, 4);

    auto& c = *e->MonChamps(17);
    c.SetX(2);
    c.SetLongueur(8);
    c.sTexte = "v";
    O::EffaceChamp(*e, 17);
    EXPECT_EQ(c.GetLongueur(), 0);
    EXPECT_EQ(c.GetX(), 0);
    EXPECT_EQ(c.GetY(), 16);
    // Clearing a field zeroes its column and length but leaves its text.
    EXPECT_EQ(c.sTexte, "v");

    cActivationSaisie s;
    RemplitSaisie(s, 5, 9, 3, 20);
    O::ReinitialiseSaisie(s);
    estReinitialisee(s);
    // A reset zone asks the terminal for no input: the frame is that of a new screen.
    auto f = std::make_shared<cEcran>();
    RemplitSaisie(*f->MonActivationSaisie(), 5, 9, 3, 20);
    O::ReinitialiseSaisie(*f->MonActivationSaisie());
    EXPECT_EQ(f->RenvoieTrameEcran(), std::make_shared<cEcran>()->RenvoieTrameEcran());
}

TEST(OperationsEcran, KeysF5ToF9OffOthersKept)
{
    cTouches t;
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        t.setFlag(k, 1);
        // Targets k + 1 are never 0, so a key switched off is told apart from a kept one.
        t.setTarget(k, static_cast<int16_t>(k + 1));
    }
    O::DesactiveF5F9(t);
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        // Indexes 14 to 18 are F5 to F9.
        const bool f5f9 = k >= 14 && k <= 18;
        EXPECT_EQ(t.flag(k), f5f9 ? 0 : 1) << k;
        EXPECT_EQ(t.target(k), f5f9 ? 0 : k + 1) << k;
    }
}
}
