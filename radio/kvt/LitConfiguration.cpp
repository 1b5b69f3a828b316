/*
 * Loads a .kvt file into a control. LitConfiguration checks that the file can be read. appliquer
 * then reads each key through a Lecteur, and each Lecteur call goes through LitCleIni, which reads
 * the file again. Values are applied in file order: the General settings, then the terminal range,
 * then the sixteen Satellite sections. A missing or empty key throws CleAbsente, and any
 * std::exception from a conversion or a control call ends the load the same way. LitConfiguration
 * catches both and then empties the control's two collections.
 */
#include <exception>

#include "platform/files/TextFile.h"
#include "platform/text/BasicNumbers.h"
#include "radio/kvt/Globale.h"

namespace ravlin::kvt {

namespace {

// A missing or empty value ends the load.
struct CleAbsente {};

class Lecteur {
public:
    // fichier_ holds a reference, so the string passed in must outlive the Lecteur;
    // LitConfiguration builds it as a temporary over sFichier.
    explicit Lecteur(const std::string& fichier) : fichier_(fichier) {}

    std::string texte(const std::string& section, const char* cle) const
    {
        std::string valeur;
        // An empty value is treated the same as a missing key.
        if (!LitCleIni(section, cle, valeur, fichier_) || valeur.empty()) throw CleAbsente{};
        return valeur;
    }
    std::int16_t nombre16(const std::string& section, const char* cle) const
    {
        return text::cint(text::val(texte(section, cle)));
    }
    std::int32_t nombre32(const std::string& section, const char* cle) const
    {
        return text::clng(text::val(texte(section, cle)));
    }

private:
    const std::string& fichier_;
};

// Val's number as text, as a number stored into a text property reads: "19200.0" is "19200".
std::string texteDuNombre(double x)
{
    std::string s = text::str(x);
    // Only one leading space is dropped.
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

void appliquer(const Lecteur& lire, ControleKvt& control, PlageTerminaux* plage)
{
    const std::string general = "General";
    // Each setting is applied as soon as it is read, so a later failure leaves the earlier
    // settings applied.
    control.setCommPort(lire.texte(general, "CommPort"));
    control.setBaudRate(texteDuNombre(text::val(lire.texte(general, "BaudRate"))));
    // Only the exact text "1" means true; "01" or "-1" gives false.
    control.setEnabled(lire.texte(general, "Enabled") == "1");
    control.setSynchro(lire.nombre32(general, "Synchro"));
    control.setTimeOut(lire.nombre16(general, "TimeOut"));
    control.setTimer(lire.nombre16(general, "Timer"));
    control.setMode(lire.nombre16(general, "mode"));
    const bool send2PC = lire.texte(general, "SendToPc") == "1";
    const std::int16_t timeNotify = lire.nombre16(general, "TimeNotify");
    const std::int16_t timeGoingOn = lire.nombre16(general, "TimeGoingOn");
    // The three lost-frame values are read into locals first and applied in one call, so they are
    // applied only when all three were found.
    control.setLostFrameBehaviour(send2PC, timeNotify, timeGoingOn);

    const std::string devices = "Devices";
    const std::int16_t premier = lire.nombre16(devices, "FirstDevice");
    if (plage) plage->premier = premier;
    const std::int16_t dernier = lire.nombre16(devices, "LastDevice");
    if (plage) plage->dernier = dernier;
    // The devices are cleared only after both range keys have been read.
    if (control.deviceCount() > 0) control.clearDevices();
    // The counter is an int so that a range ending at 32767 still stops; an int16 counter would
    // wrap and never pass dernier. When premier > dernier, no terminal is added.
    for (int d = premier; d <= dernier; ++d) control.addDevice(static_cast<std::int16_t>(d));

    if (control.satelliteCount() > 0) control.clearSatellites();
    for (int k = 1; k <= kSectionsSatellite; ++k) {
        const std::string section = "Satellite" + text::dec(k);
        // All three keys are read before the free-section check, so a free section with a missing
        // key still fails the load.
        const std::int16_t id = lire.nombre16(section, "SatId");
        const std::int16_t interfaceKind = lire.nombre16(section, "Interface");
        const std::int16_t enabled = lire.nombre16(section, "Enabled");
        if (id == kSatelliteLibre) continue;
        // Adding an ID the control already holds leaves one station, and the settings below
        // overwrite it with this section's values.
        control.addSatellite(id);
        // A control that did not take the ID, as with 3000 or -1 in the tests, makes the load fail
        // like a missing key.
        if (!control.hasSatellite(id)) throw CleAbsente{};
        control.setSatelliteEnabled(id, enabled);
        control.setSatelliteInterface(id, interfaceKind);
    }
}

}  // namespace

bool LitConfiguration(const std::string& sFichier, ControleKvt& control, PlageTerminaux* plage,
                      std::string* erreur)
{
    std::string contenu;
    // An empty name fails without any read. The contents are read here only to decide whether the
    // file can be read, and any reason goes to *erreur.
    bool ok = !sFichier.empty() && platform::readTextFile(sFichier, contenu, erreur);
    if (ok) {
        try {
            appliquer(Lecteur(sFichier), control, plage);
        } catch (const CleAbsente&) {
            ok = false;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (ok) return true;
    // An exception while clearing is swallowed, so the caller still gets false.
    try {
        if (control.satelliteCount() > 0) control.clearSatellites();
        if (control.deviceCount() > 0) control.clearDevices();
    } catch (const std::exception&) {
    }
    return false;
}

}  // namespace ravlin::kvt
