#pragma once
// Setup.ini: the interface language and the four most recent .kvt files.
#include <array>
#include <string>

using FichiersRecents = std::array<std::string, 4>;  // [0] most recent, "" a free entry

struct ParametresSetup {
    std::string sCodeLangue = "US";
    FichiersRecents sFichiersRecents;
};

// Setup.ini in the per-user settings folder (the program's own folder is not writable once
// installed).
std::string CheminSetupIni();

// Reads the file into p. Nothing is read unless Version is the signature, case included; each
// non-empty value then replaces its field. True only when every value was found and non-empty.
bool LitSetupIni(const std::string& chemin, ParametresSetup& p);
// Writes the six keys of section General into the file in one piece, keeping whatever else it
// holds. False when the file cannot be written or a value cannot stand on one line.
bool EcritSetupIni(const std::string& chemin, const ParametresSetup& p);

// Puts the path at the head of the list; a listed path moves up, an unlisted one pushes the
// oldest out. An empty path leaves the list as it is. Comparison is exact.
void AjouteFichierRecent(FichiersRecents& liste, const std::string& chemin);
