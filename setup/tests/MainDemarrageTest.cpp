/*
 * Startup tests for the setup window. Each test prepares setup.ini or leaves it absent, starts the
 * main window through the fixture's demarre, then checks captions, menus, status panels, default
 * control values and the bytes written back to setup.ini. The language choice, a rejected
 * signature, network files named on the command line, the four-entry recent list and closing
 * during a wait each get their own test. main, etat and rf1 are only usable after demarre. A
 * restart is main.reset() followed by demarre(), which reads the same setup.ini again.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "FixtureMain.h"
#include "FrmAbout.h"
#include "radio/kvt/Globale.h"

using ravlin::testkit::EcritOctets;
using ravlin::testkit::LitOctets;

namespace {

// Adds nothing to FixtureMain; it only groups the startup tests under one suite name.
class Demarrage : public FixtureMain {};

// Builds the exact expected bytes of setup.ini: CRLF endings, the fixed signature line, the
// language code, then File1 to File4 in order. The default-constructed array gives four empty File
// lines, as a fresh start writes.
std::string iniAvec(const std::string& langue, const std::array<std::string, 4>& f)
{
    return "[General]\r\nVersion=ZEL ZAZUZO KORVANET CONFIGURATION FILE\r\nLanguage=" + langue +
           "\r\nFile1=" + f[0] + "\r\nFile2=" + f[1] + "\r\nFile3=" + f[2] + "\r\nFile4=" + f[3] + "\r\n";
}

// The About box's texts fit their controls and the title stays clear of the OK button.
void TexteEntier(const FrmAbout& a)
{
    // The system-info button must be at least as wide as its caption needs, so the caption is not
    // clipped.
    EXPECT_GE(a.cmdSysInfo->width(), a.cmdSysInfo->sizeHint().width());
    // Uses the title's preferred width, not its actual width, so a title wider than its label
    // still counts as reaching the OK button.
    EXPECT_LE(a.lblTitle->x() + a.lblTitle->sizeHint().width(), a.cmdOK->x());
    // The disclaimer label's right edge must stop at or before the system-info button's left edge.
    EXPECT_LE(a.lblDisclaimer->x() + a.lblDisclaimer->width(), a.cmdSysInfo->x());
}

// With no setup.ini the program writes one with US and four empty entries, and it shows English
// captions with an empty, invalid terminal range.
TEST_F(Demarrage, FirstStartInAnEmptyFolder)
{
    Main& m = demarre();
    EXPECT_EQ(LitOctets(setupIni()), iniAvec("US", {}));
    EXPECT_EQ(m.windowTitle(), "KORVANET Setup");
    EXPECT_EQ(m.mFichier->title(), "&File");
    EXPECT_TRUE(m.m_English->isChecked());
    EXPECT_FALSE(m.m_French->isChecked());
    // With no recent files, all four entries and the separator mtiret3 stay hidden.
    for (QAction* a : {m.mFile1, m.mFile2, m.mFile3, m.mfile4, m.mtiret3}) EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(m.m_enregistrer->isEnabled());
    EXPECT_FALSE(m.m_aide->isEnabled());
    EXPECT_EQ(panneau(2), "Ready");
    EXPECT_EQ(panneau(1), "Com port inactive");
    EXPECT_EQ(m.Text1->text(), "");
    EXPECT_EQ(m.Text2->text(), "");
    // An empty range fails the terminal check, so the count label reads Error and the terminal
    // state is 2; a valid range gives state 0.
    EXPECT_EQ(m.L_nbTPChiffre->text(), "Error");
    EXPECT_EQ(etat->iEtatTerminaux, 2);
    EXPECT_EQ(m.Text3->text(), "0");
    EXPECT_EQ(m.C_Interface->currentText(), "RS-232");
    EXPECT_TRUE(m.Check1->isChecked());
    EXPECT_EQ(m.C_port->currentText(), "COM1");
    EXPECT_EQ(m.C_timeout->currentText(), "100");
    // The time-out list offers six choices, with 100 selected by default.
    EXPECT_EQ(m.C_timeout->count(), 6);
    // The control starts with a single enabled station whose id is 0, so the panel always has a
    // position 1 to show.
    ASSERT_EQ(rf1->satelliteCount(), 1);
    EXPECT_EQ(rf1->satId(1), 0);
    EXPECT_TRUE(rf1->enabled());
    EXPECT_EQ(rf1->timeGoingOn, 10);
    EXPECT_EQ(m.MFG1->rowCount(), 6);
    EXPECT_EQ(m.MFG1->item(3, 0)->text(), "RF Version");
    // Sixteen data rows plus the header line make 17, one row for each of the 16 stations the
    // Insert limit allows.
    EXPECT_EQ(m.MFG2->rowCount() + 1, 17);
    EXPECT_EQ(m.MFG2->horizontalHeaderItem(1)->text(), "Status");
    EXPECT_EQ(m.MFG2->horizontalHeaderItem(2)->text(), "Data");
    // Integer division: 3278 / 15 = 218, plus 1 gives an expected width of 219.
    EXPECT_EQ(m.MFG2->columnWidth(2), 3278 / 15 + 1);
    EXPECT_EQ(m.Onglet1->tabText(1), "Korvanet(s)");
    // Neither timer runs at startup; pages and the test buttons start them.
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_FALSE(m.Timer2->isActive());
}

// Every caption ChargeLangue sets, with its French id.
std::vector<std::pair<QString, int>> Legendes(Main& m)
{
    // Pairs each caption with its French string id; the English string is the same id plus 100.
    // For example, the File menu is 101 in French and 201 in English.
    return {{m.mFichier->title(), 101},      {m.mOuvrir->text(), 102},
            {m.m_enregistrer->text(), 103},  {m.m_enregistersous->text(), 104},
            {m.mQuitter->text(), 105},       {m.m_Options->title(), 106},
            {m.m_French->text(), 107},       {m.m_English->text(), 108},
            {m.m_aide->text(), 111},         {m.m_apropos->text(), 110},
            {m.Onglet1->tabText(0), 112},    {m.F_port->title(), 113},
            {m.F_terminaux->title(), 114},   {m.L_firsTP->text(), 115},
            {m.L_lastTP->text(), 116},       {m.L_nbTP->text(), 117},
            {m.Label5->text(), 118},         {m.L_satID->text(), 119},
            {m.Label1->text(), 120},         {m.Check1->text(), 121},
            {m.b_ClearAll->text(), 122},     {m.b_Insert->text(), 123},
            {m.b_Supp->text(), 124},         {m.b_GetConfig->text(), 125},
            {m.b_Config->text(), 126},       {m.b_Alive->text(), 127},
            {m.Onglet1->tabText(2), 128},    {m.b_Debut_test->text(), 129},
            {m.b_Fin_Test->text(), 130}};
}

TEST_F(Demarrage, EveryCaptionInBothLanguagesAndASwitchLeavesTheTestHeaders)
{
    Main& m = demarre();
    // At startup in English, each caption must equal the table text at id + 100; the streamed id
    // tells which caption failed.
    for (const auto& [legende, id] : Legendes(m)) EXPECT_EQ(legende, texte(id + 100)) << id;
    m.m_French_Click();
    for (const auto& [legende, id] : Legendes(m)) EXPECT_EQ(legende, texte(id)) << id;
    EXPECT_TRUE(m.m_French->isChecked());
    EXPECT_FALSE(m.m_English->isChecked());
    EXPECT_EQ(m.MFG2->horizontalHeaderItem(1)->text(), "Status");
    // The port panel and the terminal check are translated at once, while the grid headers above
    // keep their English text.
    EXPECT_EQ(panneau(1), "Inactif");
    // The terminal check speaks French now.
    EXPECT_EQ(m.L_nbTPChiffre->text(), "Erreur");
    EXPECT_EQ(panneau(2), "Terminal non valide");
    // The language choice is written to setup.ini as soon as it is clicked, with the recent
    // entries still empty.
    EXPECT_EQ(LitOctets(setupIni()), iniAvec("FR", {}));

    // After a restart the headers follow the stored language.
    main.reset();
    demarre();
    // After the restart the headers come from the stored language, so the Status and Data headers
    // are translated.
    EXPECT_EQ(main->MFG2->horizontalHeaderItem(1)->text(), "Statut");
    EXPECT_EQ(main->MFG2->horizontalHeaderItem(2)->text(), QString::fromUtf8("Données"));
    EXPECT_EQ(main->windowTitle(), "KORVANET Setup");
}

// A stored FR language and four recent paths are applied at startup.
TEST_F(Demarrage, LanguageFromSetupIni)
{
    // The settings folder may not exist yet, and EcritOctets needs it.
    std::filesystem::create_directories(std::filesystem::path(setupIni()).parent_path());
    EcritOctets(setupIni(), iniAvec("FR", {"/a.kvt", "/b.kvt", "/c.kvt", "/d.kvt"}));
    Main& m = demarre();
    EXPECT_EQ(m.mOuvrir->text(), "&Ouvrir");
    EXPECT_TRUE(m.m_French->isChecked());
    EXPECT_EQ(panneau(2), QString::fromUtf8("Prêt"));
    // With four recent paths the separator shows, and each entry shows its stored path; mFile3
    // shows the third one.
    EXPECT_TRUE(m.mtiret3->isVisible());
    EXPECT_EQ(m.mFile3->text(), "/c.kvt");
}

// A language code other than FR or US yields French texts, but neither language item is checked.
TEST_F(Demarrage, AnUnknownLanguageGivesFrenchTextsAndIsKept)
{
    std::filesystem::create_directories(std::filesystem::path(setupIni()).parent_path());
    EcritOctets(setupIni(), iniAvec("DE", {"/a.kvt", "", "", ""}));
    Main& m = demarre();
    EXPECT_EQ(m.mOuvrir->text(), "&Ouvrir");
    EXPECT_FALSE(m.m_French->isChecked());
    EXPECT_FALSE(m.m_English->isChecked());
    // Incomplete: written again with what was read.
    EXPECT_EQ(LitOctets(setupIni()), iniAvec("DE", {"/a.kvt", "", "", ""}));
    // Only non-empty recent entries are shown: File1 holds a path, File2 is empty.
    EXPECT_TRUE(m.mFile1->isVisible());
    EXPECT_FALSE(m.mFile2->isVisible());

    // The About box is built from the same state, dialog service and settings as the window, so it
    // follows the language in use.
    FrmAbout a(*etat, dialogues, reglages_);
    EXPECT_EQ(a.windowTitle(), kTitreApplication);
    EXPECT_EQ(a.lblTitle->text(), "Korvanet Configuration");
    // With an unknown code the version label begins with Release, unlike the French case below,
    // which expects Version 1.
    EXPECT_TRUE(a.lblVersion->text().startsWith("Release "));
    EXPECT_EQ(a.cmdSysInfo->text(), QString::fromUtf8("Infos système..."));
    TexteEntier(a);
}

// The signature is compared case-sensitively: FILe instead of FILE rejects the whole file.
TEST_F(Demarrage, SignatureInAnotherCaseResetsTheSettings)
{
    std::filesystem::create_directories(std::filesystem::path(setupIni()).parent_path());
    EcritOctets(setupIni(), "[General]\r\nVersion=ZEL ZAZUZO KORVANET CONFIGURATION FILe\r\n"
                            "Language=FR\r\nFile1=/a.kvt\r\n");
    Main& m = demarre();
    // Language and recent files fall back to the defaults, and setup.ini is rewritten in full with
    // the correct signature.
    EXPECT_EQ(m.mOuvrir->text(), "&Open");
    EXPECT_FALSE(m.mFile1->isVisible());
    EXPECT_EQ(LitOctets(setupIni()), "[General]\r\nVersion=ZEL ZAZUZO KORVANET CONFIGURATION FILE\r\n"
                                     "Language=US\r\nFile1=\r\nFile2=\r\nFile3=\r\nFile4=\r\n");
}

// The About box in French, its system-info message, and the menu command that opens the box.
TEST_F(Demarrage, AboutBoxInFrenchAndItsSystemInfoMessage)
{
    demarre();
    main->m_French_Click();
    FrmAbout a(*etat, dialogues, reglages_);
    EXPECT_TRUE(a.windowTitle().startsWith(QString::fromUtf8("À propos de ")));
    EXPECT_TRUE(a.lblVersion->text().startsWith("Version 1."));
    EXPECT_EQ(a.lblDisclaimer->text(), "Avertissement:\r\nUtiliser cette application uniquement avec "
                                       "les satellites Korvanet Quelvanor.");
    TexteEntier(a);
    // The fake dialog service is primed with the answer before the click that shows the message.
    dialogues.answer(ravlin::platform::MsgAnswer::Ok);
    a.cmdSysInfo_Click();
    EXPECT_EQ(dialogues.lastQuestion().text,
              QString::fromUtf8("Les informations système ne sont pas disponibles actuellement"));
    EXPECT_EQ(dialogues.lastQuestion().title, kTitreApplication);
    // Primes the result of the next modal dialog, which is the About box opened from the menu.
    dialogues.answerModal(0);
    main->m_apropos_Click();
    // The About command shows its box modally through the dialog service.
    EXPECT_EQ(dialogues.lastQuestion().kind, ravlin::platform::DialogKind::Modal);
}

// Command-line arguments that name a network file are opened at startup; every other argument is
// ignored.
TEST_F(Demarrage, CommandLines)
{
    // A network written by the program itself.
    const std::string f = chemin("net.kvt");
    {
        LiaisonMemoire c;
        c.addSatellite(7);
        // Writes a network file with one station of id 7; the files below copy it under other
        // names.
        ASSERT_TRUE(ravlin::kvt::EcritConfiguration(f, c, {true, 1, 10, 1, 3}));
    }
    // Same content under a name with a space and an upper-case extension, and under a .txt name.
    std::filesystem::copy_file(f, chemin("with blank.KVT"));
    std::filesystem::copy_file(f, chemin("net.txt"));
    struct Cas {
        std::string ligne;
        bool ouvert;
    };
    // Surrounding spaces are trimmed, a pair of quotes is removed and KVT in upper case is
    // accepted. An unmatched quote, another extension, an absent file or an empty line opens
    // nothing.
    const Cas cas[] = {{f, true},
                       {"  " + f + "  ", true},
                       {"\"" + chemin("with blank.KVT") + "\"", true},
                       {" \"" + f + "\" ", true},
                       {"\"" + f, false},
                       {chemin("net.txt"), false},
                       {chemin("missing.kvt"), false},
                       {"", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        // Removing setup.ini makes each round start with an empty recent list, so mFile1's
        // visibility reflects this round only.
        std::filesystem::remove(setupIni());
        demarre(c.ligne);
        EXPECT_EQ(panneau(2), "Ready");
        EXPECT_EQ(rf1->satelliteCount(), 1);
        // When the file opens, the control holds station 7; otherwise it keeps the default station
        // 0.
        EXPECT_EQ(rf1->satId(1), c.ouvert ? 7 : 0);
        EXPECT_EQ(main->mFile1->isVisible(), c.ouvert);
        EXPECT_EQ(main->m_enregistrer->isEnabled(), c.ouvert);
        // Opening from the command line leaves the title plain, unlike the Open command, which
        // appends the path.
        EXPECT_EQ(main->windowTitle(), "KORVANET Setup");
        if (c.ouvert) {
            // Text2 shows 3, the value the file was written with.
            EXPECT_EQ(main->Text2->text(), "3");
        }
    }
}

// The recent list is kept in most-recent-first order, holds four entries and is stored across
// restarts.
TEST_F(Demarrage, RecentEntriesMoveAndSurviveARestart)
{
    std::vector<std::string> f;
    // A.kvt differs from a.kvt only by case, to check how names are compared.
    for (const char* nom : {"a.kvt", "b.kvt", "c.kvt", "d.kvt", "e.kvt", "A.kvt"}) {
        f.push_back(chemin(nom));
        LiaisonMemoire c;
        c.addSatellite(1);
        ASSERT_TRUE(ravlin::kvt::EcritConfiguration(f.back(), c, {true, 1, 10, 1, 1}));
    }
    Main& m = demarre();
    for (int i = 0; i < 4; ++i) {
        dialogues.answerFile(QString::fromStdString(f[static_cast<std::size_t>(i)]));
        m.mOuvrir_Click();
    }
    // Each open puts its file in front: opening a, b, c, d in turn leaves d, c, b, a.
    EXPECT_EQ(etat->parametres.sFichiersRecents, (FichiersRecents{f[3], f[2], f[1], f[0]}));
    // The third entry is b.kvt; opening it moves it to the front, giving b, d, c, a.
    m.mFile3_Click();  // b.kvt
    EXPECT_EQ(etat->parametres.sFichiersRecents, (FichiersRecents{f[1], f[3], f[2], f[0]}));
    EXPECT_EQ(m.windowTitle(), QString::fromStdString("KORVANET Setup " + f[3]));
    dialogues.answerFile(QString::fromStdString(f[4]));
    m.mOuvrir_Click();
    // Opening e with four entries already held drops the last one, a: e, b, d, c.
    EXPECT_EQ(etat->parametres.sFichiersRecents, (FichiersRecents{f[4], f[1], f[3], f[2]}));
    // A.kvt is counted as a new file, not as a.kvt again, so c drops off the end.
    dialogues.answerFile(QString::fromStdString(f[5]));  // differs from a.kvt in case only
    m.mOuvrir_Click();
    const FichiersRecents attendu{f[5], f[4], f[1], f[3]};
    EXPECT_EQ(etat->parametres.sFichiersRecents, attendu);
    // The fourth menu entry shows the fourth stored path, d.kvt.
    EXPECT_EQ(m.mfile4->text(), QString::fromStdString(f[3]));

    main.reset();
    demarre();
    EXPECT_EQ(etat->parametres.sFichiersRecents, attendu);
    // After a restart the list is read back in the same order and written to setup.ini unchanged.
    EXPECT_EQ(LitOctets(setupIni()), iniAvec("US", attendu));
}

// Reading and writing setup.ini fail without breaking startup or the language switch.
TEST_F(Demarrage, SetupIniThatCannotBeWrittenIsReplacedByReady)
{
    // A directory at setup.ini's path makes every read and write of the file fail.
    std::filesystem::create_directories(setupIni());  // a folder holds its name
    Main& m = demarre();
    EXPECT_EQ(panneau(2), "Ready");
    m.m_French_Click();
    // The switch neither crashes nor replaces the directory with a file.
    EXPECT_TRUE(std::filesystem::is_directory(setupIni()));
}

// Save As is enabled only when the File menu opens with a valid range and at least one station.
TEST_F(Demarrage, FileMenuEnablesSaveAsOnlyForAValidRangeAndStations)
{
    Main& m = demarre();
    // The menu's enabled state is recomputed only by mFichier_Click, so each check follows a
    // click.
    m.mFichier_Click();
    EXPECT_FALSE(m.m_enregistersous->isEnabled());
    m.Text1->setText("1");
    m.Text2->setText("5");
    m.mFichier_Click();
    EXPECT_TRUE(m.m_enregistersous->isEnabled());
    // With no station the same valid range no longer enables Save As.
    rf1->clearSatellites();
    m.mFichier_Click();
    EXPECT_FALSE(m.m_enregistersous->isEnabled());
}

// A close requested while AttenteCinqTics spins the event loop is applied only after the wait
// returns.
TEST_F(Demarrage, ClosingDuringAWaitTakesEffectWhenTheWaitReturns)
{
    Main& m = demarre();
    m.show();
    bool fermeeDansAttente = true;
    // singleShot(0) runs inside the loop that AttenteCinqTics spins, and records whether the
    // window hid at that moment.
    QTimer::singleShot(0, &m, [&] {
        m.close();
        fermeeDansAttente = !m.isVisible();
    });
    m.AttenteCinqTics();
    // The window was still visible inside the wait, so the close was deferred.
    EXPECT_FALSE(fermeeDansAttente);
    // The wait lasts at least five ticks before it returns.
    EXPECT_GE(etat->iNbTics, 5);
    QApplication::processEvents();
    // Once the deferred events run, the window is hidden and Timer1 is stopped.
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(m.Timer1->isActive());
}

}  // namespace
