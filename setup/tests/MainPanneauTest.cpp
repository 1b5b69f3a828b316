/*
 * Tests for the station panel of the main window: the terminal range boxes, the station id and
 * interface inputs, the insert, remove and navigation buttons, the three pages and the radio event
 * handlers. avecStations loads stations into the fake control, shows position 1 and clears the
 * recorded commands, so each test sees only the commands its own steps send. Radio answers are
 * simulated by calling the RF1_ event handlers directly, and the pending-request state
 * iEtatDemande decides which answers are taken. Switching pages on Onglet1 opens and closes the
 * line and the network.
 */
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "FixtureMain.h"

namespace {

// Adds panel helpers to the shared fixture.
class Panneau : public FixtureMain {
protected:
    // Stations 10, 20, 30 (or the given ones), the panel on position 1.
    Main& avecStations(std::vector<std::int16_t> ids = {10, 20, 30})
    {
        Main& m = demarre();
        rf1->clearSatellites();
        for (auto id : ids) rf1->addSatellite(id);
        // Sets the position to 1 before the panel is filled with the first id.
        etat->iIndexSatellite = 1;
        m.AfficheSatellite(ids.front());
        // Drops the commands sent during setup.
        rf1->commandes.clear();
        return m;
    }
    // Station ids in position order; positions are 1-based.
    std::vector<int> ids() const
    {
        std::vector<int> v;
        for (int p = 1; p <= rf1->satelliteCount(); ++p) v.push_back(rf1->satId(p));
        return v;
    }
    QString mfg1(int ligne) const { return main->MFG1->item(ligne, 1)->text(); }
    // Takes a 1-based row like the station positions; the table item index is row - 1.
    QString mfg2(int ligne, int colonne) const { return main->MFG2->item(ligne - 1, colonne)->text(); }
};

// Each case sets both boxes, leaves them, then checks what the boxes keep, the count, the terminal
// state and the message.
TEST_F(Panneau, TerminalRangeChecks)
{
    Main& m = demarre();
    struct Cas {
        const char* premier;
        const char* dernier;
        const char* texte1;
        const char* texte2;
        const char* nombre;
        int etatTerminaux;
        const char* message;
    };
    // Leading zeros are kept (0012 to 20 gives 20 - 12 + 1 = 9). A zero or a non-digit empties its
    // box and gives Error with state 2. 9999 to 9999 gives 1.
    const Cas cas[] = {
        {"1", "1", "1", "1", "1", 0, "Ready"},
        {"0012", "20", "0012", "20", "9", 0, "Ready"},
        {"0", "5", "", "5", "Error", 2, "Invalid Terminal "},
        {"1", "1a", "1", "", "Error", 2, "Invalid Terminal "},
        {"abc", "3", "", "3", "Error", 2, "Invalid Terminal "},
        {"9999", "9999", "9999", "9999", "1", 0, "Ready"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.premier) + "-" + c.dernier);
        // Both boxes are emptied before each case, and setText already runs a check, as the lines
        // after the loop show.
        m.Text1->setText("");
        m.Text2->setText("");
        m.Text2->setText(c.dernier);
        m.Text1->setText(c.premier);
        // The focus-loss handlers run the same checks as leaving the box.
        m.Text2_LostFocus();
        m.Text1_LostFocus();
        EXPECT_EQ(m.Text1->text(), c.texte1);
        EXPECT_EQ(m.Text2->text(), c.texte2);
        EXPECT_EQ(m.L_nbTPChiffre->text(), c.nombre);
        EXPECT_EQ(etat->iEtatTerminaux, c.etatTerminaux);
        EXPECT_EQ(panneau(2), c.message);
    }
    // Last below first: the box keeps its text; a better first number mends the range.
    m.Text1->setText("5");
    m.Text2->setText("3");
    EXPECT_EQ(m.Text2->text(), "3");
    EXPECT_EQ(m.L_nbTPChiffre->text(), "Error");
    EXPECT_EQ(etat->iEtatTerminaux, 2);
    m.Text1->setText("2");
    // The range 2 to 3 gives 3 - 2 + 1 = 2, and the state becomes valid.
    EXPECT_EQ(m.L_nbTPChiffre->text(), "2");
    EXPECT_EQ(etat->iEtatTerminaux, 0);
    // A leading zero typed alone empties the box at once.
    m.Text1->setText("0");
    EXPECT_EQ(m.Text1->text(), "");
    EXPECT_EQ(etat->iPremierTerminal, 0);
}

