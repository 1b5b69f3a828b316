#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct PointGraphe {
    int32_t X = 0;
    int32_t Y = 0;
};

// The geometry of the screen-flow chart: one box point per screen and the box extents shared
// by every box. Drawing and gestures belong to the chart window.
class Graphe {
public:
    static constexpr int kEcrans = 100;

    // Index 1 to 100; index 0 is unused.
    std::array<PointGraphe, kEcrans + 1> PositionsEcrans{};
    // Left, right, up, down.
    std::array<int32_t, 4> EtendueBoite{};
    int iNiveauZoom = 5;

    static void FixePoint(PointGraphe& point, int32_t x, int32_t y);
    PointGraphe& Position(int ecran) { return PositionsEcrans.at(static_cast<size_t>(ecran)); }
    const PointGraphe& Position(int ecran) const { return PositionsEcrans.at(static_cast<size_t>(ecran)); }

    // Box extents for a model code; an unknown code leaves them as they are.
    void EtendueBoites(int modele);
    // Layout used when the main window loads: four columns 117 pixels apart.
    void DispositionChargement(int lignesModele);
    // Layout of a new document, sized from the display of the current model.
    void DispositionNouveau(int lignesModele, int colonnesModele);
    // Scales extents and box points; returns false when the factor is refused at this level.
    bool ZoomGraphe(float facteur);
    // Moves every box by the scroll bars' change: dx, dy in scroll units of 10 pixels.
    void Deplace(int dx, int dy);
};
