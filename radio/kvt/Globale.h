#pragma once
// The .kvt network file: writer, loader and the key reader they and Setup.ini use.
#include <cstdint>
#include <string>

#include "radio/kvt/ControleKvt.h"

namespace ravlin::kvt {

// Values the file carries that belong to the program rather than to the control.
struct EtatProgrammeKvt {
    bool send2PC = true;
    std::int16_t timeNotify = 1;
    std::int16_t timeGoingOn = 10;
    std::int16_t premierTerminal = 0;
    std::int16_t dernierTerminal = 0;
};

// Where a caller keeps the terminal range as the loader reads it; each value is set right after
// it is read, so it stays set when a later step fails.
struct PlageTerminaux {
    std::int16_t premier = 0;
    std::int16_t dernier = 0;
};

inline constexpr const char* kSignatureKvt = "ZEL ZAZUZO KORVANET CONFIGURATION FILE";
inline constexpr int kSectionsSatellite = 16;
inline constexpr std::int16_t kSatelliteLibre = 9999;

// Not empty and every character a decimal digit.
bool EstNumerique(const std::string& s);

// The file's exact bytes for this control and program state. False, with the reason in *erreur,
// when the file could not hold the state: a value that cannot stand on one line of a profile
// file, more base stations than sections, or a base station whose ID marks a free section.
bool TexteConfiguration(const ControleKvt& control, const EtatProgrammeKvt& etat,
                        std::string& texte, std::string* erreur = nullptr);

// Writes sFichier whole. An existing file is first kept as "<folder>/<stem>.bak" (the stem
// drops the last extension); the new content goes to a temporary file renamed over sFichier.
// False, the previous file left in place and the reason in *erreur, when any step fails.
bool EcritConfiguration(const std::string& sFichier, const ControleKvt& control,
                        const EtatProgrammeKvt& etat, std::string* erreur = nullptr);
// The backup name EcritConfiguration uses.
std::string NomSauvegardeKvt(const std::string& sFichier);

// Applies the file to the control; true when every value was found and applied. On failure the
// control's two collections are emptied and the settings applied so far stay; a file that cannot
// be read at all (missing, not a regular file, too large) gives its reason in *erreur.
bool LitConfiguration(const std::string& sFichier, ControleKvt& control,
                      PlageTerminaux* plage = nullptr, std::string* erreur = nullptr);

// The value of sCle in the first section sSection of sFichier: names compared without regard
// to case and untrimmed, the first matching key wins, lines end at CR LF or LF.
bool LitCleIni(const std::string& sSection, const std::string& sCle, std::string& sValeur,
               const std::string& sFichier);

}  // namespace ravlin::kvt