// The id box is checked when the panel inputs lose focus; a bad id resets the box to 9999 and
// leaves the station unchanged.
TEST_F(Panneau, IdChecksOnLeavingThePanelInputs)
{
    Main& m = avecStations();
    // An empty id box becomes 2047 and is stored in station 1, and the detect and configuration
    // buttons are enabled.
    m.Text3->setText("");
    m.Text3_LostFocus();
    EXPECT_EQ(m.Text3->text(), "2047");
    EXPECT_EQ(rf1->satId(1), 2047);
    EXPECT_TRUE(m.b_Alive->isEnabled());
    EXPECT_TRUE(m.b_GetConfig->isEnabled());

    // 2000 is refused: the box shows 9999, both buttons are disabled and the station keeps 2047.
    m.Text3->setText("2000");
    m.Text3_LostFocus();
    EXPECT_EQ(m.Text3->text(), "9999");
    EXPECT_EQ(panneau(2), "Invalid Sat ID");
    EXPECT_FALSE(m.b_Alive->isEnabled());
    EXPECT_FALSE(m.b_GetConfig->isEnabled());
    EXPECT_EQ(rf1->satId(1), 2047);

    // RS-485 goes on every station, RS-232 on the shown one only.
    for (int p = 1; p <= 3; ++p) rf1->setInterfaceKind(p, 1);
    // The typed id 15 is stored in station 1 when the interface box is left.
    m.Text3->setText("15");
    m.C_Interface->setCurrentText("RS-485");
    m.C_Interface_LostFocus();
    EXPECT_EQ(ids(), (std::vector<int>{15, 20, 30}));
    // Kind 0 is RS-485 and kind 1 is RS-232; the grid shows RS-485 for kind 0.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(rf1->interfaceKind(p), 0) << p;
    m.C_Interface->setCurrentText("RS-232");
    m.C_Interface_LostFocus();
    // RS-232 changes only the station shown; the others keep kind 0.
    EXPECT_EQ(rf1->interfaceKind(1), 1);
    EXPECT_EQ(rf1->interfaceKind(2), 0);

    // Unchecking the box stores 0 as station 1's enabled flag.
    m.Check1->setChecked(false);
    m.Check1_LostFocus();
    EXPECT_EQ(rf1->satEnabled(1), 0);
    // With a bad id typed, leaving the check box stores nothing and resets the id box to 9999.
    m.Text3->setText("x");
    m.Check1->setChecked(true);
    m.Check1_LostFocus();
    EXPECT_EQ(rf1->satEnabled(1), 0);
    EXPECT_EQ(m.Text3->text(), "9999");

    // Leaving the box runs its check; a list or a menu opening over it does not.
    m.Text3->setText("abc");
    // Losing focus to a popup or to the menu bar skips the check; a Tab out runs it.
    for (auto raison : {Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent passage(QEvent::FocusOut, raison);
        QApplication::sendEvent(m.Text3, &passage);
    }
    EXPECT_EQ(m.Text3->text(), "abc");
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(m.Text3, &sortie);
    EXPECT_EQ(m.Text3->text(), "9999");
}

// The port and the time-out are written to the control when their boxes are left.
TEST_F(Panneau, PortAndTimeOutGoToTheControl)
{
    Main& m = demarre();
    m.C_port->setCurrentText("COM3");
    m.C_port_LostFocus();
    EXPECT_EQ(rf1->commPort(), "COM3");
    m.C_timeout->setCurrentText("500");
    m.C_timeout_LostFocus();
    EXPECT_EQ(rf1->timeOut(), 500);
    // A time-out the control refuses is not in the list to choose.
    m.C_timeout->setCurrentText("20");
    m.C_timeout_LostFocus();
    EXPECT_EQ(rf1->timeOut(), 500);
    EXPECT_EQ(m.C_timeout->currentText(), "500");
    // The refused time-out sets no error code.
    EXPECT_EQ(etat->iDerniereErreur, 0);
}

// Insert appends a station whose id is one more than the id shown, then shows it; Remove deletes
// the shown position.
TEST_F(Panneau, InsertRemoveNextPreviousAndRemoveAll)
{
    Main& m = avecStations();
    // The shown id 10 gives a new station 11, appended at the end and shown at position 4 of 4.
    m.b_Insert_Click();
    EXPECT_EQ(ids(), (std::vector<int>{10, 20, 30, 11}));
    EXPECT_EQ(m.Text3->text(), "11");
    EXPECT_EQ(m.l_index->text(), "4/4");
    EXPECT_EQ(etat->iIndexSatellite, 4);
    EXPECT_EQ(panneau(2), "Korvanet added 11");

    // Next on the last position and Previous on the first do nothing, not even the check.
    m.Text3->setText("abc");
    m.b_Next_antenne_Click();
    EXPECT_EQ(m.Text3->text(), "abc");
    m.Text3->setText("11");

    // Previous moves from position 4 to 3 and shows 30.
    m.b_Prev_antenne_Click();
    EXPECT_EQ(etat->iIndexSatellite, 3);
    EXPECT_EQ(m.Text3->text(), "30");
    EXPECT_EQ(m.l_index->text(), "3/4");
    // Moving to another station disables Configure.
    EXPECT_FALSE(m.b_Config->isEnabled());

    // Removing position 3 shows the position before it, 2 of 3.
    m.b_Supp_Click();
    EXPECT_EQ(ids(), (std::vector<int>{10, 20, 11}));
    EXPECT_EQ(panneau(2), "Korvanet removed 30");
    EXPECT_EQ(m.l_index->text(), "2/3");
    EXPECT_EQ(m.Text3->text(), "20");

    // Removing position 1 keeps position 1, which now holds the next station.
    etat->iIndexSatellite = 1;
    m.b_Supp_Click();
    EXPECT_EQ(ids(), (std::vector<int>{20, 11}));
    EXPECT_EQ(m.l_index->text(), "1/2");

    // Remove all leaves one station of id 0, with kind 1 shown as RS-232.
    m.b_ClearAll_Click();
    EXPECT_EQ(ids(), (std::vector<int>{0}));
    EXPECT_EQ(rf1->interfaceKind(1), 1);
    EXPECT_EQ(m.l_index->text(), "1/1");
    EXPECT_EQ(m.C_Interface->currentText(), "RS-232");
    // The last remaining station cannot be removed.
    m.b_Supp_Click();
    EXPECT_EQ(ids(), (std::vector<int>{0}));
}

// At most 16 stations, and an inserted id past the valid range blocks navigation.
TEST_F(Panneau, InsertLimitsAndAnIdThatCannotMoveOn)
{
    std::vector<std::int16_t> seize;
    for (std::int16_t i = 0; i < 16; ++i) seize.push_back(static_cast<std::int16_t>(100 + i));
    Main& m = avecStations(seize);
    // A seventeenth station is refused with a message.
    m.b_Insert_Click();
    EXPECT_EQ(panneau(2), "Too many Korvanets");
    EXPECT_EQ(rf1->satelliteCount(), 16);

    // avecStations restarts the window, so main is used instead of the m reference.
    avecStations({1999});
    main->b_Insert_Click();
    EXPECT_EQ(ids(), (std::vector<int>{1999, 2000}));
    main->b_Prev_antenne_Click();
    // The inserted id 2000 fails its check, so Previous stays at position 2.
    EXPECT_EQ(main->Text3->text(), "9999");
    EXPECT_EQ(panneau(2), "Invalid Sat ID");
    EXPECT_EQ(etat->iIndexSatellite, 2);
}

// Leaving page 1 with a bad id still changes the page.
TEST_F(Panneau, LeavingPageOneWithABadIdChangesThePage)
{
    Main& m = avecStations();
    m.Onglet1->setCurrentIndex(1);
    m.Text3->setText("abc");
    m.Onglet1->setCurrentIndex(0);
    // The bad id is reset to 9999 while the station keeps 10, and the network ends closed.
    EXPECT_EQ(m.Text3->text(), "9999");
    EXPECT_EQ(rf1->satId(1), 10);
    EXPECT_EQ(panneau(2), "Ready");
    EXPECT_EQ(rf1->networkStatus(), 0);
}

// Returns the 1-based position holding an id, or 0 if none does.
TEST_F(Panneau, TrouveIndexSatellite)
{
    Main& m = avecStations({5, 7, 8});
    rf1->setSatId(3, 5);
    EXPECT_EQ(m.TrouveIndexSatellite(9), 0);
    // With 5 at positions 1 and 3, position 3 is returned.
    EXPECT_EQ(m.TrouveIndexSatellite(5), 3);
    EXPECT_EQ(m.TrouveIndexSatellite(7), 2);
}

// With 2047 typed, Detect sends Alive 0; an answer then fills the id and asks for the
// configuration, and the configuration asks for the status.
TEST_F(Panneau, DetectionChainWithTheDetectionId)
{
    Main& m = avecStations({0});
    m.Text3->setText("2047");
    // No request is pending until an answer arrives: iEtatDemande is still 0.
    m.b_Alive_Click();
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"Alive 0"}));
    EXPECT_EQ(etat->iEtatDemande, 0);
    // The answering id 12 replaces the typed 2047 in the box, the station and the grid, and the
    // request state becomes 1.
    m.RF1_AliveEvent(12, "QV1.0 base");
    EXPECT_EQ(m.Text3->text(), "12");
    EXPECT_EQ(rf1->satId(1), 12);
    EXPECT_EQ(etat->iSatIDReponse, 12);
    EXPECT_EQ(mfg1(0), "12");
    EXPECT_EQ(etat->iEtatDemande, 1);
    EXPECT_EQ(rf1->commandes.back(), "GetConfiguration 12");

    auto& s = rf1->stations[0];
    s.interfaceKind = 0;
    s.rfMaxProtocolVersion = 2;
    s.rfMinProtocolVersion = 1;
    s.rxFree = 12;
    s.txFree = 9;
    // The configuration answer shows kind 0 as RS-485 and the version as max.min (2.1), then asks
    // for the status.
    m.RF1_SatCfgEvent(12);
    EXPECT_EQ(mfg1(1), "RS-485");
    EXPECT_EQ(mfg1(2), "1");
    EXPECT_EQ(mfg1(3), "2.1");
    EXPECT_EQ(rf1->commandes.back(), "GetStatus 12");
    m.b_Config->setEnabled(false);
    m.RF1_StatusEvent(12);
    // Free memory is shown as the count followed by Ko, and the status answer re-enables
    // Configure.
    EXPECT_EQ(mfg1(4), "12 Ko");
    EXPECT_EQ(mfg1(5), "9 Ko");
    EXPECT_TRUE(m.b_Config->isEnabled());
    EXPECT_EQ(panneau(2), "Ready");
}

