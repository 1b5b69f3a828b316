/*
 * Checks the model conversions by their properties rather than by exact tables. Each test builds
 * seeded documents, converts them through ConversionModele, and compares the results with an
 * untouched copy built from the same code and seed, or with a twin conversion. The first test runs
 * every calling pair in kAppels with each seed and checks fit, untouched settings and kept
 * content. The second converts to a strictly larger display and back and expects no difference.
 * The third expects paired routines to give identical screens. Screens are indexed 1 to 100
 * throughout.
 */
#include <gtest/gtest.h>

#include "ConversionModele.h"
#include "Documents.h"
#include "ModeleTerminal.h"

// Properties of the conversions over seeded documents that fit their source display.
namespace {
// One calling pair (previous code, new code) per routine.
const std::pair<int, int> kAppels[] = {{3, 4}, {1, 6}, {2, 7}, {3, 8}, {4, 1}, {5, 6}, {4, 7}, {5, 8},
                                       {6, 8}, {6, 7}, {8, 7}, {6, 2}, {6, 5}, {7, 3}, {8, 1}, {7, 4},
                                       {8, 5}, {7, 6}, {7, 8}, {8, 6}};
// Each seed becomes Graine{graine}; the comparisons rely on one code and seed always filling the
// same document.
const uint32_t kGraines[] = {1, 2, 3};

// Rows and columns of a model code, taken from its ModeleParCode entry.
Affichage affichage(int code)
{
    const ModeleTerminal* m = ModeleParCode(code);
    return {m->lignes, m->colonnes};
}

// etat is declared before hote, so by C++ member order hote is built from an already constructed
// etat.
struct Document {
    EtatGenerateur etat;
    Graphe graphe;
    HoteEnregistreur hote{etat};

