#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Graphe.h"

// The font fitted to the box width and where the title and the display lines stand relative to
// a box's reference point. Text is measured by the surface that draws it.
class PoliceBoite {
public:
    struct Taille {
        int32_t largeur = 0;
        int32_t hauteur = 0;
    };
    // Width and height of a text at a font size in points.
    using Mesure = std::function<Taille(int points, const std::string& texte)>;

    int iTaillePolice = 1;
    int32_t lHauteurLigneBoite = 0;
    int32_t lDecalageTitre = 0;
    // Offsets of display lines 1 to 20; index 0 unused.
    std::array<int32_t, 21> lDecalageLigne{};

    void AjusterPolice(const Graphe& graphe, int modele, int colonnes, const Mesure& mesure);
    // The top of display line k (1 to 20) of a box whose reference point is at y; none when the
    // model draws no such line.
    std::optional<int64_t> HautLigne(int modele, int k, int64_t y) const;
    static int NombreLignes(int modele);
};