// Answers from a station other than the one shown.
TEST_F(Panneau, AnswersFromOtherStations)
{
    Main& m = avecStations({7});
    // Alive from another station: the grid stays, the current station is still asked.
    m.MFG1->item(0, 1)->setText("kept");
    m.RF1_AliveEvent(12, "QV");
    EXPECT_EQ(mfg1(0), "kept");
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"GetConfiguration 7"}));
    // Configuration and status from another station are ignored.
    m.RF1_SatCfgEvent(12);
    m.RF1_StatusEvent(12);
    EXPECT_EQ(rf1->commandes.size(), 1u);
    // A status answer while 2047 is typed is not taken.
    m.Text3->setText("2047");
    m.RF1_StatusEvent(12);
    EXPECT_EQ(m.Text3->text(), "2047");
    // A failed detection with 2047 typed empties the grid and still asks the configuration.
    m.RF1_AliveEvent(-7, "Base station not connected");
    EXPECT_EQ(mfg1(0), "");
    EXPECT_EQ(rf1->commandes.back(), "GetConfiguration 7");
    // Nothing is taken while no request is pending.
    etat->iEtatDemande = 0;
    m.RF1_SatCfgEvent(7);
    EXPECT_EQ(rf1->commandes.back(), "GetConfiguration 7");
}

