#include <gtest/gtest.h>

#include <array>
#include <string>

#include "GesteGraphe.h"
#include "LiensGraphe.h"
#include "PoliceBoite.h"
#include "ecran/cTouches.h"

using ravlin::ecran::cTouches;

namespace {
// Level-5 extents of the 4-line models, every box far away but box 1 at (200, 100).
Graphe grapheNiveau5()
{
    Graphe g;
    g.EtendueBoite = {60, 60, 30, 24};
    for (int i = 1; i <= Graphe::kEcrans; ++i)
        g.Position(i) = {-5000, -5000};
    g.Position(1) = {200, 100};
    return g;
}
}

TEST(GesteGraphe, HitAreasAtTheirBoundaryPixels)
{
    Graphe g = grapheNiveau5();
    GesteGraphe geste(g);
    using Z = GesteGraphe::Zone;
    const struct {
        float x, y;
        Z zone;
        int boite;
    } cas[] = {
        {200, 65, Z::Deplacement, 1}, {200, 64, Z::Deplacement, 0},  {260, 100, Z::Deplacement, 0},
        {140, 133, Z::Deplacement, 1}, {200, 134, Z::Deplacement, 0}, {200, 74, Z::DebutLien, 0},
        {200, 75, Z::DebutLien, 1},   {200, 128, Z::DebutLien, 1},   {200, 129, Z::DebutLien, 0},
        {200, 45, Z::Courant, 1},     {200, 44, Z::Courant, 0},      {170, 70, Z::CibleLien, 1},
        {230, 100, Z::CibleLien, 0},  {200, 64.5f, Z::Deplacement, 0}, {200, 65.5f, Z::Deplacement, 1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(geste.BoiteSous(c.x, c.y, c.zone), c.boite) << c.x << "," << c.y;
    // Overlapping boxes: the lowest number wins.
    g.Position(3) = {200, 100};
    g.Position(7) = {200, 100};
    g.Position(1) = {-5000, -5000};
    EXPECT_EQ(geste.BoiteSous(200, 100, Z::Deplacement), 3);
}

TEST(GesteGraphe, DragRubberBandGroupMoveAndRestore)
{
    Graphe g = grapheNiveau5();
    g.Position(2) = {150, 200};
    g.Position(3) = {300, 200};  // on the right edge: not selected
    g.Position(4) = {100, 150};
    GesteGraphe geste(g);
    // A plain click on a box moves its reference point to the click point.
    auto r = geste.Appui(1, 0, 210, 110);
    EXPECT_TRUE(r.construireTable);
    EXPECT_TRUE(geste.bDeplacementBoite);
    r = geste.Relachement(210, 110);
    EXPECT_EQ(g.Position(1), (PointGraphe{210, 110}));
    EXPECT_TRUE(r.modifie);

    // A band drawn up and to the left selects 100 <= X < 300 and 150 <= Y < 300.
    g.SelectionEcrans[3] = {0, 7, 8};
    r = geste.Appui(1, 0, 300, 300);
    EXPECT_EQ(r.dessin, GesteGraphe::Dessin::Rafraichissement);
    r = geste.Deplacement(120, 160, 800, 600);
    EXPECT_TRUE(r.rectangle);
    EXPECT_EQ(g.lSelectionGauche, 120);
    EXPECT_EQ(g.lSelectionBas, 300);
    geste.Relachement(100, 150);
    EXPECT_TRUE(g.bSelection);
    EXPECT_EQ(g.SelectionEcrans[2].Selection, 1);
    EXPECT_EQ(g.SelectionEcrans[4].Selection, 1);
    EXPECT_EQ(g.SelectionEcrans[1].Selection, 0);
    EXPECT_EQ(g.SelectionEcrans[3].Selection, 0);
    EXPECT_EQ(g.SelectionEcrans[3].X, 7);  // saved place of an unselected row stays

    // A press inside the selection on a box moves the whole selection.
    r = geste.Appui(1, 0, 150, 200);
    EXPECT_TRUE(geste.bDeplacementSelection);
    EXPECT_FALSE(geste.bDeplacementBoite);
    r = geste.Deplacement(160, 195, 800, 600);
    EXPECT_TRUE(r.modifie);
    geste.Relachement(160, 195);
    EXPECT_EQ(g.Position(2), (PointGraphe{160, 195}));
    EXPECT_EQ(g.Position(4), (PointGraphe{110, 145}));
    EXPECT_EQ(g.lSelectionGauche, 110);
    EXPECT_EQ(g.Position(3), (PointGraphe{300, 200}));

    // On the rectangle's edge is outside: the selection is dropped.
    geste.Appui(1, 0, 110, 170);
    EXPECT_FALSE(g.bSelection);
    geste.Relachement(110, 170);
}

TEST(GesteGraphe, LinkGestureTargetsTheLastBoxPassedOver)
{
    Graphe g = grapheNiveau5();
    g.Position(5) = {400, 100};
    GesteGraphe geste(g);
    geste.Appui(1, 1, 200, 100);
    EXPECT_TRUE(geste.bTraceLien);
    EXPECT_EQ(geste.iEcranSourceLien, 1);
    EXPECT_EQ(geste.Deplacement(400, 110, 800, 600).dessin, GesteGraphe::Dessin::LienProvisoire);
    EXPECT_EQ(geste.iEcranCibleLien, 5);
    // Released over empty chart after passing box 5: the dialog, for box 5.
    EXPECT_TRUE(geste.Relachement(600, 400).ouvrirDialogue);
    EXPECT_EQ(geste.iEcranCibleLien, 5);
    EXPECT_FALSE(geste.bTraceLien);
    // A new press forgets it: no box passed over, no dialog.
    geste.Appui(1, 2, 200, 100);
    EXPECT_EQ(geste.iEcranCibleLien, 0);
    geste.Deplacement(300, 300, 800, 600);
    EXPECT_FALSE(geste.Relachement(600, 400).ouvrirDialogue);
    geste.Appui(1, 4, 200, 100);
    EXPECT_EQ(geste.iEcranCibleLien, 0);
    EXPECT_TRUE(geste.Relachement(205, 95).ouvrirDialogue);  // a loop
    EXPECT_EQ(geste.iEcranCibleLien, 1);
    // Released on box 5 away from its reference point: still box 5.
    geste.Appui(1, 1, 200, 100);
    EXPECT_TRUE(geste.Relachement(341, 123).ouvrirDialogue);
    EXPECT_EQ(geste.iEcranCibleLien, 5);
    geste.Appui(1, 1, 200, 100);
    EXPECT_FALSE(geste.Relachement(339, 123).ouvrirDialogue);
    // A modifier press beside every box starts nothing; its release redraws.
    geste.Appui(1, 2, 700, 500);
    EXPECT_FALSE(geste.bTraceLien);
    EXPECT_EQ(geste.Relachement(700, 500).dessin, GesteGraphe::Dessin::Rafraichissement);
}

TEST(GesteGraphe, OtherButtonsMakeCurrentAndAlwaysModify)
{
    Graphe g = grapheNiveau5();
    GesteGraphe geste(g);
    auto r = geste.Appui(2, 0, 200, 45);
    EXPECT_TRUE(r.autreBouton);
    EXPECT_EQ(r.ecranCourant, 1);
    r = geste.Appui(4, 0, 600, 500);
    EXPECT_EQ(r.ecranCourant, 0);
    EXPECT_TRUE(r.modifie);
}

TEST(GesteGraphe, AutoScrollThresholdsAndBounds)
{
    Graphe g = grapheNiveau5();
    GesteGraphe geste(g);
    EXPECT_TRUE(geste.DefilementAutoGraphe(49, 300, 800, 600));
    EXPECT_EQ(g.HScroll1.Value, 6);
    EXPECT_EQ(g.Position(1).X, 260);
    EXPECT_FALSE(geste.DefilementAutoGraphe(50, 300, 800, 600));
    EXPECT_FALSE(geste.DefilementAutoGraphe(750, 550, 800, 600));
    EXPECT_TRUE(geste.DefilementAutoGraphe(751, 551, 800, 600));
    EXPECT_EQ(g.HScroll1.Value, 0);
    EXPECT_EQ(g.VScroll1.Value, -6);
    g.ChangeValeurH(193);
    EXPECT_TRUE(geste.DefilementAutoGraphe(10, 300, 800, 600));
    EXPECT_EQ(g.HScroll1.Value, 199);
    g.ChangeValeurH(194);
    EXPECT_FALSE(geste.DefilementAutoGraphe(10, 300, 800, 600));
    EXPECT_EQ(g.HScroll1.Value, 194);
    // Narrower than 100 pixels: both horizontal steps on one move.
    g.ChangeValeurH(0);
    geste.DefilementAutoGraphe(40, 300, 80, 600);
    EXPECT_EQ(g.HScroll1.Value, 0);
}

TEST(LiensGraphe, TableOrderLoopAndBadTargets)
{
    std::array<cTouches, Graphe::kEcrans + 1> touches{};
    LiensGraphe liens;
    auto acces = [&](int i) -> const cTouches& { return touches[static_cast<size_t>(i)]; };
    liens.ConstruireTableLiens(acces);
    EXPECT_EQ(liens.TableLiens[1].Source, -1);

    touches[3].iMenuSi5 = 2;
    touches[3].iMenuSiESC = 7;
    touches[2].iMenuSiF9 = 9;
    touches[4].iMenuSi1 = 150;  // from a damaged file
    touches[4].iMenuSi2 = -3;
    touches[5].iMenuSiEntree = 5;
    touches[5].i0 = 0;
    liens.ConstruireTableLiens(acces);
    std::string ordre;
    liens.ParcourirTable([&](int s, int c) { ordre += std::to_string(s) + ">" + std::to_string(c) + " "; });
    EXPECT_EQ(ordre, "2>9 3>7 3>2 5>5 ");

    for (auto& t : touches)
        for (int k = 0; k < 25; ++k)
            t.setTarget(k, 1);
    liens.ConstruireTableLiens(acces);
    int n = 0;
    liens.ParcourirTable([&](int, int) { ++n; });
    EXPECT_EQ(n, 2500);

    Graphe g;
    g.EtendueBoite = {50, 50, 25, 20};
    g.Position(1) = {100, 200};
    g.Position(2) = {300, 160};
    std::array<PointGraphe, 7> p{};
    ASSERT_EQ(LiensGraphe::PointsLien(g, 1, 2, p), 4);
    EXPECT_EQ(p[1], (PointGraphe{100, 240}));
    EXPECT_EQ(p[2], (PointGraphe{300, 120}));
    ASSERT_EQ(LiensGraphe::PointsLien(g, 1, 1, p), 7);
    EXPECT_EQ(p[1], (PointGraphe{100, 230}));
    EXPECT_EQ(p[3], (PointGraphe{150, 200}));
    EXPECT_EQ(p[5], (PointGraphe{100, 170}));
    // The lower curve peaks 0.75 x (D + 10) below the point: 2.5 under a box 20 deep.
    const double creux = 0.75 * (p[1].Y - 200);
    EXPECT_DOUBLE_EQ(200 + creux - (200 + 20), 2.5);
    EXPECT_EQ(LiensGraphe::PointsLien(g, 0, 5, p), 0);
    EXPECT_EQ(LiensGraphe::PointsLien(g, 1, 101, p), 0);
}

TEST(PoliceBoite, FittingAndLineTops)
{
    // A measure of 6 pixels per point-width unit per character at 10 points.
    auto mesure = [](int points, const std::string& t) {
        return PoliceBoite::Taille{static_cast<int32_t>(t.size() * points * 6 / 10), points + 3};
    };
    Graphe g;
    g.EtendueBoites(3);
    PoliceBoite p;
    p.AjusterPolice(g, 3, 16, mesure);
    EXPECT_EQ(p.iTaillePolice, 10);  // 16 x 6 = 96 < 100; 11 points give 105
    EXPECT_EQ(p.lHauteurLigneBoite, 13);
    EXPECT_EQ(p.lDecalageTitre, 38);
    EXPECT_EQ(*p.HautLigne(3, 1, 0), -22);
    EXPECT_EQ(*p.HautLigne(3, 2, 0), -12);
    EXPECT_EQ(*p.HautLigne(3, 3, 0), -2);
    EXPECT_EQ(*p.HautLigne(3, 4, 0), 9);
    EXPECT_FALSE(p.HautLigne(3, 5, 0));

    g.EtendueBoite = {25, 25, 12, 10};
    p.AjusterPolice(g, 3, 16, mesure);
    EXPECT_LT(p.iTaillePolice, 10);
    EXPECT_EQ((std::array<int32_t, 4>{p.lDecalageLigne[1], p.lDecalageLigne[2], p.lDecalageLigne[3],
                                      p.lDecalageLigne[4]}),
              (std::array<int32_t, 4>{11, 6, -1, 4}));

    g.EtendueBoites(5);
    p.AjusterPolice(g, 5, 16, mesure);
    std::array<int64_t, 8> tops{};
    for (int k = 1; k <= 8; ++k)
        tops[static_cast<size_t>(k - 1)] = *p.HautLigne(5, k, 0);
    EXPECT_EQ(tops, (std::array<int64_t, 8>{-49, -38, -27, -16, -5, 6, 17, 28}));

    g.EtendueBoites(7);
    p.AjusterPolice(g, 7, 24, mesure);
    EXPECT_EQ(*p.HautLigne(7, 2, 0), -109);
    EXPECT_EQ(*p.HautLigne(7, 20, 0), 89);

    // Even 1 point too wide: the font stays at 1 point.
    g.EtendueBoite = {1, 1, 25, 20};
    p.AjusterPolice(g, 3, 16, mesure);
    EXPECT_EQ(p.iTaillePolice, 1);
}
