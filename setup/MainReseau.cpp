/*
 * Drives RF1 through its line and network states and fills the window's two grids from the
 * control's answer events. networkStatus is read as 0 inactive, 1 port open, 2 port open with
 * polling active and 3 port open with polling halted. Each open or close method refreshes the
 * status panel, clears iDerniereErreur, and sends its commands with AttenteCinqTics after each
 * one. It then refreshes the panel again. Answers come back as a chain of events, Alive then
 * SatCfg then Status, each one asking for the next. iEtatDemande 1 routes the chain to a detection
 * of the station at iIndexSatellite and MFG1. iEtatDemande 4 routes it to the test cycle that
 * Timer2 drives over MFG2.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "Main.h"
#include "TexteQt.h"
#include "platform/text/BasicNumbers.h"

using ravlin::text::dec;

// Only states 1 to 3 carry the port name. For example, state 2 on COM1 gives "COM1 Open Polling
// active" in English.
std::string Main::status()
{
    const std::string port = RF1->commPort();
    std::string texte;
    switch (RF1->networkStatus()) {
    case 0: texte = etat_.texte(145); break;
    case 1: texte = port + etat_.texte(146); break;
    case 2: texte = port + etat_.texte(146) + etat_.texte(147); break;
    case 3: texte = port + etat_.texte(146) + etat_.texte(154); break;
    default: texte = "Erreur de Status"; break;
    }
    StatusBar1->setPanel(1, Q(texte));
    // "Ready" is written only while no error is recorded, so an error message shown by
    // RF1_ErrorEvent stays on screen.
    if (etat_.iDerniereErreur == 0) messageTexte(148);
    return texte;
}

void Main::OuvreReseau()
{
    status();
    const int n = RF1->networkStatus();
    // An error event raised by the commands below sets iDerniereErreur again, which is how a
    // failed openLine stops the openNetwork that would follow it.
    etat_.iDerniereErreur = 0;
    const bool aucune = RF1->satelliteCount() == 0;
    // With no station defined, nothing is opened.
    if (aucune) {
        // Shown after the state below, which would otherwise replace it with "Ready".
    } else if (n == 0) {
        RF1->openLine();
        AttenteCinqTics();
        if (etat_.iDerniereErreur == 0) {
            RF1->openNetwork();
            AttenteCinqTics();
        }
    } else if (n == 1 || n == 3) {
        RF1->openNetwork();
        AttenteCinqTics();
    }
    status();
    // This comes after the second status() call, which would otherwise overwrite it.
    if (aucune) messageTexte(152);
}

void Main::FermeReseau()
{
    status();
    etat_.iDerniereErreur = 0;
    // The network is closed only while polling is active. The port stays open.
    if (RF1->networkStatus() == 2) {
        RF1->closeNetwork();
        AttenteCinqTics();
    }
    status();
}

void Main::FermePort()
{
    status();
    etat_.iDerniereErreur = 0;
    switch (RF1->networkStatus()) {
    case 0:
    case 1:
    case 3:
        RF1->closeLine();
        AttenteCinqTics();
        break;
    // Polling is stopped before the port is closed.
    case 2:
        RF1->closeNetwork();
        AttenteCinqTics();
        RF1->closeLine();
        AttenteCinqTics();
        break;
    default: break;
    }
    status();
}

void Main::ReouvrePort()
{
    status();
    etat_.iDerniereErreur = 0;
    // The port is closed and reopened whatever its state, which also drops the network if it was
    // open.
    RF1->closeLine();
    AttenteCinqTics();
    RF1->openLine();
    AttenteCinqTics();
    status();
}

void Main::RF1_ErrorEvent(std::int16_t ErrorID, const std::string& ErrorDesc)
{
    // Because this is non-zero, the status() call below leaves the error message in place of
    // "Ready".
    etat_.iDerniereErreur = ErrorID;
    message(ErrorDesc + " Error n." + dec(ErrorID));
    StatusBar1->setPanel(1, Q(status()));
    InitGrille();
}

std::int16_t Main::idTape() const
{
    // The station ID typed in Text3. Text that reads outside the int16 range gives -1, so "40000"
    // matches no station.
    const double v = ravlin::text::val(CP(Text3->text()));
    return v > -32768 && v < 32768 ? static_cast<std::int16_t>(v) : std::int16_t(-1);
}

void Main::metCelluleMFG1(int ligne, const std::string& texte)
{
    // The row is used as given (row 0 is the station ID) and the text goes in column 1.
    MFG1->item(ligne, 1)->setText(Q(texte));
}

void Main::metCelluleMFG2(int ligne, int colonne, const std::string& texte)
{
    // Positions are 1-based, so position p is row p-1. A position outside the grid is ignored.
    if (ligne >= 1 && ligne <= MFG2->rowCount()) MFG2->item(ligne - 1, colonne)->setText(Q(texte));
}

void Main::RF1_AliveEvent(std::int16_t SatID, const std::string& Info)
{
    const int p = etat_.iIndexSatellite;
    const bool courante = p >= 1 && p <= RF1->satelliteCount();
    const std::int16_t tape = idTape();
    // 2047 in Text3 is the detection ID: it accepts an answer from any station.
    if (tape == SatID || tape == 2047) {
        // Only an Info string that starts with "QV" counts as a reply. Its SatID is then written
        // into Text3 and into the current station.
        if (Info.rfind("QV", 0) == 0) {
            Text3->setText(QString::number(SatID));
            if (courante) RF1->setSatId(p, SatID);
            etat_.iSatIDReponse = SatID;
            metCelluleMFG1(0, dec(SatID));
        } else {
            metCelluleMFG1(0, "");
        }
        for (int ligne = 1; ligne <= 5; ++ligne) metCelluleMFG1(ligne, "");
        MFG1->viewport()->update();
    }
    // The SatCfg event that follows is treated as part of the detection, even if the test cycle
    // had set 4.
    etat_.iEtatDemande = 1;
    if (courante) RF1->getConfiguration(p);
}

void Main::RF1_SatCfgEvent(std::int16_t SatID)
{
    if (etat_.iEtatDemande == 1) {
        const int p = etat_.iIndexSatellite;
        const std::int16_t tape = idTape();
        // Answers from other stations are dropped unless the detection ID is typed.
        if ((tape != 2047 && tape != SatID) || p < 1 || p > RF1->satelliteCount()) return;
        if (tape == 2047) {
            Text3->setText(QString::number(SatID));
            RF1->setSatId(p, SatID);
        }
        etat_.iSatIDReponse = SatID;
        metCelluleMFG1(0, dec(SatID));
        // Interface kind 1 is shown as RS-232. Any other value is shown as RS-485.
        metCelluleMFG1(1, RF1->interfaceKind(p) == 1 ? "RS-232" : "RS-485");
        metCelluleMFG1(2, dec(RF1->satEnabled(p)));
        metCelluleMFG1(3, dec(RF1->rfMaxProtocolVersion(p)) + "." + dec(RF1->rfMinProtocolVersion(p)));
        metCelluleMFG1(4, "");
        metCelluleMFG1(5, "");
        MFG1->viewport()->update();
        etat_.iEtatDemande = 1;
        // Requests the status. Because Text3 now holds SatID, the exact match in RF1_StatusEvent
        // succeeds.
        RF1->getStatus(p);
    } else if (etat_.iEtatDemande == 4) {
        // In the test cycle, the station is found by its ID. An ID that is not in the list gets no
        // further request.
        const int p = TrouveIndexSatellite(SatID);
        if (p > 0) RF1->getStatus(p);
    }
}

void Main::RF1_StatusEvent(std::int16_t SatID)
{
    if (etat_.iEtatDemande == 1) {
        const int p = etat_.iIndexSatellite;
        if (idTape() != SatID || p < 1 || p > RF1->satelliteCount()) return;
        Text3->setText(QString::number(SatID));
        RF1->setSatId(p, SatID);
        metCelluleMFG1(0, dec(SatID));
        metCelluleMFG1(4, dec(RF1->rxFree(p)) + " Ko");
        metCelluleMFG1(5, dec(RF1->txFree(p)) + " Ko");
        messageTexte(148);
        StatusBar1->setPanel(1, Q(status()));
        // Enabling Configure marks the end of a detection chain.
        b_Config->setEnabled(true);
        etat_.iDerniereErreur = 0;
        MFG1->viewport()->update();
    } else if (etat_.iEtatDemande == 4) {
        const int p = TrouveIndexSatellite(SatID);
        if (p < 1) return;
        metCelluleMFG2(p, 1, "     OK");
        metCelluleMFG2(p, 2, "Version RF:" + dec(RF1->rfMaxProtocolVersion(p)) + "." +
                                 dec(RF1->rfMinProtocolVersion(p)) + " Mem Free:" +
                                 dec(RF1->rxFree(p)) + " Ko");
        MFG2->viewport()->update();
        RF1->getStatus(p);
    }
}

void Main::Timer2_Timer()
{
    const int n = RF1->satelliteCount();
    if (n == 0) return;
    // Moves iIndexTest round the stations 1..n. For example, with n = 3 it goes 1, 2, 3, 1.
    if (++etat_.iIndexTest > n) etat_.iIndexTest = 1;
    metCelluleMFG2(etat_.iIndexTest, 1, "  Attempt");
    // No new request is sent while an error is recorded.
    if (etat_.iDerniereErreur == 0) {
        etat_.iEtatDemande = 4;
        RF1->getConfiguration(etat_.iIndexTest);
    }
}