// An error event shows its text followed by Error n. and the code, closes the port panel and
// empties grid row 2.
TEST_F(Panneau, ErrorEventTextsAndTheirEffect)
{
    Main& m = avecStations();
    m.MFG1->item(2, 1)->setText("x");
    m.RF1_ErrorEvent(5, "Network already opened");
    EXPECT_EQ(panneau(2), "Network already opened Error n.5");
    EXPECT_EQ(panneau(1), "Com port inactive");
    EXPECT_EQ(mfg1(2), "");
    // A status refresh keeps the pending error message.
    m.status();
    EXPECT_EQ(panneau(2), "Network already opened Error n.5");
    // A pending error: Show configuration does nothing, Configure sends nothing.
    m.b_GetConfig_Click();
    EXPECT_TRUE(rf1->commandes.empty());
    m.Text3->setText("12");
    m.b_Config_Click();
    // Configure with a pending error shows only the code and sends nothing, though the new id 12
    // is already stored.
    EXPECT_EQ(panneau(2), "Error :5");
    EXPECT_TRUE(rf1->commandes.empty());
    EXPECT_EQ(rf1->stations[0].newSatId, 12);
    m.RF1_ErrorEvent(1003, " No base station is defined");
    EXPECT_EQ(panneau(2), " No base station is defined Error n.1003");
}

