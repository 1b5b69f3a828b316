#include <gtest/gtest.h>

#include "Graphe.h"

TEST(Graphe, LoadLayoutFourColumns)
{
    Graphe g;
    g.DispositionChargement(4);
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
    EXPECT_EQ(g.Position(9).Y, 3 * 252);
    g.DispositionNouveau(20, 24);
    EXPECT_EQ(g.Position(2).X, 464 + 172);
}

TEST(Graphe, ExtentsByModel)
{
    Graphe g;
    g.EtendueBoites(3);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{50, 50, 25, 20}));
    g.EtendueBoites(5);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{50, 50, 49, 40}));
    g.EtendueBoites(7);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{72, 72, 120, 104}));
    g.EtendueBoites(8);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{62, 62, 120, 100}));
    g.EtendueBoites(9);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{62, 62, 120, 100}));
}

TEST(Graphe, ZoomLevelsAndScaling)
{
    Graphe g;
    g.EtendueBoites(3);
    g.DispositionChargement(4);
    EXPECT_TRUE(g.ZoomGraphe(1.2f));
    EXPECT_EQ(g.iNiveauZoom, 5);
    EXPECT_EQ(g.EtendueBoite, (std::array<int32_t, 4>{60, 60, 30, 24}));
    EXPECT_EQ(g.Position(1).X, 557);  // 556.8
    EXPECT_EQ(g.Position(1).Y, 72);
    EXPECT_TRUE(g.ZoomGraphe(2.0f));
    EXPECT_EQ(g.iNiveauZoom, 6);
    EXPECT_FALSE(g.ZoomGraphe(2.0f));  // level 6 or above
    EXPECT_TRUE(g.ZoomGraphe(0.5f));
    EXPECT_TRUE(g.ZoomGraphe(0.5f));
    EXPECT_TRUE(g.ZoomGraphe(0.5f));
    EXPECT_EQ(g.iNiveauZoom, 3);
    EXPECT_FALSE(g.ZoomGraphe(0.5f));  // level 3 or below
}
