/*
 * Tests for opening and saving network configuration files through the main window. Each test
 * drives Open, Save and Save As through the fake dialog service, then checks the filled controls,
 * the status panel, the recent list and the bytes on disk against golden files. The copie and
 * ouvre helpers copy a golden file into the test folder and open it with a primed file answer. A
 * failing load or save must leave the control, the current file name and the title as they were.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "FixtureMain.h"
#include "platform/paths/Paths.h"
#include "radio/kvt/Globale.h"

using ravlin::platform::DialogKind;
using ravlin::testkit::EcritOctets;
using ravlin::testkit::LitOctets;

namespace {

// Folder of reference .kvt files, supplied as a compile-time macro.
const std::string kGolden = RAVLIN_KVT_GOLDEN_DIR;

class Fichiers : public FixtureMain {
protected:
    // The file answer must be queued before the click, because mOuvrir_Click takes it from the
    // fake dialog service.
    void ouvre(const std::string& f)
    {
        dialogues.answerFile(QString::fromStdString(f));
        main->mOuvrir_Click();
    }
    // copy_file fails when the target exists, so each name is used once per test.
    std::string copie(const std::string& golden, const std::string& nom)
    {
        std::filesystem::copy_file(kGolden + "/" + golden, chemin(nom));
        return chemin(nom);
    }
};

// Opening fills every control from the file, and Save writes the opened file back byte for byte.
TEST_F(Fichiers, OpenFillsTheWindowAndSaveKeepsWhatWasOpened)
{
    Main& m = demarre();
    const std::string f = copie("sixteen_stations.kvt", "net.kvt");
    ouvre(f);
    // The refill's terminal checks speak after "File opened"; a second open changes no box.
    EXPECT_EQ(panneau(2), "Ready");
    // The second open of the same file changes no box, so "File opened" stays in panel 2.
    ouvre(f);
    const auto& q = dialogues.lastQuestion();
    EXPECT_EQ(q.kind, DialogKind::OpenFile);
    // The Open dialog filters on *.kvt, adds kvt by default and starts in the program folder.
    EXPECT_EQ(q.file.filter, "File configuration (*.kvt)|*.kvt");
    EXPECT_EQ(q.file.defaultExtension, "kvt");
    EXPECT_EQ(q.file.initialDir.toStdString(), ravlin::platform::programDir().string());
    EXPECT_EQ(panneau(2), "File opened");
    EXPECT_TRUE(m.m_enregistrer->isEnabled());
    EXPECT_EQ(m.windowTitle(), QString::fromStdString("KORVANET Setup " + f));
    EXPECT_EQ(m.C_port->currentText(), "COM4");
    EXPECT_EQ(m.C_timeout->currentText(), "2000");
    EXPECT_EQ(m.Text1->text(), "100");
    EXPECT_EQ(m.Text2->text(), "163");
    // The count is last minus first plus one: 163 - 100 + 1 = 64.
    EXPECT_EQ(m.L_nbTPChiffre->text(), "64");
    EXPECT_EQ(m.Text3->text(), "0");
    // Position 1 of the 16 stations read from the file.
    EXPECT_EQ(m.l_index->text(), "1/16");
    EXPECT_EQ(etat->iEtatTerminaux, 0);
    EXPECT_EQ(etat->parametres.sFichiersRecents[0], f);
    EXPECT_FALSE(etat->Send2PC);
    EXPECT_EQ(etat->TimeNotify, 3);
    EXPECT_EQ(etat->TimeGoingOn, 0);

    // The file comes back byte for byte, the previous one kept as net.bak.
    m.m_enregistrer_Click();
    EXPECT_EQ(panneau(2), "File saved");
    EXPECT_EQ(LitOctets(f), LitOctets(kGolden + "/sixteen_stations.kvt"));
    EXPECT_EQ(LitOctets(chemin("net.bak")), LitOctets(kGolden + "/sixteen_stations.kvt"));
}

// A file whose only section carries the free-section id 9999 and a last device of 0 loads no
// station.
TEST_F(Fichiers, AFileWithoutStationsLeavesStationZeroInTheList)
{
    Main& m = demarre();
    std::string texte = LitOctets(kGolden + "/one_station.kvt");
    // 9999 is the id that marks a free section, so this section is not read as a station.
    texte.replace(texte.find("SatId=12"), 8, "SatId=9999");
    texte.replace(texte.find("LastDevice=20"), 13, "LastDevice=0");
    EcritOctets(chemin("empty.kvt"), texte);
    ouvre(chemin("empty.kvt"));
    // The range read from the file fails the terminal check; the message has a trailing space.
    EXPECT_EQ(panneau(2), "Invalid Terminal ");
    ASSERT_EQ(rf1->satelliteCount(), 1);
    // With no station loaded, the control keeps a single station of id 0.
    EXPECT_EQ(rf1->satId(1), 0);
    EXPECT_EQ(m.Text3->text(), "0");
    EXPECT_EQ(m.Text1->text(), "");  // "0" set, then emptied by its check
    EXPECT_EQ(m.L_nbTPChiffre->text(), "0");
    EXPECT_EQ(etat->iEtatTerminaux, 2);
}

// Cancelling the Open or Save As dialog leaves no file name, title or recent entry behind.
TEST_F(Fichiers, CancelledDialogsChangeNothing)
{
    Main& m = demarre();
    m.Text1->setText("1");
    m.Text2->setText("2");
    // answerCancel queues a cancel for the next dialog only, so each click gets its own.
    dialogues.answerCancel();
    m.mOuvrir_Click();
    dialogues.answerCancel();
    m.m_enregistersous_Click();
    EXPECT_EQ(dialogues.lastQuestion().kind, DialogKind::SaveFile);
    // The Save As dialog is asked not to confirm an overwrite.
    EXPECT_FALSE(dialogues.lastQuestion().file.confirmOverwrite);
    EXPECT_EQ(panneau(2), "Ready");
    EXPECT_EQ(etat->sFichierConfiguration, "");
    EXPECT_EQ(m.windowTitle(), "KORVANET Setup");
    EXPECT_FALSE(m.mFile1->isVisible());
}

// A load that fails must not change the control, the current file or the title.
TEST_F(Fichiers, FailedLoadsLeaveTheControlAndTheFileNameAsTheyWere)
{
    Main& m = demarre();
    const std::string bon = copie("one_station.kvt", "good.kvt");
    ouvre(bon);
    ASSERT_TRUE(m.m_enregistrer->isEnabled());
    // A station 40 and RS-485 are added so that the control differs from the file; these changes
    // must survive the failed loads.
    rf1->addSatellite(40);
    m.C_Interface->setCurrentText("RS-485");
    m.C_Interface_LostFocus();  // the panel writes into the control: what must survive

    // Settings first, then a base station the control refuses.
    std::string texte = LitOctets(bon);
    // bad.kvt changes the port before its station section, so a load applied while reading would
    // already have changed COM2.
    texte.replace(texte.find("CommPort=COM2"), 13, "CommPort=COM3");
    texte.replace(texte.find("SatId=12"), 8, "SatId=3000");
    EcritOctets(chemin("bad.kvt"), texte);
    // Encodes each station as id * 10 + interface kind; for example, station 40 with kind 0 gives
    // 400.
    const auto ids = [&] {
        std::vector<int> v;
        for (int p = 1; p <= rf1->satelliteCount(); ++p) v.push_back(rf1->satId(p) * 10 + rf1->interfaceKind(p));
        return v;
    };
    const auto avant = ids();
    const auto devices = rf1->devices;
    const QString titre = m.windowTitle();

    // The Open command leaves Save as it was; a recent entry that fails disables it.
    const std::vector<std::pair<std::function<void()>, bool>> chemins = {
        {[&] { ouvre(chemin("bad.kvt")); }, true},
        {[&] { ouvre(chemin("missing.kvt")); }, true},
        {[&] {
             // Puts bad.kvt into the second recent slot and its menu text, so mFile2_Click tries
             // to load it.
             etat->parametres.sFichiersRecents[1] = chemin("bad.kvt");
             m.mFile2->setText(QString::fromStdString(chemin("bad.kvt")));
             m.mFile2_Click();
         },
         false},
    };
    for (const auto& [essai, sauver] : chemins) {
        essai();
        // A file that cannot be read at all says why.
        EXPECT_TRUE(panneau(2) == "Error when opening" ||
                    panneau(2) == QString::fromStdString("Error when opening : " + chemin("missing.kvt") +
                                                         ": No such file or directory"))
            << panneau(2).toStdString();
        EXPECT_EQ(ids(), avant);
        EXPECT_EQ(rf1->devices, devices);
        // The port stays COM2 from good.kvt despite the COM3 line in bad.kvt.
        EXPECT_EQ(rf1->commPort(), "COM2");
        EXPECT_EQ(etat->sFichierConfiguration, bon);
        EXPECT_EQ(m.windowTitle(), titre);
        EXPECT_EQ(m.m_enregistrer->isEnabled(), sauver);
        // Text2 keeps 20, the range read from good.kvt.
        EXPECT_EQ(m.Text2->text(), "20");
    }
    // Failed opens do not move anything to the front of the recent list.
    EXPECT_EQ(etat->parametres.sFichiersRecents[0], bon);
    // Save writes the file that was opened, never the one that failed.
    const std::string mauvais = LitOctets(chemin("bad.kvt"));
    m.m_enregistrer_Click();
    EXPECT_EQ(panneau(2), "File saved");
    EXPECT_EQ(LitOctets(chemin("bad.kvt")), mauvais);
    // The saved good.kvt gains station 40 as a second section with kind 0, since RS-485 was
    // applied to every station.
    EXPECT_NE(LitOctets(bon).find("[Satellite2]\r\nSatId=40\r\nInterface=0\r\n"), std::string::npos);
}

// Save needs a valid range, a current file and a station, and Save As needs a range and a station
// before it asks for a name.
TEST_F(Fichiers, SaveRulesAndSaveAs)
{
    Main& m = demarre();
    // An empty range gives the save error without any dialog.
    m.m_enregistrer_Click();  // range invalid
    EXPECT_EQ(panneau(2), "Error when saving");
    m.Text1->setText("1");
    m.Text2->setText("20");
    // With a valid range but no current file, Save does nothing and asks nothing.
    m.m_enregistrer_Click();  // no file yet: nothing at all
    EXPECT_EQ(panneau(2), "Ready");
    EXPECT_EQ(dialogues.questionCount(), 0u);
    rf1->clearSatellites();
    m.m_enregistrer_Click();  // no base station: nothing shown
    EXPECT_EQ(panneau(2), "Ready");
    // With no station, Save As refuses before asking for a name.
    m.m_enregistersous_Click();
    EXPECT_EQ(panneau(2), "Error when saving");
    EXPECT_EQ(dialogues.questionCount(), 0u);

    // Rebuilds the contents of one_station.kvt in the control, so the save can be compared with
    // the golden file.
    rf1->addSatellite(12);
    rf1->setCommPort("COM2");
    rf1->setBaudRate("19200");
    rf1->setSynchro(0);
    rf1->setTimeOut(200);
    rf1->setTimer(1000);
    rf1->setMode(1);
    rf1->setInterfaceKind(1, 1);
    m.C_port->setCurrentText("COM2");
    m.C_timeout->setCurrentText("200");
    const std::string f = chemin("site.v1.kvt");
    dialogues.answerFile(QString::fromStdString(f));
    m.m_enregistersous_Click();
    EXPECT_EQ(panneau(2), "File saved");
    // The writer reproduces the golden file byte for byte.
    EXPECT_EQ(LitOctets(f), LitOctets(kGolden + "/one_station.kvt"));
    EXPECT_TRUE(m.m_enregistrer->isEnabled());
    EXPECT_EQ(m.windowTitle(), QString::fromStdString("KORVANET Setup " + f));
    EXPECT_EQ(etat->parametres.sFichiersRecents[0], f);

    // A failing write: the name is taken, the message says so, nothing else is written.
    std::filesystem::create_directory(chemin("locked.bak"));
    EcritOctets(chemin("locked.kvt"), "previous");
    dialogues.answerFile(QString::fromStdString(chemin("locked.kvt")));
    m.m_enregistersous_Click();
    EXPECT_TRUE(panneau(2).startsWith(QString::fromStdString("Error when saving : " + chemin("locked.bak"))))
        << panneau(2).toStdString();
    EXPECT_EQ(LitOctets(chemin("locked.kvt")), "previous");
    // Even though the write failed, the current file name is already locked.kvt.
    EXPECT_EQ(etat->sFichierConfiguration, chemin("locked.kvt"));
}

// An existing empty file is backed up and replaced.
TEST_F(Fichiers, AnEmptyFileIsSavedOver)
{
    Main& m = demarre();
    m.Text1->setText("1");
    m.Text2->setText("20");
    EcritOctets(chemin("net.kvt"), "");
    dialogues.answerFile(QString::fromStdString(chemin("net.kvt")));
    m.m_enregistersous_Click();
    EXPECT_EQ(panneau(2), "File saved");
    // The default station 0 is written as the first section.
    EXPECT_NE(LitOctets(chemin("net.kvt")).find("[Satellite1]\r\nSatId=0\r\n"), std::string::npos);
    // The backup holds the previous, empty contents.
    EXPECT_EQ(LitOctets(chemin("net.bak")), "");
}

// A station id equal to the free-section marker cannot be saved.
TEST_F(Fichiers, AStationReportingTheFreeSectionIdIsNotSaved)
{
    Main& m = demarre();
    m.Text1->setText("1");
    m.Text2->setText("20");
    // A station answers a detection with the ID that marks a free section in the file.
    m.Text3->setText("2047");
    // A detection answer stores the answering id, 9999, in station 1.
    m.RF1_AliveEvent(9999, "QV 1.21 KORVANET");
    ASSERT_EQ(rf1->satId(1), 9999);
    dialogues.answerFile(QString::fromStdString(chemin("net.kvt")));
    m.m_enregistersous_Click();
    // The writer refuses the reserved id, and nothing is created on disk.
    EXPECT_EQ(panneau(2), "Error when saving : SatId 9999: ID reserved for a free section");
    EXPECT_FALSE(std::filesystem::exists(chemin("net.kvt")));
}

// In French, the save error carries the system's reason in French as well.
TEST_F(Fichiers, AFailedSaveGivesTheSystemReasonInFrench)
{
    Main& m = demarre();
    m.m_French_Click();
    m.Text1->setText("1");
    m.Text2->setText("20");
    dialogues.answerFile(QString::fromStdString(chemin("missing/net.kvt")));
    m.m_enregistersous_Click();
    // A missing folder gives the French text for a missing file or folder at the end of the
    // message.
    EXPECT_TRUE(panneau(2).startsWith(QString::fromUtf8("Erreur lors de l'enregistrement : ")))
        << panneau(2).toStdString();
    EXPECT_TRUE(panneau(2).endsWith(QString::fromUtf8(": Aucun fichier ou dossier de ce type")))
        << panneau(2).toStdString();
}

}  // namespace