// Configure refuses the detection id, and otherwise sends the new id, then detects again.
TEST_F(Panneau, ConfigureSendsTheNewIdAndDetectsAgain)
{
    Main& m = avecStations({5});
    etat->iSatIDReponse = 5;
    m.Text3->setText("2047");
    m.b_Config_Click();
    // 2047 is the detection id, not an id to configure.
    EXPECT_EQ(panneau(2), "Invalid Sat ID");
    EXPECT_TRUE(rf1->commandes.empty());
    m.Text3->setText("12");
    m.b_Config_Click();
    // Changes the last answering id, 5, to 12, then asks Alive 12 to confirm.
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"SetConfiguration 5>12", "Alive 12"}));
    EXPECT_EQ(panneau(2), "Korvanet configuration12");
    // The request state returns to 0, waiting for the new detection.
    EXPECT_EQ(etat->iEtatDemande, 0);
}

// Page 1 opens the line, page 2 also opens the network with polling, and page 0 closes both.
TEST_F(Panneau, PagesMoveTheLineAndTheNetwork)
{
    Main& m = avecStations();
    m.Onglet1->setCurrentIndex(1);
    // Network status follows the page: 1 for line open, 2 for polling.
    EXPECT_EQ(rf1->networkStatus(), 1);
    EXPECT_EQ(panneau(1), "COM1 Open ");
    m.Onglet1->setCurrentIndex(2);
    EXPECT_EQ(rf1->networkStatus(), 2);
    EXPECT_EQ(panneau(1), "COM1 Open Polling active");
    EXPECT_EQ(mfg2(2, 0), "20");
    EXPECT_EQ(mfg2(3, 1), "  Nothing");
    m.Onglet1->setCurrentIndex(0);
    EXPECT_EQ(rf1->networkStatus(), 0);
    EXPECT_EQ(panneau(1), "Com port inactive");
    // The line is closed before it is reopened, and the network is closed before the line.
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"CloseLine", "OpenLine", "OpenNetwork",
                                                        "CloseNetwork", "CloseLine"}));
    m.m_French_Click();
    m.Onglet1->setCurrentIndex(2);
    // The port panel text follows the language.
    EXPECT_EQ(panneau(1), "COM1 Ouvert Polling Actif");
}

// The network is not opened without stations, nor after the line fails to open.
TEST_F(Panneau, NoNetworkWithoutStationsNorAfterALineError)
{
    Main& m = avecStations();
    rf1->clearSatellites();
    m.OuvreReseau();
    // With no station nothing is sent, and the panel shows the station count of 0.
    EXPECT_EQ(panneau(2), "Nb. of Korvanet : 0");
    EXPECT_TRUE(rf1->commandes.empty());
    rf1->addSatellite(1);
    // Makes the fake line fail to open, which gives error 2 and no OpenNetwork.
    rf1->ligneEnPanne = true;
    m.OuvreReseau();
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"OpenLine"}));
    EXPECT_EQ(panneau(2), "Error on opening serial line Error n.2");
    EXPECT_EQ(panneau(1), "Com port inactive");
}

