#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "TexteLangue.h"

namespace ravlin::ecran {
class cEcran;
}
using ravlin::ecran::cEcran;

// The designer's program-wide state: the 100-screen document, the current model, the save
// format, the flags and the language table. One object for the whole run, handed to every
// window by reference.
class EtatGenerateur {
public:
    static constexpr int kEcrans = 100;
    static constexpr int kLignesAffichees = 20;

    EtatGenerateur();
    ~EtatGenerateur();
    EtatGenerateur(const EtatGenerateur&) = delete;
    EtatGenerateur& operator=(const EtatGenerateur&) = delete;

    // Screen i (1 to 100), created with the library's initial values on first use.
    cEcran& Ecran(int i);
    bool EcranExiste(int i) const;
    // Releases screen i; its next use creates a fresh one.
    void LibereEcran(int i);
    // The raw document array, index 0 unused, for the screen file reader.
    std::array<std::shared_ptr<cEcran>, kEcrans + 1>& Ecrans() { return ecrans_; }

    TexteLangue Texte;
    std::string sLangue;

    // The current model and the one the model commands take as the previous model.
    int16_t iModele = 3;
    int16_t iModelePrecedent = 3;
    int16_t iNbLignesModele = 4;
    int16_t iNbColonnesModele = 16;
    // Sets both copies of the model code and the display size of that model.
    void FixeModele(int code);

    int16_t iFormatSauvegarde = 1;
    int16_t iFormatChoisi = 0;
    int16_t iModifie = 0;
    int16_t iFermeture = 0;

    // Composed text of each display line 1 to 20 (first index) of each screen 1 to 100,
    // cached for the chart's boxes; index 0 unused on both sides.
    std::array<std::array<std::string, kEcrans + 1>, kLignesAffichees + 1> LignesAffichees{};
    // Line l (1 to 20) of screen e (1 to 100), checked.
    std::string& LigneAffichee(int ligne, int ecran);

    uint32_t CouleurFondGraphe = 0xF0E6E6;  // RGB(230, 230, 240) as 0x00BBGGRR
    bool bWin9x = false;

    // Set while a screen file is being written: document commands and the autosave wait.
    bool bEcritureEnCours = false;

    // Folder of the program's own files (language files, pictures).
    std::filesystem::path DossierProgramme;

private:
    std::array<std::shared_ptr<cEcran>, kEcrans + 1> ecrans_{};
};
