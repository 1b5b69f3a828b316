#include <filesystem>
#include <fstream>

#include "platform/profile/ProfileFile.h"
#include "radio/kvt/Globale.h"

namespace ravlin::kvt {

namespace {

bool lireLigne(std::istream& in, std::string& ligne)
{
    if (!std::getline(in, ligne)) return false;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    return true;
}

}  // namespace

bool LitCleIni(const std::string& sSection, const std::string& sCle, std::string& sValeur,
               const std::string& sFichier)
{
    sValeur.clear();
    if (sSection.empty() || sCle.empty() || sFichier.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sFichier, ec)) return false;
    std::ifstream in(sFichier, std::ios::binary);
    if (!in) return false;

    using platform::ProfileFile;
    const std::string entete = "[" + sSection + "]";
    std::string ligne;
    bool dansSection = false;
    while (!dansSection) {
        if (!lireLigne(in, ligne)) return false;
        dansSection = ProfileFile::sameName(ligne, entete);
    }
    while (lireLigne(in, ligne)) {
        if (!ligne.empty() && ligne.front() == '[') return false;
        const auto egal = ligne.find('=');
        if (egal == std::string::npos) continue;
        if (ProfileFile::sameName(std::string_view(ligne).substr(0, egal), sCle)) {
            sValeur = ligne.substr(egal + 1);
            return true;
        }
    }
    return false;
}

}  // namespace ravlin::kvt