// Timer2 asks each station in turn, and the test buttons start and stop it.
TEST_F(Panneau, NetworkTestAsksInTurnAndEndTestStopsIt)
{
    Main& m = avecStations();
    m.Onglet1->setCurrentIndex(2);
    rf1->commandes.clear();
    // Four ticks over three stations wrap around: 10, 20, 30, then 10 again.
    for (int i = 0; i < 4; ++i) m.Timer2_Timer();
    EXPECT_EQ(rf1->commandes, (std::vector<std::string>{"GetConfiguration 10", "GetConfiguration 20",
                                                        "GetConfiguration 30", "GetConfiguration 10"}));
    EXPECT_EQ(mfg2(2, 1), "  Attempt");
    rf1->stations[1].rfMaxProtocolVersion = 2;
    rf1->stations[1].rfMinProtocolVersion = 1;
    rf1->stations[1].rxFree = 12;
    m.RF1_SatCfgEvent(20);
    EXPECT_EQ(rf1->commandes.back(), "GetStatus 20");
    m.RF1_StatusEvent(20);
    // The status answer marks the row OK and shows the version and free memory.
    EXPECT_EQ(mfg2(2, 1), "     OK");
    EXPECT_EQ(mfg2(2, 2), "Version RF:2.1 Mem Free:12 Ko");
    EXPECT_EQ(rf1->commandes.back(), "GetStatus 20");
    // An answer from an id not in the list changes nothing.
    m.RF1_StatusEvent(99);  // not in the list

    m.b_Debut_test_Click();
    // Start test runs Timer2.
    EXPECT_TRUE(m.Timer2->isActive());
    m.b_Fin_Test_Click();
    EXPECT_FALSE(m.Timer2->isActive());
    // End test stops Timer2, freezes grid updates, and makes later answers be ignored.
    EXPECT_FALSE(m.MFG2->updatesEnabled());
    const auto avant = rf1->commandes.size();
    m.RF1_StatusEvent(20);
    m.RF1_SatCfgEvent(30);
    EXPECT_EQ(rf1->commandes.size(), avant);
    // Started again: the station after the one asked last.
    m.Timer2_Timer();
    EXPECT_EQ(rf1->commandes.back(), "GetConfiguration 20");
    // A pending error asks nothing.
    m.RF1_ErrorEvent(2, "Error on opening serial line");
    // With a pending error, the tick sends no new request.
    m.Timer2_Timer();
    EXPECT_EQ(rf1->commandes.back(), "GetConfiguration 20");
    EXPECT_EQ(mfg2(3, 1), "  Attempt");
}

// Row r of page 2 holds id 199 + r, so row 1 holds 200 and row 16 holds 215.
TEST_F(Panneau, SixteenStationsFillSixteenRowsAndAStationOffShowsUnchecked)
{
    std::vector<std::int16_t> seize;
    for (std::int16_t i = 0; i < 16; ++i) seize.push_back(static_cast<std::int16_t>(200 + i));
    Main& m = avecStations(seize);
    m.Onglet1->setCurrentIndex(2);
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(mfg2(r, 0).toInt(), 199 + r) << r;
    rf1->setSatEnabled(16, 0);
    etat->iIndexSatellite = 16;
    m.AfficheSatellite(215);
    // A station whose enabled flag is 0 is shown unchecked.
    EXPECT_FALSE(m.Check1->isChecked());
    EXPECT_EQ(m.l_index->text(), "16/16");
}

// After stations 4 and 5 are removed, page 2's rows 4 and 5 still hold 4 and 5.
TEST_F(Panneau, ShrunkListKeepsTheRowsBelowOnPageTwo)
{
    Main& m = avecStations({1, 2, 3, 4, 5});
    m.Onglet1->setCurrentIndex(2);
    m.Onglet1->setCurrentIndex(1);
    rf1->removeSatellite(4);
    rf1->removeSatellite(5);
    m.Onglet1->setCurrentIndex(2);
    EXPECT_EQ(mfg2(3, 0), "3");
    EXPECT_EQ(mfg2(4, 0), "4");
    EXPECT_EQ(mfg2(5, 0), "5");
    // Returning to page 2 turns grid updates back on.
    EXPECT_TRUE(m.MFG2->updatesEnabled());
}

}  // namespace
