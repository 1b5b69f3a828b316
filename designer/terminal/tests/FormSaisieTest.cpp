/*
 * Tests the input-activation dialog FormSaisie against a generator state. Each test fills the
 * dialog from a screen's activation settings with Remplit, changes widgets, then presses OK
 * (Command1_Click) or Cancel (Command2_Click), and checks what lands in the screen or what the
 * widgets show. The fixture loads test texts, sets model code 3 and builds the dialog with
 * callbacks that report the current screen and count notifications. A model change replaces the
 * dialog through Modele, so a test never keeps a dialog built for the previous model.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "../../app/tests/BancDesigner.h"
#include "FormSaisie.h"
#include "ecran/cEcran.h"

namespace {
struct BancSaisie : ::testing::Test {
    EtatGenerateur etat;
    // Returned by the dialog's ecranCourant callback; a test can change it after filling to check
    // which screen OK writes.
    int ecranCourant = 1;
    // Count the calls of the edition and desactiveValider callbacks respectively.
    int editions = 0, valider = 0;
    std::unique_ptr<FormSaisie> f;

    void SetUp() override
    {
        testApp();
        TextesEssai(etat);
        Modele(3);
    }
    // Sets the model code, then destroys the previous dialog and builds a new one whose callbacks
    // capture this fixture.
    void Modele(int code)
    {
        etat.FixeModele(code);
        LiensSaisie l;
        l.ecranCourant = [this] { return ecranCourant; };
        l.edition = [this] { ++editions; };
        l.desactiveValider = [this] { ++valider; };
        f = std::make_unique<FormSaisie>(etat, std::move(l));
    }
    // Activation settings of screen n, dereferenced as returned.
    ravlin::ecran::cActivationSaisie& M(int n = 1) { return *etat.Ecran(n).MonActivationSaisie(); }
    // Fills from the current screen, types the bar-code count, the beep count and the minimum,
    // then presses OK.
    void Ok(const QString& compte, const QString& bips, const QString& minimum = "0")
    {
        f->Remplit(ecranCourant);
        f->ComboNbLecture->setEditText(compte);
        f->ComboBeep->setEditText(bips);
        f->Text1->setText(minimum);
        f->Command1_Click();
    }
};
}

TEST_F(BancSaisie, NewScreenFillsTheDefaults)
{
    // Models 3 and 5 lie on either side of 4: the count combo is enabled only below 4, the invert
    // box only from 4 up.
    for (int code : {3, 5}) {
        Modele(code);
        // Screen 1 is released first so that Remplit fills a screen with no settings of its own.
        etat.LibereEcran(1);
        f->Remplit(1);
        EXPECT_EQ(f->windowTitle(), "E134");
        EXPECT_EQ(f->Text1->text(), " 0");
        EXPECT_FALSE(f->CheckScan->isChecked());
        EXPECT_FALSE(f->CheckBlocageClavier->isChecked());
        EXPECT_FALSE(f->Option8->isChecked());
        // Check2 can hold null entries, so each is tested before it is read.
        for (QCheckBox* c : f->Check2)
            EXPECT_TRUE(!c || !c->isChecked());
        EXPECT_EQ(f->ComboNbLecture->currentText(), "1");
        EXPECT_EQ(f->ComboNbLecture->isEnabled(), code < 4);
        EXPECT_TRUE(f->Option7->isChecked());
        EXPECT_TRUE(f->CheckInvert->isChecked());
        EXPECT_EQ(f->CheckInvert->isEnabled(), code >= 4);
        EXPECT_EQ(f->ComboBeep->currentText(), " 1");
        EXPECT_TRUE(f->CheckClearScreen->isChecked());
        for (QRadioButton* o : f->OptionTouche)
            EXPECT_FALSE(o->isEnabled());
        EXPECT_FALSE(f->Option2->isEnabled());
        EXPECT_EQ(f->OptionTouche[0]->text(), "F 1");
        EXPECT_EQ(f->OptionTouche[9]->text(), "E147");
        EXPECT_EQ(f->OptionTouche[13]->text(), "ESC");
    }
}

TEST_F(BancSaisie, ScannerAndBarCodeCount)
{
    // A laser value of 0 stands for the scanner: the scan box is checked and the bar-code options
    // stay disabled until it is unchecked.
    M().iLaser = 0;
    f->Remplit(1);
    EXPECT_TRUE(f->CheckScan->isChecked());
    EXPECT_FALSE(f->Option8->isEnabled());
    EXPECT_FALSE(f->Check4[0]->isEnabled());
    f->CheckScan->setChecked(false);
    EXPECT_TRUE(f->Check4[0]->isEnabled());
    Modele(2);
    // A laser value of 3 shows as interpretation with a count of "2", one less than the stored
    // value.
    M().iLaser = 3;
    f->Remplit(1);
    EXPECT_TRUE(f->Option8->isChecked());
    EXPECT_EQ(f->ComboNbLecture->currentText(), "2");
    Modele(5);
    f->Remplit(1);
    EXPECT_EQ(f->ComboNbLecture->currentText(), "2");
    // On model 5 the count combo holds a single entry, matching its disabled state on the
    // new-screen test.
    EXPECT_EQ(f->ComboNbLecture->count(), 1);
}

TEST_F(BancSaisie, OpeningRewritesAStrayKeyboardMode)
{
    // Shift set with point cleared is the stray mode; filling rewrites the point to 1 and Cancel
    // leaves that rewrite in place.
    M().iShift = 1;
    M().iPoint = 0;
    f->Remplit(1);
    f->Command2_Click();
    EXPECT_EQ(M().iShift, 1);
    EXPECT_EQ(M().iPoint, 1);
    EXPECT_TRUE(f->Option5->isChecked());
    // Cancel notifies desactiveValider once but never reports an edition.
    EXPECT_EQ(valider, 1);
    EXPECT_EQ(editions, 0);
}

TEST_F(BancSaisie, OkWritesTypedNumbersWithinRange)
{
    struct Cas {
        QString compte, bips, minimum;
        bool interpretation;
        int laser, beep, min;
    };
    // With interpretation the laser is the count plus one, so "4" gives 5 and "-1" gives 0, and
    // the huge count stops at 32767; without it the laser is 1. Beeps "12" and "-1" give 1,
    // non-numeric or empty gives 0. The minimum stops at 64 and empty gives 0.
    const Cas cas[] = {
        {"1", " 3", "007", true, 2, 3, 7},    {"4", "12", "65", true, 5, 1, 64},
        {"0", "-1", "", true, 1, 1, 0},       {"-1", "abc", "5", true, 0, 0, 5},
        {"99999999", "", "9999999999", true, 32767, 0, 64}, {"3", "9", "1", false, 1, 9, 1},
    };
    for (const Cas& c : cas) {
        f->Remplit(1);
        f->CheckScan->setChecked(false);
        // Option8 is set both before and after the count is typed, so its final state is the
        // case's own.
        f->Option8->setChecked(c.interpretation);
        f->ComboNbLecture->setEditText(c.compte);
        f->Option8->setChecked(c.interpretation);
        f->ComboBeep->setEditText(c.bips);
        f->Text1->setText(c.minimum);
        f->Command1_Click();
        EXPECT_EQ(M().iLaser, c.laser) << c.compte.toStdString();
        EXPECT_EQ(etat.Ecran(1).lBeep, c.beep) << c.bips.toStdString();
        EXPECT_EQ(M().iMinimum, c.min) << c.minimum.toStdString();
    }
    // With the scanner checked OK writes a laser of 0 whatever the count shows.
    f->Remplit(1);
    f->CheckScan->setChecked(true);
    f->Command1_Click();
    EXPECT_EQ(M().iLaser, 0);
}

TEST_F(BancSaisie, OkWritesBarCodesModesAndFlags)
{
    M().iSaisieMasseRapide = 1;
    M().lTypeTexte = 1;
    f->Remplit(1);
    for (QCheckBox* c : f->Check2)
        if (c)
            c->setChecked(true);
    f->Check4[0]->setChecked(true);
    f->Check5[6]->setChecked(true);
    f->Check1->setChecked(true);
    f->CheckBlocageClavier->setChecked(true);
    f->CheckClearScreen->setChecked(false);
    f->Option6->setChecked(true);
    f->Command1_Click();
    // Every Check2 box gives 127 in the first mask; Check4[0] and Check5[6] account for the values
    // of the other three.
    EXPECT_EQ(M().lCodesBarresPossible1, 127);
    EXPECT_EQ(M().lCodesBarresPossible2, 32);
    EXPECT_EQ(M().lCodesBarresPossible3, 33);
    EXPECT_EQ(M().lCodesBarresPossible4, 96);
    EXPECT_EQ(M().iSecret, 1);
    EXPECT_EQ(M().lClavier, 0);
    EXPECT_EQ(etat.Ecran(1).iEffacement, 0);
    EXPECT_EQ(M().iShift, 0);
    EXPECT_EQ(M().iPoint, 1);
    EXPECT_EQ(M().iSaisieMasseRapide, 0);
    EXPECT_EQ(M().iSaisieMasseStandard, 0);
    EXPECT_EQ(M().lTypeTexte, 0);  // never inverted on the 4-line models
    EXPECT_EQ(editions, 1);
    EXPECT_EQ(valider, 1);

    // Filled again, the same values come back.
    f->Remplit(1);
    EXPECT_TRUE(f->Check2[6]->isChecked());
    EXPECT_TRUE(f->Check4[0]->isChecked());
    EXPECT_TRUE(f->Check5[6]->isChecked());
    EXPECT_FALSE(f->Check5[0]->isChecked());
    EXPECT_TRUE(f->Option6->isChecked());
}

TEST_F(BancSaisie, OkWritesTheScreenItWasFilledFrom)
{
    f->Remplit(1);
    // The current screen moves after filling, yet OK must still write screen 1.
    ecranCourant = 2;
    f->Check1->setChecked(true);
    f->Command1_Click();
    EXPECT_EQ(M(1).iSecret, 1);
    EXPECT_EQ(M(2).iSecret, 0);
}

TEST_F(BancSaisie, InternalNextScreenPassesThrough)
{
    M().lEcranSuivantSaisieInterne = 40;
    f->Remplit(1);
    f->Command1_Click();
    EXPECT_EQ(M().lEcranSuivantSaisieInterne, 40);
    // Filled again while open, from a screen without one: the other screen's is not carried over.
    f->Remplit(1);
    M(2).lEcranSuivantSaisieInterne = 0;
    f->Remplit(2);
    f->Command1_Click();
    EXPECT_EQ(M(2).lEcranSuivantSaisieInterne, 0);
    EXPECT_EQ(M(1).lEcranSuivantSaisieInterne, 40);
    M().lEcranSuivantSaisieInterne = 5000;  // no such position: nothing is selected
    f->Remplit(1);
    f->Command1_Click();
    EXPECT_EQ(M().lEcranSuivantSaisieInterne, 0);
}

TEST_F(BancSaisie, MinimumBoxTakesDigitsOnly)
{
    f->Remplit(1);
    f->show();
    f->Text1->setFocus();
    f->Text1->clear();
    // Letters and the minus sign are dropped as they are typed.
    QTest::keyClicks(f->Text1, "4a-2");
    EXPECT_EQ(f->Text1->text(), "42");
    // Validation moves the spinner to the typed value, and the spinner then writes its value back
    // with a leading blank.
    f->Text1_Validate();
    EXPECT_EQ(f->Text1->text(), " 42");  // rewritten by the spinner it moved
    EXPECT_EQ(f->VScroll1->value(), 42);
    f->VScroll1->setValue(5);
    EXPECT_EQ(f->Text1->text(), " 5");
    f->Command2_Click();
    EXPECT_FALSE(f->isVisible());
}

// Each opening after OK or Cancel loads the dialog anew: the minimum shows as on a fresh load.
TEST_F(BancSaisie, ReopenedDialogShowsTheMinimumAsAFreshOne)
{
    // Pairs of stored minimum and expected text: 5 and 0 come back with a leading blank, 1
    // without; each value is repeated to check that a second opening shows the same.
    const std::pair<int, QString> cas[] = {{5, " 5"}, {5, " 5"}, {1, "1"}, {1, "1"}, {0, " 0"}};
    for (const auto& [minimum, texte] : cas) {
        M().iMinimum = static_cast<int16_t>(minimum);
        f->Form_Load();
        f->Remplit(1);
        EXPECT_EQ(f->Text1->text(), texte) << minimum;
        f->Command2_Click();
    }
}
