/*
 * Reads and writes the General section of Setup.ini and keeps the list of recent files, most
 * recent first. kCleFichier gives the keys File1 to File4 for entries 0 to 3 of that list.
 */
#include "ParametresSetup.h"

#include "platform/paths/Paths.h"
#include "platform/profile/ProfileFile.h"
#include "radio/kvt/Globale.h"

using ravlin::kvt::LitCleIni;

namespace {

const char* const kCleFichier[] = {"File1", "File2", "File3", "File4"};

}  // namespace

std::string CheminSetupIni()
{
    return (ravlin::platform::configDir() / "Setup.ini").string();
}

bool LitSetupIni(const std::string& chemin, ParametresSetup& p)
{
    std::string valeur;
    // The version must equal the signature exactly. Otherwise p is left untouched.
    if (!LitCleIni("General", "Version", valeur, chemin) || valeur != ravlin::kvt::kSignatureKvt)
        return false;
    bool ok = true;
    // A missing or empty key keeps the field's current value and marks the result false. Reading
    // goes on with the other keys.
    const auto lire = [&](const char* cle, std::string& cible) {
        if (!LitCleIni("General", cle, valeur, chemin) || valeur.empty())
            ok = false;
        else
            cible = valeur;
    };
    lire("Language", p.sCodeLangue);
    for (std::size_t i = 0; i < 4; ++i) lire(kCleFichier[i], p.sFichiersRecents[i]);
    return ok;
}

bool EcritSetupIni(const std::string& chemin, const ParametresSetup& p)
{
    return ravlin::platform::updateProfile(chemin, [&](ravlin::platform::ProfileFile& f) {
        bool ok = f.setString("General", "Version", ravlin::kvt::kSignatureKvt);
        // The call comes before "&& ok", so every key is still written after an earlier failure.
        ok = f.setString("General", "Language", p.sCodeLangue) && ok;
        for (std::size_t i = 0; i < 4; ++i)
            ok = f.setString("General", kCleFichier[i], p.sFichiersRecents[i]) && ok;
        return ok;
    });
}

void AjouteFichierRecent(FichiersRecents& liste, const std::string& chemin)
{
    if (chemin.empty()) return;
    // Worked example with {A,B,C,D}: adding C sets k = 2 and gives {C,A,B,D}. Adding E keeps k = 3
    // and gives {E,A,B,C}.
    std::size_t k = liste.size() - 1;  // not listed: the oldest drops out
    // The scan runs from the end, so with duplicate entries the last one is the one moved.
    for (std::size_t i = liste.size(); i-- > 0;)
        if (liste[i] == chemin) {
            k = i;
            break;
        }
    // Shifts entries 0..k-1 down by one, overwriting position k.
    for (; k > 0; --k) liste[k] = liste[k - 1];
    liste[0] = chemin;
}
