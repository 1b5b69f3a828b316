/*
 * Turns a control and program state into the text of a .kvt profile file, then writes that text to
 * disk and keeps a backup. TexteConfiguration drives a Redacteur, which appends section headers
 * and key lines ending in CR LF and remembers any value that cannot stand on one line. The whole
 * text is built before any file is touched, so a refused state leaves the disk as it was.
 * EcritConfiguration then copies an existing file to its .bak name and writes the new text
 * atomically.
 */
#include <filesystem>

#include "platform/files/AtomicFile.h"
#include "platform/profile/ProfileFile.h"
#include "platform/text/BasicNumbers.h"
#include "radio/kvt/Globale.h"

namespace ravlin::kvt {

namespace {

// Builds the file text in texte_. ok_ starts true and, once any value fails the check, stays false
// for the rest of the text.
class Redacteur {
public:
    void section(const std::string& nom) { texte_ += "[" + nom + "]\r\n"; }
    void cle(const char* nom, const std::string& valeur)
    {
        // A value that fails the check is still appended. The caller looks at ok() at the end and
        // drops the whole text.
        if (!platform::ProfileFile::validValue(valeur)) ok_ = false;
        texte_ += nom;
        texte_ += '=';
        texte_ += valeur;
        texte_ += "\r\n";
    }
    // A number is turned into text by text::dec and then gets the same one-line check as any text
    // value.
    void cle(const char* nom, std::int64_t valeur) { cle(nom, text::dec(valeur)); }

    bool ok() const { return ok_; }
    std::string& texte() { return texte_; }

private:
    std::string texte_;
    bool ok_ = true;
};

// Stores the reason only when the caller gave somewhere to put it. Always returns false, so a
// caller can return its result directly.
bool refuse(std::string* erreur, std::string raison)
{
    if (erreur) *erreur = std::move(raison);
    return false;
}

}  // namespace

bool TexteConfiguration(const ControleKvt& control, const EtatProgrammeKvt& etat,
                        std::string& texte, std::string* erreur)
{
    Redacteur r;
    r.section("General");
    r.cle("Version", kSignatureKvt);
    r.cle("CommPort", control.commPort());
    r.cle("BaudRate", control.baudRate());
    r.cle("Enabled", control.enabled() ? 1 : 0);
    r.cle("Synchro", control.synchro());
    r.cle("TimeOut", control.timeOut());
    r.cle("Timer", control.timer());
    r.cle("mode", control.mode());
    r.cle("SendToPc", etat.send2PC ? 1 : 0);
    r.cle("TimeNotify", etat.timeNotify);
    r.cle("TimeGoingOn", etat.timeGoingOn);
    r.section("Devices");
    r.cle("FirstDevice", etat.premierTerminal);
    r.cle("LastDevice", etat.dernierTerminal);
    // Stations are written by position, 1 to n. For n = 1, Satellite1 holds the station and
    // Satellite2 to Satellite16 are written as free sections.
    const int n = control.satelliteCount();
    for (int k = 1; k <= kSectionsSatellite; ++k) {
        r.section("Satellite" + text::dec(k));
        if (k <= n) {
            const auto station = control.satellite(k);
            // The loader reads that ID as a free section: the station would be lost.
            if (station.satId == kSatelliteLibre)
                return refuse(erreur, "SatId " + std::to_string(kSatelliteLibre) +
                              ": ID reserved for a free section");
            r.cle("SatId", station.satId);
            r.cle("Interface", station.interfaceKind);
            r.cle("Enabled", station.enabled);
        } else {
            // A free section still carries all three keys, because the loader reads every key of
            // every section.
            r.cle("SatId", kSatelliteLibre);
            r.cle("Interface", 0);
            r.cle("Enabled", 0);
        }
    }
    // More base stations than sections cannot be written without losing some.
    if (n > kSectionsSatellite)
        return refuse(erreur, "more than " + std::to_string(kSectionsSatellite) + " base stations");
    // This check comes last, after every value has been appended.
    if (!r.ok()) return refuse(erreur, "a value holds a line break");
    // texte is assigned only on success; after any refusal the caller's string is left as it was.
    texte = std::move(r.texte());
    return true;
}

std::string NomSauvegardeKvt(const std::string& sFichier)
{
    const std::filesystem::path p(sFichier);
    // Only the last extension is dropped and the folder is kept: "a.b/site.v1.kvt" gives
    // "a.b/site.v1.bak", and "x.y/net" gives "x.y/net.bak".
    return (p.parent_path() / (p.stem().string() + ".bak")).string();
}

bool EcritConfiguration(const std::string& sFichier, const ControleKvt& control,
                        const EtatProgrammeKvt& etat, std::string* erreur)
{
    if (sFichier.empty()) return refuse(erreur, "no file name");
    std::string texte;
    // The text is built before the disk is touched, so a refused state produces neither a backup
    // nor a file.
    if (!TexteConfiguration(control, etat, texte, erreur)) return false;

    std::error_code ec;
    // status follows symbolic links and, given an error code, does not throw. A missing file, or a
    // status that cannot be read, skips the backup.
    const auto etatFichier = std::filesystem::status(sFichier, ec);
    if (std::filesystem::exists(etatFichier)) {
        // A folder or any other entry that is not a regular file is refused before any copy or
        // write.
        if (!std::filesystem::is_regular_file(etatFichier)) return refuse(erreur, "not a regular file");
        // An empty previous file is kept as an empty backup like any other.
        if (!platform::copyFileAtomically(sFichier, NomSauvegardeKvt(sFichier), erreur)) return false;
    }
    // Reached only after the backup, when one was needed, has succeeded.
    return platform::writeFileAtomically(sFichier, texte, erreur);
}

}  // namespace ravlin::kvt
