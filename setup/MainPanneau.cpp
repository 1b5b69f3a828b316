/*
 * Runs the base-station panel and the tab changes on the link control RF1. Stations are addressed
 * by 1-based position, up to satelliteCount(). etat_.iIndexSatellite is the position shown.
 * Navigation and insertion first check and write back the panel through ValideSatellite, then move
 * the index and redraw with AfficheSatellite. Configuring a station sends it, waits five ticks and
 * asks it to answer. Tab changes close or reopen the port and network, and opening the test page
 * fills MFG2 before opening the network.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "Main.h"
#include "TexteQt.h"
#include "platform/text/BasicNumbers.h"
#include "radio/kvt/Globale.h"

using ravlin::kvt::EstNumerique;
using ravlin::text::dec;

namespace {

// Example: position 2 of 5 gives "2/5".
QString index(int position, int nombre) { return QString("%1/%2").arg(position).arg(nombre); }

}  // namespace

void Main::ActiveBoutons()
{
    b_GetConfig->setEnabled(true);
    b_Alive->setEnabled(true);
}

void Main::DesactiveBoutons()
{
    b_GetConfig->setEnabled(false);
    b_Alive->setEnabled(false);
}

// Looks the station up by id; if no station has that id, the panel is left as it is.
void Main::AfficheSatellite(std::int16_t ID)
{
    const int p = RF1->satellitePosition(ID);
    if (p == 0) return;
    const std::int16_t id = RF1->satId(p);
    Text3->setText(QString::number(id));
    // A station id of 9999, the value that marks a failed check, disables Get Config and Alive.
    if (id == 9999) DesactiveBoutons();
    else ActiveBoutons();
    // Interface kind 1 is shown as RS-232; any other value as RS-485.
    C_Interface->setCurrentText(RF1->interfaceKind(p) == 1 ? "RS-232" : "RS-485");
    Check1->setChecked(RF1->satEnabled(p) != 0);
    l_index->setText(index(etat_.iIndexSatellite, RF1->satelliteCount()));
}

// Clears and centres column 1 of MFG1, keeping the labels in column 0.
void Main::InitGrille()
{
    for (int ligne = 0; ligne < 6; ++ligne) {
        MFG1->item(ligne, 1)->setTextAlignment(Qt::AlignCenter);
        MFG1->item(ligne, 1)->setText(QString());
    }
    MFG1->viewport()->update();
}

// When the panel id is rejected, Text3 is set to 9999 and message 134 is shown; otherwise the
// panel is written back to the control, enabled flag included.
bool Main::ValideSatellite()
{
    std::int16_t id = 0;
    if (!idPanneau(id, false)) {
        Text3->setText("9999");
        messageTexte(134);
        return false;
    }
    ecritPanneau(id, true);
    return true;
}

// Returns the position of the last station with that id, or 0 if none has it.
std::int16_t Main::TrouveIndexSatellite(std::int16_t ID)
{
    std::int16_t trouve = 0;
    for (int p = 1; p <= RF1->satelliteCount(); ++p)
        if (RF1->satId(p) == ID) trouve = static_cast<std::int16_t>(p);
    return trouve;
}

void Main::AfficheConfiguration()
{
    C_port->setCurrentText(QString::fromStdString(RF1->commPort()));
    // A time-out outside the list shows nothing selected; the control keeps the file's value.
    C_timeout->setCurrentIndex(C_timeout->findText(QString::number(RF1->timeOut())));
    const int n = RF1->deviceCount();
    // With no terminals, the panel shows first 0, last empty, count 0. Otherwise it shows the
    // first and last device ids and their count.
    if (n == 0) {
        Text1->setText("0");
        Text2->setText("");
        L_nbTPChiffre->setText("0");
    } else {
        L_nbTPChiffre->setText(QString::number(n));
        Text1->setText(QString::number(RF1->deviceId(1)));
        Text2->setText(QString::number(RF1->deviceId(n)));
    }
    etat_.iIndexSatellite = 1;
    if (RF1->satelliteCount() > 0) {
        InitGrille();
        AfficheSatellite(RF1->satId(1));
    } else {
        Text3->setText("0");
        C_Interface->setCurrentText("RS-232");
        Check1->setChecked(true);
        // An empty file still leaves one station with id 0, matching the defaults shown just
        // above.
        RF1->addSatellite(0);
    }
}

// Out-of-range positions are skipped, but the request state is reset either way.
void Main::b_Alive_Click()
{
    const int p = etat_.iIndexSatellite;
    if (p >= 1 && p <= RF1->satelliteCount()) RF1->alive(p);
    etat_.iEtatDemande = 0;
}

// Does nothing after an error; state 1 marks a configuration request whose answer is awaited.
void Main::b_GetConfig_Click()
{
    if (etat_.iDerniereErreur != 0) return;
    etat_.iEtatDemande = 1;
    const int p = etat_.iIndexSatellite;
    if (p >= 1 && p <= RF1->satelliteCount()) RF1->getConfiguration(p);
}

// The station is addressed by the id it last answered with (iSatIDReponse), and the panel id is
// sent as its new id. After the wait, the control's record takes the new id and the station is
// polled with alive.
void Main::b_Config_Click()
{
    std::int16_t id = 0;
    if (!idPanneau(id, false)) {
        messageTexte(134);
        return;
    }
    const int p = etat_.iIndexSatellite;
    if (p < 1 || p > RF1->satelliteCount()) return;
    RF1->setSatId(p, etat_.iSatIDReponse);
    RF1->setNewSatId(p, id);
    RF1->setInterfaceKind(p, C_Interface->currentText() == "RS-232" ? 1 : 0);
    RF1->setSatEnabled(p, Check1->isChecked() ? 1 : 0);
    if (etat_.iDerniereErreur != 0) {
        message("Error :" + dec(etat_.iDerniereErreur));
        return;
    }
    RF1->setConfiguration(p);
    message(etat_.texte(133) + CP(Text3->text()));
    AttenteCinqTics();
    // The list may have changed during the wait.
    if (p > RF1->satelliteCount()) return;
    RF1->setSatId(p, id);
    RF1->alive(p);
    etat_.iEtatDemande = 0;
}

// At most 16 stations. The new id is the checked panel id plus one: a panel showing 12 adds
// station 13 and moves to its position.
void Main::b_Insert_Click()
{
    if (RF1->satelliteCount() >= 16) {
        messageTexte(135);
        return;
    }
    if (!ValideSatellite()) return;
    const std::int16_t id = static_cast<std::int16_t>(Text3->text().toInt() + 1);
    Text3->setText(QString::number(id));
    RF1->addSatellite(id);
    etat_.iIndexSatellite = TrouveIndexSatellite(id);
    message(etat_.texte(136) + CP(Text3->text()));
    l_index->setText(index(etat_.iIndexSatellite, RF1->satelliteCount()));
    InitGrille();
}

// The last remaining station is never removed. The panel then moves back one position, but never
// below 1: removing position 3 shows what is now position 2.
void Main::b_Supp_Click()
{
    if (RF1->satelliteCount() <= 1) return;
    RF1->removeSatellite(RF1->satId(etat_.iIndexSatellite));
    message(etat_.texte(137) + CP(Text3->text()));
    if (--etat_.iIndexSatellite < 1) etat_.iIndexSatellite = 1;
    InitGrille();
    AfficheSatellite(RF1->satId(etat_.iIndexSatellite));
}

// Stops at the last station. A failing check keeps the panel where it is; a move disables
// Configure and closes the network.
void Main::b_Next_antenne_Click()
{
    if (etat_.iIndexSatellite >= RF1->satelliteCount()) return;
    if (!ValideSatellite()) return;
    ++etat_.iIndexSatellite;
    InitGrille();
    AfficheSatellite(RF1->satId(etat_.iIndexSatellite));
    b_Config->setEnabled(false);
    FermeReseau();
}

void Main::b_Prev_antenne_Click()
{
    if (etat_.iIndexSatellite <= 1) return;
    if (!ValideSatellite()) return;
    --etat_.iIndexSatellite;
    InitGrille();
    AfficheSatellite(RF1->satId(etat_.iIndexSatellite));
    b_Config->setEnabled(false);
    FermeReseau();
}

// Leaves one station with id 0 and interface kind 1 (RS-232) at position 1, and shows it.
void Main::b_ClearAll_Click()
{
    RF1->clearSatellites();
    InitGrille();
    RF1->addSatellite(0);
    etat_.iIndexSatellite = 1;
    RF1->setInterfaceKind(1, 1);
    AfficheSatellite(0);
}

void Main::b_Debut_test_Click() { Timer2->start(); }

// Turning off MFG2 updates freezes the grid as it was when the test ended.
void Main::b_Fin_Test_Click()
{
    Timer2->stop();
    // Nothing more is asked, so late answers find the test ended.
    etat_.iEtatDemande = 0;
    MFG2->setUpdatesEnabled(false);
}

// Errors are cleared and the panel is checked on every change. Page 0 closes network and port,
// page 1 reopens the port, and page 2 fills one MFG2 row per station, waits five ticks and opens
// the network.
void Main::Onglet1_Click(int /*PreviousTab*/)
{
    etat_.iDerniereErreur = 0;
    ValideSatellite();
    switch (Onglet1->currentIndex()) {
    case 0:
        etat_.iEtatDemande = 0;
        Timer2->stop();
        FermeReseau();
        FermePort();
        break;
    case 1:
        etat_.iEtatDemande = 0;
        Timer2->stop();
        b_Config->setEnabled(false);
        ReouvrePort();
        break;
    case 2: {
        MFG2->setUpdatesEnabled(false);
        const int n = RF1->satelliteCount();
        // Row filling stops at the grid's row count as well as at the station count.
        for (int i = 1; i <= n && i <= MFG2->rowCount(); ++i) {
            metCelluleMFG2(i, 0, dec(RF1->satId(i)));
            metCelluleMFG2(i, 1, "  Nothing");
            metCelluleMFG2(i, 2, "");
        }
        MFG2->setUpdatesEnabled(true);
        MFG2->viewport()->update();
        AttenteCinqTics();
        OuvreReseau();
        break;
    }
    default: break;
    }
    // Panel 1 shows the link status after the change.
    StatusBar1->setPanel(1, Q(status()));
}
