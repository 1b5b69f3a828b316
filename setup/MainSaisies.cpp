/*
 * Checks the window's input fields and passes them to RF1. The two terminal bounds are checked as
 * a pair, and the port and time-out go straight to the control. The station ID in Text3 must pass
 * a check before it, the interface or the enabled flag is written into the station selected by
 * iIndexSatellite. ValideSaisies runs the port, time-out and terminal-range handlers in that
 * order.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Main.h"
#include "TexteQt.h"
#include "radio/kvt/Globale.h"

using ravlin::kvt::EstNumerique;

// propre is the bound edited in boite and autre is the other bound. premier is true when propre is
// the first terminal. The count is last - first + 1, so 10 to 15 gives 6. Text that is not a
// number, a 0, or a count of 0 or less shows the error text and sets iEtatTerminaux to 2. A valid
// range sets it to 0.
void Main::verifiePlage(QLineEdit* boite, std::int16_t& propre, std::int16_t autre, bool premier)
{
    const std::string saisie = boite->text().toStdString();
    bool ok = false;
    if (!EstNumerique(saisie)) {
        propre = 0;
        boite->setText("");
    } else {
        propre = static_cast<std::int16_t>(std::stoi(saisie));
        if (propre == 0) {
            boite->setText("");
        } else {
            // Text1 holds the first bound and Text2 the last, so the subtraction is reversed by
            // premier.
            const int nombre = premier ? autre - propre + 1 : propre - autre + 1;
            if (nombre > 0) {
                L_nbTPChiffre->setText(QString::number(nombre));
                etat_.iEtatTerminaux = 0;
                messageTexte(148);
                ok = true;
            }
        }
    }
    if (!ok) {
        L_nbTPChiffre->setText(texte(150));
        etat_.iEtatTerminaux = 2;
        messageTexte(151);
    }
}

void Main::Text1_Change() { verifiePlage(Text1, etat_.iPremierTerminal, etat_.iDernierTerminal, true); }
void Main::Text1_LostFocus() { Text1_Change(); }
void Main::Text2_Change() { verifiePlage(Text2, etat_.iDernierTerminal, etat_.iPremierTerminal, false); }
void Main::Text2_LostFocus() { Text2_Change(); }

void Main::C_port_LostFocus() { RF1->setCommPort(C_port->currentText().toStdString()); }

void Main::C_timeout_LostFocus()
{
    // A value the control was given from a file and the list does not hold stays untouched.
    if (C_timeout->currentIndex() < 0) return;
    RF1->setTimeOut(static_cast<std::int16_t>(C_timeout->currentText().toInt()));
    // A time-out the control refuses: the list shows what the control keeps.
    const QString garde = QString::number(RF1->timeOut());
    if (C_timeout->currentText() != garde) C_timeout->setCurrentIndex(C_timeout->findText(garde));
}

// Accepts any number below 2000. 2047, the detection ID, is accepted only when accepteDetection is
// set.
bool Main::idPanneau(std::int16_t& id, bool accepteDetection)
{
    const std::string saisie = Text3->text().toStdString();
    if (EstNumerique(saisie)) {
        const int valeur = std::stoi(saisie);
        if (valeur < 2000 || (accepteDetection && valeur == 2047)) {
            id = static_cast<std::int16_t>(valeur);
            return true;
        }
    }
    return false;
}

bool Main::idFocus(std::int16_t& id)
{
    if (idPanneau(id, true)) return true;
    // A rejected ID is replaced by 9999 and the buttons are disabled until a valid ID is entered.
    Text3->setText("9999");
    messageTexte(134);
    DesactiveBoutons();
    return false;
}

void Main::ecritPanneau(std::int16_t id, bool avecEnabled)
{
    const int p = etat_.iIndexSatellite;
    if (p < 1 || p > RF1->satelliteCount()) return;
    RF1->setSatId(p, id);
    // Writes interface kind 1 for RS-232 and 0 otherwise, as RF1_SatCfgEvent reads it back.
    RF1->setInterfaceKind(p, C_Interface->currentText() == "RS-232" ? 1 : 0);
    if (avecEnabled) RF1->setSatEnabled(p, Check1->isChecked() ? 1 : 0);
}

void Main::Text3_LostFocus()
{
    // An empty field becomes the detection ID, which idFocus accepts.
    if (Text3->text().isEmpty()) Text3->setText("2047");
    std::int16_t id = 0;
    if (!idFocus(id)) return;
    const int p = etat_.iIndexSatellite;
    if (p >= 1 && p <= RF1->satelliteCount()) RF1->setSatId(p, id);
    ActiveBoutons();
}

void Main::C_Interface_LostFocus()
{
    std::int16_t id = 0;
    if (!idFocus(id)) return;
    // RS-485 is a bus: every base station of the network goes on it.
    if (C_Interface->currentText() != "RS-232")
        for (int p = 1; p <= RF1->satelliteCount(); ++p) RF1->setInterfaceKind(p, 0);
    ecritPanneau(id, false);
    ActiveBoutons();
}

void Main::Check1_LostFocus()
{
    std::int16_t id = 0;
    if (!idFocus(id)) return;
    ecritPanneau(id, true);
    ActiveBoutons();
}

void Main::ValideSaisies()
{
    C_port_LostFocus();
    C_timeout_LostFocus();
    Text1_LostFocus();
    Text2_LostFocus();
}
