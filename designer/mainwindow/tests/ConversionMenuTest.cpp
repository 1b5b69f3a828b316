/*
 * Tests the model menu of the main window by converting a filled screen between terminal models
 * and checking what every screen holds afterwards. Demarre rebuilds the generator state over a
 * temporary program folder holding terminal images and language files, then loads a fresh main
 * window on it. Choisit clicks a model entry, queuing an Ok only when the model table says the
 * change needs confirming, and fails if that answer goes unused. Expected screens are filled the
 * same way in a separate cEcran, given the expected conversion for the old and new model classes,
 * and compared with Differences.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "../../app/tests/BancDesigner.h"
#include "../../conversion/tests/TableAttendue.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

// Model changes through the model menu, converting the document through the main window.
namespace {
struct BancConversion : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    std::unique_ptr<EtatGenerateur> etat;
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    std::unique_ptr<Generateur> g;

    void SetUp() override
    {
        testApp();
        EcritImagesTerminaux(programme.chemin());
        Demarre();
    }
    void Demarre()
    {
        // The old window is destroyed before the state it was built on is replaced, and the new
        // window gets the fresh state with the same dialogs and settings.
        g.reset();
        etat = std::make_unique<EtatGenerateur>();
        ChargeLangues(*etat, programme.chemin());
        g = std::make_unique<Generateur>(*etat, dialogues, reglages);
        g->Form_Load();
    }
    // A click on the model's menu entry, confirming when the display shrinks.
    void Choisit(int code)
    {
        if (TableModeles::ConfirmationRequise(code, etat->iModele))
            dialogues.answer(MsgAnswer::Ok);
        // Indexed by model code 1 to 8, so Choisit(6) calls mK65_Click; slot 0 is empty and must
        // never be chosen.
        static const std::function<void(Generateur&)> kMenus[9] = {
            nullptr,
            &Generateur::mK31_Click,
            &Generateur::mK42_Click,
            &Generateur::mK43_Click,
            &Generateur::mK54_Click,
            &Generateur::mK5437_Click,
            &Generateur::mK65_Click,
            &Generateur::mK76_Click,
            &Generateur::mK66_Click,
        };
        kMenus[code](*g);
        // A leftover answer means the expected confirmation never came.
        ASSERT_EQ(dialogues.pendingAnswers(), 0u);
    }
    FormLecteur& L() { return g->Lecteur(); }
    std::string Ligne(int k) { return L().Ecran.RTF[static_cast<size_t>(k)].Texte(); }

    void lignes5a20Vides(const char* quand)
    {
        SCOPED_TRACE(quand);
        // Checks all 100 screens, then the window lines from 5 up to the current model's line
        // count.
        for (int i = 1; i <= 100; ++i)
            for (int k = 5; k <= 20; ++k)
                ASSERT_EQ(etat->Ecran(i).MonAffichage(k)->sTexte, "") << "screen " << i << " line " << k;
        for (int k = 5; k <= etat->iNbLignesModele; ++k)
            EXPECT_EQ(Ligne(k), "") << "window line " << k;
    }
};

TEST_F(BancConversion, OneChangePerClassPair)
{
    // Five model codes give 20 ordered pairs, each run on a freshly started window.
    const int kCodes[] = {3, 4, 6, 7, 8};
    for (int p : kCodes) {
        for (int n : kCodes) {
            if (n == p)
                continue;
            SCOPED_TRACE(testing::Message() << p << " -> " << n);
            Demarre();
            if (p != 3)
                Choisit(p);
            // The rich screen is not the current one, so no commit of the window reaches it.
            g->AllerEcran(100);
            // Screen 2 is filled in the layout of model p while screen 100 is current.
            RemplitEcranRiche(etat->Ecran(2), p);
            Choisit(n);
            ASSERT_EQ(etat->iModele, n);
            auto attendu = std::make_shared<cEcran>();
            RemplitEcranRiche(*attendu, p);
            // The expected conversion is looked up by the new model's class first, then the old
            // one's.
            attendu::appliqueAttendu(*attendu, attendu::attendus().at(attendu::kParClasse[attendu::classe(n)][attendu::classe(p)]),
                                     etat->iNbColonnesModele);
            attendu->iTypelecteur = static_cast<int16_t>(n);
            EXPECT_EQ(Differences(etat->Ecran(2), *attendu), std::vector<std::string>{});
            // Every screen, not only the filled one, takes the new terminal type.
            for (int i = 1; i <= 100; ++i)
                ASSERT_EQ(etat->Ecran(i).iTypelecteur, n);
            EXPECT_TRUE(g->Out->isVisible());
        }
    }
}

TEST_F(BancConversion, RefusalChangesNothing)
{
    RemplitEcranRiche(etat->Ecran(2), 3);
    auto avant = std::make_shared<cEcran>();
    RemplitEcranRiche(*avant, 3);
    // A box whose Y times 318 leaves 32 bits on the way to the 20x16 display.
    g->graphe.Position(60).Y = 6753094;
    const Graphe grapheAvant = g->graphe;
    const int courant = g->iEcranCourant;
    // Ok dismisses the error message that the failed conversion shows.
    dialogues.answer(MsgAnswer::Ok);
    g->mK65_Click();
    EXPECT_EQ(dialogues.lastQuestion().text, "The document could not be converted for this terminal.");
    // Model 3 is kept with its 4 lines and 16 columns, and the previous model stays 3.
    EXPECT_EQ(etat->iModele, 3);
    EXPECT_EQ(etat->iModelePrecedent, 3);
    EXPECT_EQ(etat->iNbLignesModele, 4);
    EXPECT_EQ(etat->iNbColonnesModele, 16);
    EXPECT_EQ(Differences(etat->Ecran(2), *avant), std::vector<std::string>{});
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(etat->Ecran(i).iTypelecteur, 3);
    // Box positions and the extent must be back at their values from before the attempt.
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(g->graphe.Position(i).X, grapheAvant.Position(i).X);
        ASSERT_EQ(g->graphe.Position(i).Y, grapheAvant.Position(i).Y);
    }
    EXPECT_EQ(g->graphe.EtendueBoite, grapheAvant.EtendueBoite);
    EXPECT_EQ(g->iEcranCourant, courant);
    EXPECT_TRUE(g->Out->isVisible());
    EXPECT_EQ(g->Panneaux[0]->text(), "Taskora K43 RF");
}

// Lines that a smaller layout hides never come back into a screen: no window write-back runs
// during a conversion, the zoom's included.
TEST_F(BancConversion, HiddenLinesNeverReachAScreen)
{
    Choisit(6);
    for (int k = 5; k <= 20; ++k)
        L().Ecran.RTF[static_cast<size_t>(k)].FixeTexte("ligne " + std::to_string(k));
    Choisit(3);
    lignes5a20Vides("K65 -> K43");
    Choisit(6);
    lignes5a20Vides("K43 -> K65");

    for (int k = 5; k <= 20; ++k)
        L().Ecran.RTF[static_cast<size_t>(k)].FixeTexte("encore " + std::to_string(k));
    Choisit(3);
    lignes5a20Vides("K65 -> K43 again");
    // Moving to another screen between changes must not write the hidden lines back either.
    g->AllerEcran(7);
    Choisit(4);
    lignes5a20Vides("K43 -> screen 7 -> K54");
}
}