    Document(int code, const Graine& g)
    {
        // The source model is set first, then every screen is filled for its display and tagged
        // with its code in iTypelecteur.
        etat.FixeModele(code);
        RemplitDocument(etat, affichage(code), g);
        for (int i = 1; i <= 100; ++i)
            etat.Ecran(i).iTypelecteur = static_cast<int16_t>(code);
        RemplitGraphe(graphe, affichage(code), code);
        // The chart starts at Graphe::kNiveauDefaut, the same level OuvrirDocument sets before a
        // model change.
        graphe.FixeNiveau(Graphe::kNiveauDefaut);
    }
    // Switches the state to model n before building the converter, then returns whether
    // Convertir(p, n) succeeded on this document's state, chart and host.
    bool change(int p, int n)
    {
        etat.FixeModele(n);
        ConversionModele c(etat, graphe, hote);
        return c.Convertir(p, n);
    }
};

// A line fits when it ends at or before column W: X 10 with 6 characters ends at 16 and fits a
// 16-column display.
bool ligneTient(const cAffichage& l, int W) { return l.GetX() + static_cast<int>(l.sTexte.size()) <= W; }
// The same test for a field, using its length.
bool champTient(const cChamps& c, int W) { return c.GetX() + c.GetLongueur() <= W; }

TEST(Proprietes, WhatTheNewModelShowsFitsAndNothingShowableIsLost)
{
    for (const auto& [p, n] : kAppels) {
        for (uint32_t graine : kGraines) {
            SCOPED_TRACE(testing::Message() << p << " -> " << n << " seed " << graine);
            Document d(p, {graine});
            // avant is never converted and serves as the reference for every comparison below.
            Document avant(p, {graine});
            ASSERT_TRUE(d.change(p, n));
            const Affichage de = affichage(p);
            const Affichage vers = affichage(n);
            const int R = vers.lignes;
            const int W = vers.colonnes;
            // Both dimensions must be at least as large: 8x16 to 20x16 grows, 20x24 to 20x20 does
            // not.
            const bool grandit = vers.lignes >= de.lignes && vers.colonnes >= de.colonnes;
            // Only for these conversions are text types expected to be zeroed and keys 14 to 18
            // left unchecked.
            const bool vers4x16 = R == 4 && de.lignes != 4;
            for (int i = 1; i <= 100; ++i) {
                SCOPED_TRACE(i);
                cEcran& e = d.etat.Ecran(i);
                cEcran& a = avant.etat.Ecran(i);
                for (int k = 1; k <= R; ++k) {
                    // Lines and fields on rows 1 to R must end within W on every screen, whatever
                    // they held before.
                    EXPECT_TRUE(ligneTient(*e.MonAffichage(k), W)) << "line " << k;
                    EXPECT_TRUE(champTient(*e.MonChamps(k), W)) << "field " << k;
                }
                const auto& s = *e.MonActivationSaisie();
                const auto& sa = *a.MonActivationSaisie();
                EXPECT_LE(0, s.iMinimum);
                EXPECT_LE(s.iMinimum, s.iMaximum);
                // An active zone must start on a visible row and, counted row by row from its
                // start, end by the last cell: with 4x16, Y 2, X 4 and maximum 28, 2*16 + 4 + 28 =
                // 64 = R*W, so it fits.
                if (s.iMaximum > 0) {
                    EXPECT_GE(s.GetX(), 0);
                    EXPECT_GE(s.GetY(), 0);
                    EXPECT_LT(s.GetY(), R);
                    EXPECT_LE(s.GetY() * W + s.GetX() + s.iMaximum, R * W);
                }
                // Never changed.
                for (int k = 1; k <= 25; ++k) {
                    // Rows and fonts of lines and fields 1 to 25 must survive every conversion.
                    EXPECT_EQ(e.MonAffichage(k)->GetY(), a.MonAffichage(k)->GetY());
                    EXPECT_EQ(e.MonChamps(k)->GetY(), a.MonChamps(k)->GetY());
                    EXPECT_EQ(e.MonAffichage(k)->lFont, a.MonAffichage(k)->lFont);
                }
                // Lines and fields 21 to 25 lie past the 20 rows the conversions handle, so they
                // must come through whole.
                for (int k = 21; k <= 25; ++k) {
                    EXPECT_EQ(e.MonAffichage(k)->sTexte, a.MonAffichage(k)->sTexte);
                    EXPECT_EQ(e.MonAffichage(k)->GetX(), a.MonAffichage(k)->GetX());
                    EXPECT_EQ(e.MonAffichage(k)->lTypeTexte, a.MonAffichage(k)->lTypeTexte);
                    EXPECT_EQ(e.MonChamps(k)->GetX(), a.MonChamps(k)->GetX());
                    EXPECT_EQ(e.MonChamps(k)->GetLongueur(), a.MonChamps(k)->GetLongueur());
                }
                // Screen-wide settings, the zone's default character and its next-screen link are
                // never altered.
                EXPECT_EQ(s.sDefautChar, sa.sDefautChar);
                EXPECT_EQ(s.lEcranSuivantSaisieInterne, sa.lEcranSuivantSaisieInterne);
                EXPECT_EQ(e.lBeep, a.lBeep);
                EXPECT_EQ(e.iEffacement, a.iEffacement);
                EXPECT_EQ(e.iTypelecteur, a.iTypelecteur);
                EXPECT_EQ(e.lFont, a.lFont);
                EXPECT_EQ(e.iNbLigne, a.iNbLigne);
                EXPECT_EQ(e.iNbColonne, a.iNbColonne);
                for (int k = 0; k < cTouches::kNbTouches; ++k) {
                    // Keys 14 to 18 are exempt only on conversions to 4x16.
                    if (k >= 14 && k <= 18 && vers4x16)
                        continue;
                    EXPECT_EQ(e.MesTouches()->flag(k), a.MesTouches()->flag(k)) << k;
                    EXPECT_EQ(e.MesTouches()->target(k), a.MesTouches()->target(k)) << k;
                }
                // What the new display can show is kept.
                for (int k = 1; k <= std::min(R, de.lignes); ++k) {
                    const auto& l = *e.MonAffichage(k);
                    const auto& la = *a.MonAffichage(k);
                    // On rows both displays share, content that already fit the new width keeps
                    // its text and column; its type is zeroed only toward 4x16.
                    if (ligneTient(la, W)) {
                        EXPECT_EQ(l.sTexte, la.sTexte) << "line " << k;
                        EXPECT_EQ(l.GetX(), la.GetX()) << "line " << k;
                        EXPECT_EQ(l.lTypeTexte, vers4x16 ? 0 : la.lTypeTexte) << "line " << k;
                    }
                    if (champTient(*a.MonChamps(k), W)) {
                        EXPECT_EQ(e.MonChamps(k)->GetX(), a.MonChamps(k)->GetX()) << "field " << k;
                        EXPECT_EQ(e.MonChamps(k)->GetLongueur(), a.MonChamps(k)->GetLongueur()) << "field " << k;
                    }
                }
                // When the display narrows, the zone must fit on its own row; otherwise it may
                // wrap but must end by the last cell. For example, a 20x24 zone at X 4 with
                // maximum 30 going to 20x16 gives 34 > 16, so it is not expected unchanged.
                const bool zoneTient = sa.GetX() >= 0 && sa.GetY() < R &&
                                       (W < de.colonnes ? sa.GetX() + sa.iMaximum <= W
                                                        : sa.GetY() * W + sa.GetX() + sa.iMaximum <= R * W);
                if (zoneTient) {
                    EXPECT_EQ(s.GetX(), sa.GetX());
                    EXPECT_EQ(s.GetY(), sa.GetY());
                    EXPECT_EQ(s.iMinimum, sa.iMinimum);
                    EXPECT_EQ(s.iMaximum, sa.iMaximum);
                    EXPECT_EQ(s.sDefaut, sa.sDefaut);
                    EXPECT_EQ(s.lTypeTexte, vers4x16 ? 0 : sa.lTypeTexte);
                    // From a 4-row source, iLaser is expected to be capped at 2.
                    EXPECT_EQ(s.iLaser, de.lignes == 4 ? std::min<int16_t>(sa.iLaser, 2) : sa.iLaser);
                }
                // Growing changes nothing on the old lines but a scanner setting above 2.
                if (grandit) {
                    // rfind with position 0 matches only entries that begin with "iLaser=", so
                    // those are the only differences allowed.
                    std::vector<std::string> d1 = Differences(e, a);
                    std::erase_if(d1, [](const std::string& m) { return m.rfind("iLaser=", 0) == 0; });
                    EXPECT_EQ(d1, std::vector<std::string>{});
                }
            }
        }
    }
}

TEST(Proprietes, ToALargerDisplayAndBackIsTheIdentity)
{
    // Pairs of codes 1 to 8 where b is at least as large in both dimensions but not the same size.
    for (int a = 1; a <= 8; ++a) {
        for (int b = 1; b <= 8; ++b) {
            const Affichage da = affichage(a);
            const Affichage db = affichage(b);
            if (!(db.lignes >= da.lignes && db.colonnes >= da.colonnes) ||
                (db.lignes == da.lignes && db.colonnes == da.colonnes))
                continue;
            SCOPED_TRACE(testing::Message() << a << " -> " << b << " -> " << a);
            const Graine g{7, true, da.lignes == 4};
            Document d(a, g);
            Document avant(a, g);
            ASSERT_TRUE(d.change(a, b));
            // After growing and shrinking back, every screen must equal the original exactly.
            ASSERT_TRUE(d.change(b, a));
            for (int i = 1; i <= 100; ++i) {
                const auto diff = Differences(d.etat.Ecran(i), avant.etat.Ecran(i));
                ASSERT_EQ(diff, std::vector<std::string>{}) << "screen " << i;
            }
        }
    }
}

TEST(Proprietes, TwinsGiveIdenticalScreens)
{
    // Twin routines from a document that fits both sources (the narrower one).
    const struct {
        // The code the document is built with; un and autre are (previous, new) pairs passed to
        // change, so a routine may run with a previous code other than the document's own, as {7,
        // 2} on a code-8 document.
        int source;
        std::pair<int, int> un, autre;
    } jumeaux[] = {
        {8, {7, 2}, {8, 2}},  // 20x24 and 20x20 to 4x16
        {8, {7, 5}, {8, 4}},  // ... to 8x16
        {8, {7, 6}, {8, 6}},  // ... to 20x16
        {3, {3, 4}, {3, 6}},  // from 4x16 to 8x16, 20x16
        {3, {3, 7}, {3, 8}},  // ... to 20x24, 20x20
        {4, {4, 6}, {4, 8}},  // from 8x16 to 20x16, 20x20
    };
    for (const auto& j : jumeaux) {
        SCOPED_TRACE(testing::Message() << j.un.first << "->" << j.un.second << " and " << j.autre.first << "->"
                                        << j.autre.second);
        Document d1(j.source, {11});
        Document d2(j.source, {11});
        // Both copies come from seed 11 on the same source, so any difference can only come from
        // the routines.
        ASSERT_TRUE(d1.change(j.un.first, j.un.second));
        ASSERT_TRUE(d2.change(j.autre.first, j.autre.second));
        for (int i = 1; i <= 100; ++i)
            ASSERT_EQ(Differences(d1.etat.Ecran(i), d2.etat.Ecran(i)), std::vector<std::string>{}) << i;
    }
}
}
