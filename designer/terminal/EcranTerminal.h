#pragma once
#include <array>
#include <cstdint>

#include "LigneAffichage.h"

class EtatGenerateur;

// What the simulated terminal shows, without its window: the 20 display lines and the frames
// of the 25 keys of the key table, with the transfers between them and a screen of the
// document. Line k shows row k - 1; the current model says how many lines and columns count.
class EcranTerminal {
public:
    static constexpr int kLignes = 20;

    // Index 1 to 20; index 0 is unused.
    std::array<LigneAffichage, kLignes + 1> RTF{};
    // Frames of keys 0 to 24: shown while the key is usable on the screen shown.
    std::array<bool, 25> Cadres{};

    // Draws screen n: black display texts, the red input zone (kept inside the display), blue
    // fields over them, the line marks and the key frames. Lines beyond the model's are left.
    void Affiche(EtatGenerateur& etat, int n);
    // Writes the display into screen n: black runs to display texts, first blue runs to
    // fields, red runs to the input zone, marks to text types; the screen takes the model.
    void Lit(EtatGenerateur& etat, int n);
    // Paints the selection of line `ligne` with the pen (fill characters for blue and red).
    void AppliquerCouleur(const EtatGenerateur& etat, int ligne, uint32_t stylo);
};
