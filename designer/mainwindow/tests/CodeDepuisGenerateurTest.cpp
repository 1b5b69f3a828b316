/*
 * Tests the code window opened from the main window's command. The fixture shows both the main
 * window and the terminal window so the test can see each one hidden while the code window is up.
 * When the code window closes, only the main window is shown again. Each opening builds a new code
 * window from the current model, and the main window forgets it once it is closed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>

#include "../../app/tests/BancDesigner.h"
#include "FormCode.h"
#include "FormLecteur.h"
#include "Generateur.h"
#include "Progression.h"
#include "VuePaneCode.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {
struct CodeDepuisGenerateur : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    std::unique_ptr<Generateur> g;

    void SetUp() override
    {
        testApp();
        ChargeLangues(etat, programme.chemin());
        g = std::make_unique<Generateur>(etat, dialogues, reglages);
        g->Form_Load();
        g->show();
        g->Lecteur().show();
    }
};
}  // namespace

// Each opening hides both windows and loads a new code window for the model of that moment;
// closing deletes it and shows the main window alone.
TEST_F(CodeDepuisGenerateur, OpensAfreshEachTime)
{
    g->mGenererCodeVisualBasic_Click();
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    QPointer<FormCode> code = g->Code();
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(code->windowTitle(), "E133");
    EXPECT_EQ(code->TabStrip1->tabText(8), "E295");
    EXPECT_EQ(code->sNomControle, "RavlinKvtRF1");
    EXPECT_EQ(code->rtf1->Modele().Texte(), "shell (c:\\Path\\Setup Korvanet.exe,1)\r\n");

    // The build drives the main window's progress window and leaves it hidden at the end.
    g->FenetreProgression().ProgressBar->setValue(7);
    // Bringing tab 3 forward runs the build, which raises the shared progress bar to 100 of 100
    // and hides its window. The value was preset to 7 so that this update can be seen.
    code->TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(g->FenetreProgression().ProgressBar->maximum(), 100);
    EXPECT_EQ(g->FenetreProgression().ProgressBar->value(), 100);
    EXPECT_FALSE(g->FenetreProgression().isVisible());
    EXPECT_FALSE(code->rtf2.EstVide());
    code->ComboLangage->setCurrentIndex(3);

    code->mQuitter_Click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->Lecteur().isVisible());
    EXPECT_EQ(g->Code(), nullptr);
    // The QPointer becomes null only once the deferred deletion has been processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(code);

    // After the model changes to 6, the new window shows another tab name, control name and
    // template, and starts with its settings reset.
    etat.FixeModele(6);
    g->mGenererCodeVisualBasic_Click();
    code = g->Code();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->ComboLangage->currentIndex(), 0);
    EXPECT_EQ(code->Onglet(), 1);
    EXPECT_TRUE(code->rtf2.EstVide());
    EXPECT_EQ(code->TabStrip1->tabText(8), "E296");
    EXPECT_EQ(code->sNomControle, "Ravlin24RF1");
    EXPECT_EQ(code->rtf1->Modele().Texte(), "Function unavailable\r\n");
    code->close();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->Code(), nullptr);
}
