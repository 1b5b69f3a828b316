/*
 * Opens and saves .kvt network files. Before a load, the file to open is recorded with
 * choisitFichier, which keeps the previous name. ouvre takes a snapshot of RF1, asks
 * LitConfiguration to fill the control, and on failure puts the snapshot and the old name back, so
 * the window and the control still agree. Saving needs at least one station and a terminal state
 * of 0. It writes RF1 together with the lost-frame and terminal settings.
 */
#include <QAction>

#include "Main.h"
#include "TexteQt.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Dialogs.h"
#include "radio/kvt/Globale.h"

namespace {

// Both dialogs start in the program's directory with a *.kvt filter named by text 139. Save As
// does not ask before overwriting.
ravlin::platform::FileDialogOptions optionsKvt(const EtatSetup& etat)
{
    ravlin::platform::FileDialogOptions o;
    o.filter = Q(etat.texte(139) + "|*.kvt");
    o.defaultExtension = "kvt";
    o.initialDir = QString::fromStdString(ravlin::platform::programDir().string());
    o.confirmOverwrite = false;
    return o;
}

// What a load changes in the control, taken before it so a failed load can put it back.
struct InstantaneRF1 {
    std::string commPort, baudRate;
    bool enabled = false;
    std::int32_t synchro = 0;
    std::int16_t timeOut = 0, timer = 0, mode = 0;
    bool send2PC = true;
    std::int16_t timeNotify = 0, timeGoingOn = 0;
    struct Station {
        std::int16_t id, interfaceKind;
        std::int32_t enabled;
    };
    std::vector<Station> stations;
    std::vector<std::int16_t> devices;

    // Reads every setting a load may change. Stations and terminals are read by 1-based position,
    // from 1 to their counts.
    explicit InstantaneRF1(LiaisonRadio& rf)
        : commPort(rf.commPort()), baudRate(rf.baudRate()), enabled(rf.enabled()),
          synchro(rf.synchro()), timeOut(rf.timeOut()), timer(rf.timer()), mode(rf.mode())
    {
        rf.getLostFrameBehaviour(send2PC, timeNotify, timeGoingOn);
        for (int p = 1; p <= rf.satelliteCount(); ++p)
            stations.push_back({rf.satId(p), rf.interfaceKind(p), rf.satEnabled(p)});
        for (int p = 1; p <= rf.deviceCount(); ++p) devices.push_back(rf.deviceId(p));
    }

    // The lists are cleared and rebuilt in their saved order. A station added last sits at
    // position satelliteCount(), which is where its interface and enabled flag are written.
    void remetDans(LiaisonRadio& rf) const
    {
        rf.setCommPort(commPort);
        rf.setBaudRate(baudRate);
        rf.setEnabled(enabled);
        rf.setSynchro(synchro);
        rf.setTimeOut(timeOut);
        rf.setTimer(timer);
        rf.setMode(mode);
        rf.setLostFrameBehaviour(send2PC, timeNotify, timeGoingOn);
        rf.clearSatellites();
        for (const auto& s : stations) {
            rf.addSatellite(s.id);
            const int p = rf.satelliteCount();
            rf.setInterfaceKind(p, s.interfaceKind);
            rf.setSatEnabled(p, s.enabled);
        }
        rf.clearDevices();
        for (auto d : devices) rf.addDevice(d);
    }
};

}  // namespace

// Must be called before OuvrirFichier or ouvre, which read the name from the state.
void Main::choisitFichier(const std::string& chemin)
{
    fichierPrecedent_ = etat_.sFichierConfiguration;
    etat_.sFichierConfiguration = chemin;
}

void Main::OuvrirFichier()
{
    // A failed open disables Save; on success ouvre has already enabled it.
    if (!ouvre()) m_enregistrer->setEnabled(false);
}

bool Main::ouvre()
{
    // Taken before the load, because a load that fails partway may already have changed the
    // control.
    const InstantaneRF1 avant(*RF1);
    std::string raison;
    if (!ravlin::kvt::LitConfiguration(etat_.sFichierConfiguration, *RF1, nullptr, &raison)) {
        // The window still shows what it showed: the control goes back to it, and Save keeps
        // writing to the file it wrote before.
        avant.remetDans(*RF1);
        etat_.sFichierConfiguration = fichierPrecedent_;
        // Message 144 appears alone when the loader gives no reason, and followed by the reason
        // otherwise.
        if (raison.empty())
            messageTexte(144);
        else
            messageRaison(144, raison);
        return false;
    }
    // The loaded lost-frame settings are copied into the state, so a later save writes them back
    // unchanged.
    RF1->getLostFrameBehaviour(etat_.Send2PC, etat_.TimeNotify, etat_.TimeGoingOn);
    messageTexte(143);
    m_enregistrer->setEnabled(true);
    // The opened file is recorded as recent before the panel is redrawn from the loaded control.
    MajFichiersRecents();
    AfficheConfiguration();
    return true;
}

void Main::mOuvrir_Click()
{
    const auto chemin = dialogues_.openFile(optionsKvt(etat_));
    if (!chemin || chemin->isEmpty()) return;
    choisitFichier(chemin->toStdString());
    // Only this path puts the file name in the title when a file is opened; opening by recent
    // entry or command line leaves the title unchanged.
    if (ouvre())
        setWindowTitle(QString("KORVANET Setup ") + *chemin);
}

// At least one station is needed, and the terminal state must be 0; any other value blocks the
// save.
bool Main::enregistrementPermis() const
{
    return RF1->satelliteCount() >= 1 && etat_.iEtatTerminaux == 0;
}

bool Main::enregistre()
{
    // Besides the control itself, the file stores the lost-frame settings and the first and last
    // terminal numbers from the state.
    ravlin::kvt::EtatProgrammeKvt valeurs{etat_.Send2PC, etat_.TimeNotify, etat_.TimeGoingOn,
                                          etat_.iPremierTerminal, etat_.iDernierTerminal};
    std::string raison;
    if (ravlin::kvt::EcritConfiguration(etat_.sFichierConfiguration, *RF1, valeurs, &raison)) {
        messageTexte(140);
        setWindowTitle(QString("KORVANET Setup ") +
                       QString::fromStdString(etat_.sFichierConfiguration));
        return true;
    }
    messageRaison(141, raison);
    return false;
}

// The chosen path becomes the configuration file and is added to the recent list before writing,
// so both stay set even if the write fails.
void Main::m_enregistersous_Click()
{
    ValideSaisies();
    if (!enregistrementPermis()) {
        messageTexte(142);
        return;
    }
    const auto chemin = dialogues_.saveFile(optionsKvt(etat_));
    if (!chemin || chemin->isEmpty()) return;
    etat_.sFichierConfiguration = chemin->toStdString();
    MajFichiersRecents();
    if (enregistre()) m_enregistrer->setEnabled(true);
}

// Save writes silently to the current file. Only a terminal state of 2 explains why saving is
// refused; other blocked states say nothing.
void Main::m_enregistrer_Click()
{
    ValideSaisies();
    if (enregistrementPermis()) {
        if (!etat_.sFichierConfiguration.empty()) enregistre();
    } else if (etat_.iEtatTerminaux == 2) {
        messageTexte(142);
    }
}
