/*
 * Looks up one key in one section of a profile-style text file by scanning its lines in order.
 * lireLigne walks the text one line at a time from an offset that it advances itself. LitCleIni
 * first skips to the first line naming the section, then reads key lines until the next header.
 */
#include <string_view>

#include "platform/profile/ProfileFile.h"
#include "platform/files/TextFile.h"
#include "radio/kvt/Globale.h"

namespace ravlin::kvt {

namespace {

// The next line of the text from `debut`, without its LF or CR LF; false past the last line.
bool lireLigne(std::string_view texte, std::size_t& debut, std::string_view& ligne)
{
    // An offset at or past the end stops the walk, so an empty text has no lines and a final LF
    // adds no empty line.
    if (debut >= texte.size()) return false;
    const auto fin = texte.find('\n', debut);
    ligne = texte.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
    debut = fin == std::string_view::npos ? texte.size() : fin + 1;
    // Only the one CR before the LF is removed, so CR LF files and LF files read the same.
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    return true;
}

}  // namespace

bool LitCleIni(const std::string& sSection, const std::string& sCle, std::string& sValeur,
               const std::string& sFichier)
{
    // sValeur is cleared first so that a failed lookup never leaves an old value behind.
    sValeur.clear();
    if (sSection.empty() || sCle.empty() || sFichier.empty()) return false;
    std::string contenu;
    if (!platform::readTextFile(sFichier, contenu)) return false;

    using platform::ProfileFile;
    const std::string entete = "[" + sSection + "]";
    std::size_t debut = 0;
    std::string_view ligne;
    bool dansSection = false;
    // Only the first header matching the section is used; a later section with the same name is
    // never searched.
    while (!dansSection) {
        if (!lireLigne(contenu, debut, ligne)) return false;
        dansSection = ProfileFile::sameName(ligne, entete);
    }
    while (lireLigne(contenu, debut, ligne)) {
        // A line starting with '[' is the next section's header, so the key is not in this
        // section.
        if (!ligne.empty() && ligne.front() == '[') return false;
        const auto egal = ligne.find('=');
        // Lines without '=' are skipped. A line such as ";CommPort=COM3" is read as a key named
        // ";CommPort".
        if (egal == std::string_view::npos) continue;
        if (ProfileFile::sameName(ligne.substr(0, egal), sCle)) {
            // The value is everything after the first '=', with no trimming, and it may be empty.
            sValeur = ligne.substr(egal + 1);
            return true;
        }
    }
    return false;
}

}  // namespace ravlin::kvt
