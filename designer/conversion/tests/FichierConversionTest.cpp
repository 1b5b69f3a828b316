/*
 * For each ordered pair of five model codes, a source document is built in memory and saved as a
 * version 10 file, and each conversion starts from a fresh read of that file. Lu reads a file into
 * a new EtatGenerateur and Graphe, taking chart positions and box extents from the integers the
 * reader returns. After ConversionModele runs with a recording host, the result is saved and read
 * again. Screen 1 is compared with the expected tables, while screens 2 to 100 and the chart are
 * compared with the converted state. The second test converts in memory and checks what a version
 * 9 file keeps.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "../../app/tests/DossierTemporaire.h"
#include "ConversionModele.h"
#include "Documents.h"
#include "ModeleTerminal.h"
#include "TableAttendue.h"
#include "ecran/EcrivainEcr.h"
#include "ecran/cStockage.h"

using namespace attendu;

// Documents written by the designer's writers, read by the screen library's reader, converted,
// written and read again.
namespace {
// Reads on construction. A reader message fails the test through ADD_FAILURE and a wrong status
// only fails the EXPECT, so the object is still built and the checks after it still run.
struct Lu {
    EtatGenerateur etat;
    Graphe graphe;
    // Six integers per screen for 100 screens. The first two of each group are that screen's chart
    // point, and entries 2 to 5, inside screen 1's group, are the four box extents.
    std::array<int32_t, 600> donnees{};

    explicit Lu(const std::string& chemin)
    {
        ravlin::ecran::cStockage lecteur([](const ravlin::ecran::LibraryMessage& m) { ADD_FAILURE() << m.text; });
        // Slot 0 of Ecrans() is skipped because screens are numbered from 1.
        const std::span<std::shared_ptr<cEcran>> ecrans(etat.Ecrans().data() + 1, 100);
        EXPECT_EQ(lecteur.LireFichier(chemin, ecrans, donnees), ravlin::ecran::cStockage::kLu);
        for (int i = 1; i <= 100; ++i)
            Graphe::FixePoint(graphe.Position(i), donnees[6 * (i - 1)], donnees[6 * (i - 1) + 1]);
        for (size_t k = 0; k < 4; ++k)
            graphe.EtendueBoite[k] = donnees[2 + k];
        // The level is set after reading, as document() sets it before writing, so the charts
        // compared are at the same level.
        graphe.FixeNiveau(Graphe::kNiveauDefaut);
    }
};

// An ASSERT inside this void helper only returns from the helper, so the calling test continues
// after a failed write.
void ecrit(EtatGenerateur& etat, const Graphe& g, const std::string& chemin, bool v9 = false)
{
    ravlin::ecran::GrapheEcr graphe;
    graphe.etendueBoite = g.EtendueBoite;
    for (int n = 1; n <= 100; ++n)
        graphe.positions.push_back({g.Position(n).X, g.Position(n).Y});
    ravlin::ecran::EcrivainEcr e(std::span(etat.Ecrans()).subspan(1), graphe);
    ASSERT_TRUE(v9 ? e.EnregistrerEcrV9(chemin, 100, true) : e.EnregistrerEcrV10(chemin, 100, true)) << e.Erreur();
}

// The document of a model: a rich screen 1, seeded screens fitting the display, a new chart.
void document(EtatGenerateur& etat, Graphe& g, int code)
{
    const ModeleTerminal* m = ModeleParCode(code);
    etat.FixeModele(code);
    // The code doubles as the seed, so each source model gets its own reproducible document.
    RemplitDocument(etat, {m->lignes, m->colonnes}, {static_cast<uint32_t>(code)});
    // Screen 1 is replaced after seeding, so its seeded values never reach the file.
    RemplitEcranRiche(etat.Ecran(1), code);
    for (int i = 1; i <= 100; ++i)
        etat.Ecran(i).iTypelecteur = static_cast<int16_t>(code);
    RemplitGraphe(g, {m->lignes, m->colonnes}, code);
    g.FixeNiveau(Graphe::kNiveauDefaut);
}

TEST(FichierConversion, EveryClassPairThroughTheFile)
{
    DossierTemporaire dossier;
    const int kCodes[] = {3, 4, 6, 7, 8};
    for (int p : kCodes) {
        EtatGenerateur etat;
        Graphe g;
        document(etat, g, p);
        // Written once per source; each target reads it afresh, so no conversion starts from
        // another's result.
        ecrit(etat, g, dossier / "avant.ecr");
        for (int n : kCodes) {
            if (n == p)
                continue;
            SCOPED_TRACE(testing::Message() << p << " -> " << n);
            Lu lu(dossier / "avant.ecr");
            // The target model is set on the state before Convertir is called with both codes.
            lu.etat.FixeModele(n);
            HoteEnregistreur hote(lu.etat);
            ASSERT_TRUE(ConversionModele(lu.etat, lu.graphe, hote).Convertir(p, n));
            ecrit(lu.etat, lu.graphe, dossier / "apres.ecr");
            Lu relu(dossier / "apres.ecr");

            // The rich screen as the tables leave it, from what the first file held.
            Lu attendu(dossier / "avant.ecr");
            // The expected table is chosen by class, destination first, and applied with the
            // destination's column count.
            const std::string nom = kParClasse[classe(n)][classe(p)];
            appliqueAttendu(attendu.etat.Ecran(1), attendus().at(nom), ModeleParCode(n)->colonnes);
            EXPECT_EQ(Differences(relu.etat.Ecran(1), attendu.etat.Ecran(1)), std::vector<std::string>{});
            // Every screen read back as it was converted (the file does not carry the space
            // flag), and the chart with it.
            for (int i = 2; i <= 100; ++i) {
                auto d = Differences(relu.etat.Ecran(i), lu.etat.Ecran(i));
                // Keeps only the entries that do not start with "Space=".
                std::erase_if(d, [](const std::string& m) { return m.rfind("Space=", 0) == 0; });
                ASSERT_EQ(d, std::vector<std::string>{}) << i;
            }
            for (int i = 1; i <= 100; ++i) {
                EXPECT_EQ(relu.graphe.Position(i).X, lu.graphe.Position(i).X);
                EXPECT_EQ(relu.graphe.Position(i).Y, lu.graphe.Position(i).Y);
            }
            EXPECT_EQ(relu.graphe.EtendueBoite, lu.graphe.EtendueBoite);
        }
    }
}

TEST(FichierConversion, Wide20LinesTo4x16SavedAsVersion9KeepsLines1To4)
{
    DossierTemporaire dossier;
    EtatGenerateur etat;
    Graphe g;
    document(etat, g, 7);
    etat.FixeModele(3);
    HoteEnregistreur hote(etat);
    ASSERT_TRUE(ConversionModele(etat, g, hote).Convertir(7, 3));
    ecrit(etat, g, dossier / "v9.ecr", true);
    Lu relu(dossier / "v9.ecr");
    for (int i = 1; i <= 100; ++i) {
        SCOPED_TRACE(i);
        for (int k = 1; k <= 4; ++k) {
            const auto& a = *etat.Ecran(i).MonAffichage(k);
            const auto& b = *relu.etat.Ecran(i).MonAffichage(k);
            EXPECT_EQ(b.sTexte, a.sTexte);
            EXPECT_EQ(b.GetX(), a.GetX());
            EXPECT_EQ(b.GetY(), a.GetY());
            EXPECT_EQ(b.lTypeTexte, a.lTypeTexte);
            EXPECT_EQ(relu.etat.Ecran(i).MonChamps(k)->GetX(), etat.Ecran(i).MonChamps(k)->GetX());
            EXPECT_EQ(relu.etat.Ecran(i).MonChamps(k)->GetLongueur(), etat.Ecran(i).MonChamps(k)->GetLongueur());
        }
        const auto& s = *relu.etat.Ecran(i).MonActivationSaisie();
        EXPECT_EQ(s.iMaximum, etat.Ecran(i).MonActivationSaisie()->iMaximum);
        // The zone must end within the 16 columns of the 4x16 display.
        EXPECT_LE(s.GetX() + s.iMaximum, 16);
    }
}
}
