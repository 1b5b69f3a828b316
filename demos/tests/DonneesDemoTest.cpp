/*
 * Loads each of the four demo screen files with cStockage and checks what the article scenario
 * relies on. All 100 screens must name the expected reader model, and the screen 1 menu must have
 * keys leading to screens 5, 6, 8, 11, 12 and 13. Some keys must have flag 1 with target 0, and
 * the input screens must have non-empty fields and the expected input settings.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "ecran/cStockage.h"
#include "ecran/cTouches.h"
#include "platform/paths/Paths.h"

using namespace ravlin::ecran;

namespace {
constexpr int kUp = 21, kDown = 22, kEnter = 24;

// Reads one file from the program directory when built; resultat keeps the status LireFichier
// returned.
struct Lu {
    std::array<std::shared_ptr<cEcran>, 100> ecrans;
    std::array<int32_t, 600> graphe{};
    int32_t resultat;
    explicit Lu(const std::string& nom)
    {
        cStockage lecteur;
        resultat = lecteur.LireFichier(ravlin::platform::programFile(nom).string(), ecrans, graphe);
    }
    // Screens are numbered from 1, so e(1) is ecrans[0] and n must lie in 1..100.
    cEcran& e(int n) { return *ecrans[static_cast<size_t>(n - 1)]; }
    bool hote(int n, int touche) { return e(n).MesTouches()->flag(touche) == 1 && e(n).MesTouches()->target(touche) == 0; }
    bool champ(int n, int ligne) { return e(n).MonChamps(ligne)->GetLongueur() > 0; }
    bool saisie(int n) { return e(n).MonActivationSaisie()->iMaximum > 0; }
};

// What the article scenario needs of the screen files the build makes.
TEST(DonneesDemo, ScreenFilesHoldTheScenario)
{
    for (auto [nom, modele] : {std::pair{"DemoK43.ecr", 3}, std::pair{"DemoK43_eng.ecr", 3},
                               std::pair{"DemoK54.ecr", 4}, std::pair{"DemoK54_eng.ecr", 4}}) {
        SCOPED_TRACE(nom);
        Lu f(nom);
        // ASSERT stops this file's checks on a failed read, since e() dereferences whatever
        // pointers the array then holds.
        ASSERT_EQ(f.resultat, cStockage::kLu);
        for (int n = 1; n <= 100; ++n)
            EXPECT_EQ(f.e(n).iTypelecteur, modele);
        // It has 101 slots so that any target from 0 to 100 can be marked.
        std::array<bool, 101> atteint{};
        for (int k = 0; k < cTouches::kNbTouches; ++k)
            if (f.e(1).MesTouches()->flag(k))
                atteint[static_cast<size_t>(f.e(1).MesTouches()->target(k))] = true;
        for (int cible : {5, 6, 8, 11, 12, 13})
            EXPECT_TRUE(atteint[static_cast<size_t>(cible)]) << "menu reaches " << cible;
        for (int n : {1, 2, 3, 4}) {
            EXPECT_TRUE(f.hote(n, kEnter)) << n;
            EXPECT_TRUE(f.hote(n, 3)) << n;
        }
        EXPECT_TRUE(f.saisie(5));
        EXPECT_TRUE(f.saisie(6) && f.champ(6, 3) && f.champ(6, 4));
        EXPECT_TRUE(f.champ(7, 1) && f.champ(7, 4) && f.hote(7, kUp) && f.hote(7, kDown));
        EXPECT_TRUE(f.hote(8, kEnter));
        EXPECT_TRUE(f.hote(9, kEnter));
        EXPECT_TRUE(f.saisie(10) && f.champ(10, 2) && f.champ(10, 3));
        EXPECT_TRUE(f.saisie(11));
        // Codes are scanned or typed; quantities only typed.
        for (int n : {5, 6, 10, 11}) {
            EXPECT_EQ(f.e(n).MonActivationSaisie()->lClavier, 1) << n;
            // n < 10 selects screens 5 and 6, the only ones expected to have iLaser set to 1.
            EXPECT_EQ(f.e(n).MonActivationSaisie()->iLaser, n < 10 ? 1 : 0) << n;
        }
        EXPECT_TRUE(f.hote(12, 10) && f.hote(13, 0));
        EXPECT_TRUE(f.champ(16, 2));
    }
}
}
