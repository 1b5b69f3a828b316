/*
 * Tests the terminal model commands of the main window. The fixture replaces the model conversion
 * with a recorder that accepts every change, so each test can check which changes actually reached
 * the conversion. Each test queues its scripted dialog answers before the click that will ask
 * them. It then checks the shared state, the terminal window's lines and size, and the status
 * panel. The picture files written in SetUp can be removed or overwritten to make a model change
 * fail.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "../../app/tests/BancDesigner.h"
#include "ChangementModele.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "LigneRTF.h"
#include "ecran/cEcran.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {
// The recorder is installed before Form_Load, so a conversion during loading would also be logged;
// the first test expects none.
struct BancModele : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    std::unique_ptr<Generateur> g;
    // Each pair is (previous model, new model), kept in call order.
    std::vector<std::pair<int, int>> conversions;

    void SetUp() override
    {
        testApp();
        ChargeLangues(etat, programme.chemin());
        EcritImagesTerminaux(programme.chemin());
        g = std::make_unique<Generateur>(etat, dialogues, reglages);
        g->Changement().convertirModele = [this](int p, int c) {
            conversions.emplace_back(p, c);
            return true;
        };
        g->Form_Load();
    }
    FormLecteur& L() { return g->Lecteur(); }
    // Reads line k of the terminal's display, with k used directly as the index into RTF.
    std::string Ligne(int k) { return L().Ecran.RTF[static_cast<size_t>(k)].Texte(); }
};
}

// The window starts on model 3. A wider and longer model asks no question, while a narrower one
// asks first.
TEST_F(BancModele, ChangesInEachDirection)
{
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(g->Panneaux[0]->text(), "Taskora K43 RF");
    EXPECT_TRUE(conversions.empty());  // Load converts nothing
    etat.Ecran(1).MonAffichage(2)->sTexte = "deux";
    etat.Ecran(1).MonAffichage(2)->SetX(0);
    L().TransfertDonneesVersTerminal(1);

    g->mK76_Click();  // wider and longer: nothing asked
    EXPECT_EQ(dialogues.questionCount(), 0u);
    // A single conversion is recorded, from 3 to 7.
    EXPECT_EQ(conversions, (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_EQ(etat.iModele, 7);
    EXPECT_EQ(etat.iNbColonnesModele, 24);
    EXPECT_EQ(L().LargeurTwips, 3150);
    EXPECT_EQ(L().RTF[20]->isHidden(), false);
    EXPECT_EQ(g->iEcranCourant, 1);
    EXPECT_EQ(etat.Ecran(1).MonAffichage(2)->sTexte, "deux");
    EXPECT_EQ(Ligne(2), "deux");  // the current screen shown again
    EXPECT_EQ(g->Panneaux[0]->text(), "QV-K76 Selk");
    EXPECT_EQ(etat.iModifie, 1);
    EXPECT_FALSE(g->Boutons[12]->isEnabled());
    EXPECT_EQ(etat.iFormatChoisi, 1);

    // The answer must be queued before the click because the question is asked inside it.
    dialogues.answer(MsgAnswer::Ok);
    g->mK66_Click();  // narrower: asked
    EXPECT_EQ(dialogues.lastQuestion().text, "E267");
    EXPECT_EQ(dialogues.lastQuestion().title, "Ravlin");
    EXPECT_EQ(etat.iModele, 8);

    dialogues.answer(MsgAnswer::Ok);
    g->mK31_Click();
    EXPECT_EQ(etat.iModele, 1);
    EXPECT_EQ(etat.iNbLignesModele, 4);
    EXPECT_TRUE(L().RTF[5]->isHidden());
    EXPECT_EQ(conversions.back(), std::make_pair(8, 1));
    // Every one of the 100 screens takes the terminal type of the new model.
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(etat.Ecran(i).iTypelecteur, 1);
}

TEST_F(BancModele, CancelAndPictureFailuresChangeNothing)
{
    g->mK65_Click();
    // The zoom is raised after choosing model 6, so a reset of the zoom by a failed change would
    // show.
    const int zoom = g->graphe.iNiveauZoom;
    g->ZoomGraphe(2.0f);
    ASSERT_EQ(g->graphe.iNiveauZoom, zoom + 1);
    dialogues.answer(MsgAnswer::Cancel);
    g->mK54_Click();
    EXPECT_EQ(etat.iModele, 6);
    EXPECT_EQ(g->graphe.iNiveauZoom, zoom + 1);

    std::filesystem::remove(programme.chemin() / "K54.pfo");
    // Two answers are queued: one for the model question and one for the missing-file message.
    dialogues.answer(MsgAnswer::Ok);
    dialogues.answer(MsgAnswer::Ok);
    g->mK54_Click();
    EXPECT_EQ(dialogues.lastQuestion().text, QString::fromStdString("The file " + (programme / "K54.pfo") + " could not be found"));
    EXPECT_EQ(etat.iModele, 6);
    EXPECT_EQ(g->graphe.iNiveauZoom, zoom + 1);

    // The picture file now holds plain text, so reading it fails and the message names the file.
    std::ofstream(programme.chemin() / "TK76.pfo", std::ios::trunc) << "no picture in here";
    dialogues.answer(MsgAnswer::Ok);
    g->mK76_Click();
    EXPECT_TRUE(dialogues.lastQuestion().text.contains("TK76.pfo"));
    EXPECT_EQ(etat.iModele, 6);
    // Only the first change, to model 6, reached the conversion; the cancelled change and both
    // failed ones never did.
    EXPECT_EQ(conversions, (std::vector<std::pair<int, int>>{{3, 6}}));
}

TEST_F(BancModele, TypedTextIsCommittedOnceUnderTheOldModel)
{
    g->mK65_Click();
    L().Ecran.RTF[1].FixeTexte("tape");
    L().Ecran.RTF[10].FixeTexte("ligne dix");
    dialogues.answer(MsgAnswer::Ok);
    g->mK43_Click();
    EXPECT_EQ(etat.Ecran(1).MonAffichage(1)->sTexte, "tape");
    EXPECT_EQ(Ligne(1), "tape");
    // Leaving screen 1 and coming back commits the terminal again under the new model.
    g->AllerEcran(2);
    g->AllerEcran(1);
    EXPECT_EQ(etat.Ecran(2).MonAffichage(10)->sTexte, "");  // a hidden line reaches no other screen
}

TEST_F(BancModele, RefusedConversionKeepsTheModel)
{
    // A conversion that refuses leaves the model, its line count and the panel text as they were.
    g->Changement().convertirModele = [](int, int) { return false; };
    dialogues.answer(MsgAnswer::Ok);
    g->mK54_Click();
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(etat.iNbLignesModele, 4);
    EXPECT_EQ(g->Panneaux[0]->text(), "Taskora K43 RF");
}

TEST_F(BancModele, ScannerPictureKeepsTheModel)
{
    std::filesystem::remove(programme.chemin() / "Gorvath.pfo");
    dialogues.answer(MsgAnswer::Ok);
    g->mGorvath_Click();
    EXPECT_TRUE(dialogues.lastQuestion().text.endsWith("Gorvath.pfo could not be found"));
    EcritImagesTerminaux(programme.chemin());
    // The modified flag is cleared first, so the check below shows the scanner change does not
    // raise it.
    etat.iModifie = 0;
    g->mGorvath_Click();
    EXPECT_EQ(L().LargeurTwips, 4005);
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(etat.iModifie, 0);
    EXPECT_FALSE(g->mGorvath->isVisible());
}

// A screen saved with the unknown type 12 is read back as type 3, and the document model becomes
// 3.
TEST_F(BancModele, UnknownModelCodeInAFileOpensAsK43)
{
    DossierTemporaire docs;
    g->mK76_Click();
    etat.Ecran(5).iTypelecteur = 12;
    etat.Ecran(5).MonActivationSaisie()->SetY(30);  // a zone below any display
    etat.Ecran(5).MonActivationSaisie()->iMaximum = 5;
    dialogues.answerFile(QString::fromStdString(docs / "douze.ecr"));
    ASSERT_TRUE(g->EnregistrerDocument(true, false));
    ASSERT_TRUE(g->OuvrirDocument(docs / "douze.ecr"));
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(etat.Ecran(5).iTypelecteur, 3);
    g->AllerEcran(5);
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(Ligne(k), "") << k;
}

// The pens of the toolbar paint what is selected on the current line of the terminal, and
// "Valider" writes the painted line into the current screen.
TEST_F(BancModele, PenButtonsPaintTheCurrentLineAndValiderCommitsIt)
{
    dialogues.answer(MsgAnswer::Ok);
    g->mK54_Click();
    auto& ligne = L().Ecran.RTF[2];
    ligne.FixeTexte("Qty: 12345");
    ligne.Selectionne(5, 5);
    L().Ecran.RTF[3].FixeTexte(std::string(15, 'z'));
    L().Ecran.RTF[3].Selectionne(15, 0);
    L().RTF_GotFocus(2);
    g->Toolbar1_ButtonClick("Champs");
    EXPECT_EQ(ligne.Texte(), "Qty: #####");
    EXPECT_EQ(L().Ecran.RTF[3].Texte(), std::string(15, 'z'));
    ligne.Selectionne(0, 3);
    g->Toolbar1_ButtonClick("Saisie");
    // Selecting positions 0 to 3 and pressing "Saisie" turns "Qty" into "---".
    EXPECT_EQ(ligne.Texte(), "---: #####");
    g->Toolbar1_ButtonClick("Texte");
    g->Toolbar1_ButtonClick("Valider");
    cEcran& e = etat.Ecran(1);
    // Valider splits "---: #####" into the text ": " at column 3, a 5-wide field at column 5, and
    // a 3-character input that shows "-".
    EXPECT_EQ(e.MonAffichage(2)->sTexte, ": ");
    EXPECT_EQ(e.MonAffichage(2)->GetX(), 3);
    EXPECT_EQ(e.MonChamps(2)->GetX(), 5);
    EXPECT_EQ(e.MonChamps(2)->GetLongueur(), 5);
    EXPECT_EQ(e.MonActivationSaisie()->GetY(), 1);
    EXPECT_EQ(e.MonActivationSaisie()->iMaximum, 3);
    EXPECT_EQ(e.MonActivationSaisie()->sDefautChar, "-");
    EXPECT_EQ(L().Ecran.RTF[2].Texte(), "---: #####");  // shown again from the screen
    EXPECT_EQ(etat.iModifie, 1);
}
