/*
 * Tests the start-up splash. Intro::Form_Load reads the language from the settings, loads that
 * language's file from the program folder, fills the labels and starts a 2.1 s timer. The timer's
 * tick, a click on the frame or a key press then calls the main-window callback once. Each test
 * gets its own temporary configuration and program folder holding the files that EcritLangues
 * writes. Scripted dialogs answer the messages, and a counter records the hand-overs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "BancDesigner.h"
#include "Intro.h"
#include "UtilitairesFenetre.h"
#include "platform/files/TextFile.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;

namespace {
struct Demarrage : ::testing::Test {
    ConfigTemporaire config;
    DossierTemporaire programme;
    EtatGenerateur etat;
    ScriptedDialogs dialogues;
    Settings reglages = Settings::forUser();
    // Counts the calls of the main-window callback; each Intro built in a test increments this
    // same counter.
    int principales = 0;
    // Declared last, so it is destroyed before the state, dialogs and settings it was built with.
    std::unique_ptr<Intro> intro;

    void SetUp() override
    {
        testApp();
        EcritLangues(programme.chemin());
        etat.DossierProgramme = programme.chemin();
        // A value other than 3, so the first test shows that Form_Load replaces the model when no
        // setting exists.
        etat.iModele = 7;
        intro = std::make_unique<Intro>(etat, dialogues, reglages, [this] { ++principales; });
    }
};
}

TEST_F(Demarrage, NoSettingsGivesEnglishAndModelThree)
{
    intro->Form_Load();
    EXPECT_EQ(etat.sLangue, "English");
    EXPECT_EQ(etat.iModele, 3);
    EXPECT_EQ(etat.Texte(3), "E3");
    EXPECT_EQ(intro->lblVersion->text(), "E86 3. 0. 6");
    EXPECT_EQ(intro->lblCompanyProduct->text(), "E157");
    EXPECT_TRUE(intro->Timer1->isActive());
    EXPECT_EQ(intro->Timer1->interval(), 2100);
    // A language that loads normally asks no question.
    EXPECT_EQ(dialogues.questionCount(), 0u);
    intro->Timer1_Timer();
    EXPECT_EQ(principales, 1);
    EXPECT_FALSE(intro->Timer1->isActive());
    intro->Timer1_Timer();  // a late tick does not show a second main window
    EXPECT_EQ(principales, 1);
}

TEST_F(Demarrage, FrenchSettingReadsTheFrenchFile)
{
    // Written before Form_Load, which is where the language setting is read.
    reglages.saveSetting(kAppReglages, "Language", "Langue", "French");
    intro->Form_Load();
    // The text comes back as the file's Windows-1252 bytes, 0xE9 for the accented letter, without
    // conversion.
    EXPECT_EQ(etat.Texte(3), "G\xE9n\xE9rateur");
    EXPECT_EQ(etat.Texte(16), "F16");
}

TEST_F(Demarrage, ClickAndKeyPressLeaveTheSplash)
{
    intro->Form_Load();
    // Only the click or the key may leave: the splash's own tick would come whenever the events
    // are processed 2.1 s after the start, which a slow machine reaches within the test.
    intro->Timer1->stop();
    intro->show();
    // The labels and the picture are not the frame's background.
    for (QWidget* w : std::initializer_list<QWidget*>{intro->lblVersion, intro->lblCompanyProduct, intro->Image1})
        QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(principales, 0);
    EXPECT_FALSE(intro->Quitte());
    // The point (3, 3) lies inside the frame itself rather than on one of its child widgets.
    QTest::mouseClick(intro->Frame1, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(principales, 1);

    // A second splash shares the counter, so its key press takes the count from 1 to 2.
    Intro autre(etat, dialogues, reglages, [this] { ++principales; });
    autre.Form_Load();
    autre.Timer1->stop();
    autre.show();
    QTest::keyClick(&autre, Qt::Key_Space);
    EXPECT_EQ(principales, 2);  // a key press goes on to the main window too
}

TEST_F(Demarrage, UnknownLanguageAndMissingFile)
{
    // The lower-case name is not found: the lookup tells case apart.
    reglages.saveSetting(kAppReglages, "Language", "Langue", "french");
    // The answer is queued before Form_Load, which asks the question while it runs.
    dialogues.answer(MsgAnswer::Ok);
    intro->Form_Load();
    ASSERT_EQ(dialogues.questionCount(), 1u);
    EXPECT_EQ(dialogues.lastQuestion().text, "This language does not exist");
    EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Exclamation);
    EXPECT_EQ(etat.Texte(3), "");
    EXPECT_TRUE(intro->Timer1->isActive());  // start-up goes on

    std::filesystem::remove(programme.chemin() / "English.tra");
    reglages.saveSetting(kAppReglages, "Language", "Langue", "English");
    // An empty callback is enough, since only the message is checked.
    Intro autre(etat, dialogues, reglages, {});
    dialogues.answer(MsgAnswer::Ok);
    autre.Form_Load();
    EXPECT_EQ(dialogues.lastQuestion().text,
              "The file " + QString::fromStdString((programme.chemin() / "English.tra").string()) + " could not be found");
    EXPECT_EQ(dialogues.lastQuestion().icon, MsgIcon::Information);

    // A folder in the file's place is no file either.
    std::filesystem::create_directory(programme.chemin() / "English.tra");
    Intro dossier(etat, dialogues, reglages, {});
    dialogues.answer(MsgAnswer::Ok);
    dossier.Form_Load();
    // Each of the three Form_Load calls in this test asked exactly one question.
    EXPECT_EQ(dialogues.questionCount(), 3u);
    EXPECT_TRUE(dialogues.lastQuestion().text.endsWith("English.tra could not be found"));
}

TEST_F(Demarrage, AnOversizeLanguageFileIsRefusedWithItsReasonInTheInterfaceLanguage)
{
    const auto chemin = programme.chemin() / "French.tra";
    // One byte over the size limit, so the read is refused before any text is parsed.
    ravlin::testkit::EcritOctets(chemin.string(), std::string(kMaxTextFileBytes + 1, '='));
    reglages.saveSetting(kAppReglages, "Language", "Langue", "French");
    dialogues.answer(MsgAnswer::Ok);
    intro->Form_Load();
    ASSERT_EQ(dialogues.questionCount(), 1u);
    EXPECT_EQ(dialogues.lastQuestion().text,
              QString::fromUtf8("Le fichier de langue n'a pas pu être lu : ") +
                  QString::fromStdString(chemin.string()) + QString::fromUtf8(": fichier trop volumineux (> 4 MB)"));
    EXPECT_EQ(etat.Texte(3), "");
    EXPECT_TRUE(intro->Timer1->isActive());  // start-up goes on
}

TEST(TraductionQt, FrenchLoadsQtsOwnTexts)
{
    testApp();
    QObject proprietaire;
    // English loads no Qt translation. French loads one owned by proprietaire, which turns Qt's
    // own "Cancel" into "Annuler".
    EXPECT_FALSE(ChargeTraductionQt("English", &proprietaire));
    ASSERT_TRUE(ChargeTraductionQt("French", &proprietaire));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
}
