/*
 * Checks the chart model Graphe through its public state: the load and new-document layouts, box
 * extents per model, centring on one box, zoom steps and what they do to boxes and scroll bars,
 * scrolling, the return to the default level and reading a level from the extents. Most tests
 * start from demarre, which lays out the boxes, sets the model's extents and zooms once by 1.2 at
 * level 5. ZoomGraphe is expected to return 0 when it refuses a step and otherwise the number of
 * the box it anchored on. Boxes are addressed from 1 through Position, while PositionsEcrans is
 * compared whole.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Graphe.h"

namespace {
using Etendue = std::array<int32_t, 4>;

// The chart as the main window's start-up leaves it for a model: level 5, extents 1.2 times
// the base, centred on screen 1 of a 800 x 600 surface.
Graphe demarre(int modele, int lignes)
{
    Graphe g;
    g.DispositionChargement(lignes);
    g.EtendueBoites(modele);
    g.iNiveauZoom = 5;
    // The start-up zoom anchors on box 1, since no box has yet been moved onto the 800 x 600
    // surface.
    EXPECT_EQ(g.ZoomGraphe(1.2f, 800, 600), 1);
    return g;
}
}

TEST(Graphe, LoadLayoutFourColumns)
{
    Graphe g;
    g.DispositionChargement(4);
    // Four boxes to a row: box 4 shares the row of box 1 at y 60, and row 25 (boxes 97 to 100)
    // lies at 25 x 60 = 1500.
    EXPECT_EQ(g.Position(1).X, 464);
    EXPECT_EQ(g.Position(1).Y, 60);
    EXPECT_EQ(g.Position(4).X, 815);
    EXPECT_EQ(g.Position(4).Y, 60);
    EXPECT_EQ(g.Position(97).Y, 1500);
    EXPECT_EQ(g.Position(100).X, 815);
}

TEST(Graphe, NewLayoutFromTheDisplaySize)
{
    Graphe g;
    // The column step grows with the second argument: (821 - 464) / 3 = 119 for 16, then 145 for
    // 20 and 172 for 24.
    g.DispositionNouveau(4, 16);
    EXPECT_EQ(g.Position(1).X, 464);
    EXPECT_EQ(g.Position(1).Y, 60);
    EXPECT_EQ(g.Position(4).X, 821);
    EXPECT_EQ(g.Position(5).X, 464);
    EXPECT_EQ(g.Position(5).Y, 120);
    EXPECT_EQ(g.Position(100).X, 821);
    EXPECT_EQ(g.Position(100).Y, 1500);
    g.DispositionNouveau(20, 20);
    EXPECT_EQ(g.Position(2).X, 464 + 145);
    // With 20 lines box 9 opens the third row, and rows are 252 apart.
    EXPECT_EQ(g.Position(9).Y, 3 * 252);
    g.DispositionNouveau(20, 24);
    EXPECT_EQ(g.Position(2).X, 464 + 172);
}

TEST(Graphe, ExtentsByModel)
{
    Graphe g;
    g.EtendueBoites(3);
    EXPECT_EQ(g.EtendueBoite, (Etendue{50, 50, 25, 20}));
    g.EtendueBoites(5);
    EXPECT_EQ(g.EtendueBoite, (Etendue{50, 50, 49, 40}));
    g.EtendueBoites(6);
    EXPECT_EQ(g.EtendueBoite, (Etendue{50, 50, 120, 100}));
    g.EtendueBoites(7);
    EXPECT_EQ(g.EtendueBoite, (Etendue{72, 72, 120, 104}));
    g.EtendueBoites(8);
    EXPECT_EQ(g.EtendueBoite, (Etendue{62, 62, 120, 100}));
    // A model with no extents of its own (9, then 0) leaves the previous values in place.
    g.EtendueBoites(9);
    g.EtendueBoites(0);
    EXPECT_EQ(g.EtendueBoite, (Etendue{62, 62, 120, 100}));
}

TEST(Graphe, CentringRoundsHalvesToEven)
{
    Graphe g;
    g.DispositionChargement(4);
    g.Position(7).X = 100;
    const PointGraphe avant8 = g.Position(8);
    // Centre(7, 523, 400) aims at x 261.5: box 7 at 100 must move 161.5, which rounds to the even
    // 162, and every box moves by the same amount.
    EXPECT_TRUE(g.Centre(7, 523, 400));
    EXPECT_EQ(g.Position(7).X, 262);  // 261.5 - 100 = 161.5 gives 162
    EXPECT_EQ(g.Position(7).Y, 200);
    EXPECT_EQ(g.Position(8).X, avant8.X + 162);
    g.Position(7).X = 101;
    g.Centre(7, 523, 400);
    EXPECT_EQ(g.Position(7).X, 261);  // 160.5 gives 160
    const auto avant = g.PositionsEcrans;
    // Centring twice on 522 is a no-op the second time, since box 7 already sits at 522 / 2.
    g.Centre(7, 522, 400);
    g.Centre(7, 522, 400);
    EXPECT_EQ(g.Position(7).X, 261);
    EXPECT_EQ(g.Position(1).X, avant[1].X);
    // Boxes 0 and 101 are outside the range, so Centre returns false and moves nothing.
    EXPECT_FALSE(g.Centre(0, 523, 400));
    EXPECT_FALSE(g.Centre(101, 523, 400));
    EXPECT_EQ(g.Position(1).X, avant[1].X);
}

TEST(Graphe, ZoomSequenceOfTheFourLineModel)
{
    Graphe g = demarre(3, 4);
    EXPECT_EQ(g.iNiveauZoom, 5);
    // Model 3's base extents {50, 50, 25, 20} times 1.2.
    EXPECT_EQ(g.EtendueBoite, (Etendue{60, 60, 30, 24}));
    EXPECT_EQ(g.Position(1).X, 400);
    EXPECT_EQ(g.Position(1).Y, 300);
    // Box 2 sits 117 from box 1 in the four-column load layout; 117 x 1.2 = 140.4 rounds to 140.
    EXPECT_EQ(g.Position(2).X, 400 + 140);  // 117 x 1.2 = 140.4
    const struct {
        float facteur;
        int niveau;
        Etendue etendue;
        bool accepte;
    } pas[] = {
        {0.5f, 4, {30, 30, 15, 12}, true},  {0.5f, 3, {15, 15, 8, 6}, true},
        {0.5f, 3, {15, 15, 8, 6}, false},   {2.0f, 4, {30, 30, 16, 12}, true},
        {2.0f, 5, {60, 60, 32, 24}, true},  {2.0f, 6, {120, 120, 64, 48}, true},
        {2.0f, 6, {120, 120, 64, 48}, false},
    };
    // Halving stops at level 3 and doubling at level 6. The third extent is not restored by the
    // round trip: 15 x 0.5 = 7.5 rounds to 8, so doubling gives 16 and then 32 instead of 15 and
    // 30.
    for (const auto& p : pas) {
        SCOPED_TRACE(p.niveau);
        EXPECT_EQ(g.ZoomGraphe(p.facteur, 800, 600) != 0, p.accepte);
        EXPECT_EQ(g.iNiveauZoom, p.niveau);
        EXPECT_EQ(g.EtendueBoite, p.etendue);
    }
}

TEST(Graphe, ZoomOfTheWideTwentyLineModel)
{
    Graphe g = demarre(7, 20);
    EXPECT_EQ(g.EtendueBoite, (Etendue{86, 86, 144, 125}));
    g.ZoomGraphe(0.5f, 800, 600);
    g.ZoomGraphe(0.5f, 800, 600);
    EXPECT_EQ(g.iNiveauZoom, 3);
    // From {86, 86, 144, 125}, two halvings give 43 then 21.5 (even: 22), and 62.5 (even: 62) then
    // 31.
    EXPECT_EQ(g.EtendueBoite, (Etendue{22, 22, 36, 31}));
}

TEST(Graphe, ZoomBringsBarsToTheNewLevel)
{
    Graphe g = demarre(3, 4);
    g.ChangeValeurV(-600);
    const int32_t y1 = g.Position(1).Y;
    // Each unit of the vertical bar moves every box by 10 pixels, so -600 gives -6000.
    EXPECT_EQ(y1, 300 - 6000);
    g.ChangeValeurH(7);  // halved to 4: 3.5 goes to the even neighbour
    EXPECT_NE(g.ZoomGraphe(0.5f, 800, 600), 0);
    EXPECT_EQ(g.VScroll1.Value, -200);
    EXPECT_EQ(g.VScroll1.Min, 100);
    EXPECT_EQ(g.VScroll1.Max, -400);
    EXPECT_EQ(g.HScroll1.Value, 4);
    EXPECT_EQ(g.HScroll1.Min, 100);
    EXPECT_EQ(g.HScroll1.Max, -100);
    // The remembered values follow the bars, so the next scroll is measured from the zoomed
    // values.
    EXPECT_EQ(g.lAncienneValeurV, -200);
    EXPECT_EQ(g.lAncienneValeurH, 4);
    g.ChangeValeurH(-5);
    g.ChangeValeurH(3);  // halved gives 1.5, which goes to 2
    EXPECT_NE(g.ZoomGraphe(0.5f, 800, 600), 0);
    EXPECT_EQ(g.HScroll1.Value, 2);
    EXPECT_NE(g.ZoomGraphe(2.0f, 800, 600), 0);
    EXPECT_EQ(g.VScroll1.Value, -200);
    g.ChangeValeurV(-5);
    EXPECT_NE(g.ZoomGraphe(0.5f, 800, 600), 0);
    EXPECT_EQ(g.VScroll1.Value, -2);  // -2.5 goes to the even neighbour
}

TEST(Graphe, ZoomCentresOnTheFirstBoxOnTheSurface)
{
    Graphe g = demarre(3, 4);
    for (int i = 1; i <= Graphe::kEcrans; ++i)
        g.Position(i) = {-1000, -1000};
    g.Position(4) = {10, 10};
    g.Position(5) = {20, 20};
    // The anchor is the lowest-numbered box strictly inside the surface: box 4 goes to the centre
    // (400, 300), and box 5, 10 away before, ends 20 away after doubling.
    EXPECT_EQ(g.ZoomGraphe(2.0f, 800, 600), 4);
    EXPECT_EQ(g.Position(4).X, 400);
    EXPECT_EQ(g.Position(4).Y, 300);
    EXPECT_EQ(g.Position(5).X, 420);  // twice the former distance from the anchor
    // On the edge is not inside.
    g.Position(4) = {0, 300};
    g.Position(5) = {800, 300};
    // With boxes 4 and 5 on the edges no box is inside, so the zoom falls back on box 1 and
    // centres it.
    EXPECT_EQ(g.ZoomGraphe(0.5f, 800, 600), 1);
    EXPECT_EQ(g.Position(1).X, 400);
}

TEST(Graphe, RefusedZoomChangesNothing)
{
    Graphe g = demarre(3, 4);
    g.EtendueBoite = {4, 4, 30, 24};
    g.ChangeValeurV(-300);
    const Graphe avant = g;
    // The first extent must stay within 5 to 500 after the step, or the step is refused.
    EXPECT_EQ(g.ZoomGraphe(1.2f, 800, 600), 0);  // 4.8 is below 5
    g.EtendueBoite = {420, 420, 30, 24};
    EXPECT_EQ(g.ZoomGraphe(1.2f, 800, 600), 0);  // 504 is above 500
    g.EtendueBoite = avant.EtendueBoite;
    // A position that would leave 32 bits refuses the step, bars included.
    g.Position(50).X = std::numeric_limits<int32_t>::max() - 10;
    // The refused step leaves level, bars, remembered values, positions and extents as they were.
    EXPECT_EQ(g.ZoomGraphe(2.0f, 800, 600), 0);
    EXPECT_EQ(g.iNiveauZoom, 5);
    EXPECT_EQ(g.VScroll1.Value, avant.VScroll1.Value);
    EXPECT_EQ(g.lAncienneValeurV, avant.lAncienneValeurV);
    EXPECT_EQ(g.Position(1).Y, avant.Position(1).Y);
    EXPECT_EQ(g.EtendueBoite, avant.EtendueBoite);
}

TEST(Graphe, ScrollingMovesEveryBoxAndTheGestureState)
{
    Graphe g = demarre(3, 4);
    const auto avant = g.PositionsEcrans;
    g.lSelectionGauche = 10;
    g.lSelectionDroite = 90;
    g.sngDernierX = 50;
    // Ten pixels per unit horizontally: -5 moves every box by -50, along with the selection bounds
    // and the last pointer x.
    g.ChangeValeurH(g.HScroll1.Value - 5);  // one click on the right arrow
    EXPECT_EQ(g.HScroll1.Value, -5);
    EXPECT_EQ(g.Position(33).X, avant[33].X - 50);
    EXPECT_EQ(g.Position(33).Y, avant[33].Y);
    EXPECT_EQ(g.lSelectionGauche, -40);
    EXPECT_EQ(g.lSelectionDroite, 40);
    EXPECT_FLOAT_EQ(g.sngDernierX, 0);
    g.ChangeValeurH(-15);  // a page click further
    EXPECT_EQ(g.Position(33).X, avant[33].X - 150);
    // The value is clamped to the bar's bound of -200.
    g.ChangeValeurH(-1000);  // held at the bound
    EXPECT_EQ(g.HScroll1.Value, -200);
    g.ChangeValeurH(0);
    g.ChangeValeurV(40);
    EXPECT_EQ(g.Position(33).Y, avant[33].Y + 400);
    // DefilementV moves boxes only by the difference from lAncienneValeurV, here zero.
    g.DefilementV();  // no change of value: nothing moves
    g.ChangeValeurV(0);
    // Returning both bars to 0 puts every box back where it started.
    EXPECT_EQ(g.PositionsEcrans, avant);
    // A shift that would leave 32 bits stops at the end of the range.
    g.Position(2).X = std::numeric_limits<int32_t>::min() + 5;
    g.ChangeValeurH(-200);
    EXPECT_EQ(g.Position(2).X, std::numeric_limits<int32_t>::min());
}

TEST(Graphe, DefaultLevelBySteps)
{
    Graphe g = demarre(3, 4);
    g.ZoomGraphe(2.0f, 800, 600);
    EXPECT_EQ(g.EtendueBoite[0], 120);
    // From level 6 one halving returns to level 5, with the first extent back at 60.
    EXPECT_NE(g.ZoomParDefaut(800, 600), 0);
    EXPECT_EQ(g.iNiveauZoom, 5);
    EXPECT_EQ(g.EtendueBoite[0], 60);
    g.ZoomGraphe(0.5f, 800, 600);
    g.ZoomGraphe(0.5f, 800, 600);
    // From level 3 two doublings return to level 5, but the third extent ends at 32, not 30.
    EXPECT_NE(g.ZoomParDefaut(800, 600), 0);
    EXPECT_EQ(g.iNiveauZoom, 5);
    EXPECT_EQ(g.EtendueBoite, (Etendue{60, 60, 32, 24}));
    const Graphe avant = g;
    // Already at level 5: returns 0 and moves nothing.
    EXPECT_EQ(g.ZoomParDefaut(800, 600), 0);
    EXPECT_EQ(g.PositionsEcrans, avant.PositionsEcrans);
}

TEST(Graphe, DefaultLevelEndsWhenAStepIsRefused)
{
    // A 4-line chart saved at level 3 (up extent 8) while the designer stands at level 6.
    Graphe g = demarre(3, 4);
    g.ZoomGraphe(2.0f, 800, 600);
    g.EtendueBoite = {15, 15, 8, 6};
    const auto positions = g.PositionsEcrans;
    // Even though no step is taken, the level is still set to 5 and the bars take level 5's bounds
    // (Min 200, where level 4 had 100), while extents and positions stay.
    EXPECT_EQ(g.ZoomParDefaut(800, 600), 0);
    EXPECT_EQ(g.iNiveauZoom, 5);
    EXPECT_EQ(g.EtendueBoite, (Etendue{15, 15, 8, 6}));
    EXPECT_EQ(g.PositionsEcrans, positions);
    EXPECT_EQ(g.VScroll1.Min, 200);

    // Level 0, before the start-up has set it: large extents stop the doubling at once.
    Graphe h;
    h.DispositionChargement(4);
    h.EtendueBoite = {300, 300, 30, 24};
    // A fresh Graphe starts below level 5; doubling 300 would give 600, above 500, so no step is
    // taken, yet the level still becomes 5.
    h.ZoomParDefaut(800, 600);
    EXPECT_EQ(h.iNiveauZoom, 5);
    EXPECT_EQ(h.EtendueBoite[0], 300);
}

TEST(Graphe, LevelReadFromTheExtents)
{
    Graphe g;
    const struct {
        int modele;
        Etendue etendue;
        int niveau;
    } cas[] = {
        {3, {60, 60, 30, 24}, 5},  {3, {30, 30, 15, 12}, 4},     {3, {15, 15, 8, 6}, 3},
        {3, {120, 120, 60, 48}, 6}, {3, {2, 2, 1, 1}, 3},          {7, {86, 86, 144, 125}, 5},
        {7, {43, 43, 72, 62}, 4},  {3, {0, 0, 0, 0}, 5},           {9, {60, 60, 30, 24}, 5},
    };
    // Each row gives a model, a set of extents and the level expected from them. The first extent
    // is read against the model's start-up extent and its halvings and doublings: 60, 30, 15 and
    // 120 give 5, 4, 3 and 6 for model 3. Extents below level 3 read as 3, and all-zero extents or
    // an unknown model read as 5.
    for (const auto& c : cas) {
        g.EtendueBoite = c.etendue;
        EXPECT_EQ(g.NiveauSelonEtendue(c.modele), c.niveau) << c.modele << " " << c.etendue[0];
    }
    // A chart read from a file keeps its place when the bars take the bounds of its level.
    g.DispositionChargement(4);
    g.ChangeValeurV(-700);
    g.ChangeValeurH(150);
    const auto positions = g.PositionsEcrans;
    // FixeNiveau clamps the bars to level 4's bounds (-700 to -400, 150 to 100) without moving any
    // box.
    g.FixeNiveau(4);
    EXPECT_EQ(g.iNiveauZoom, 4);
    EXPECT_EQ(g.VScroll1.Value, -400);
    EXPECT_EQ(g.HScroll1.Value, 100);
    EXPECT_EQ(g.HScroll1.Min, 100);
    EXPECT_EQ(g.PositionsEcrans, positions);
    // From the clamped -400, a move to -390 is 10 units, that is 100 pixels.
    g.ChangeValeurV(-390);  // the handling goes on from the value brought within the bounds
    EXPECT_EQ(g.Position(1).Y, positions[1].Y + 100);
}
