#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct PointGraphe {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const PointGraphe&) const = default;
};

// One row of the last rubber band's result: the flag and where the box stood when selected.
struct SelectionEcran {
    int32_t Selection = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

// A scroll bar as the chart sees it: Min is the positive bound at the left or top end, Max the
// negative one at the other end; one unit of Value moves the chart 10 pixels.
struct BarreGraphe {
    int16_t Min = 0;
    int16_t Max = 0;
    int16_t Value = 0;
};

// The geometry of the screen-flow chart. Positions and extents are kept as drawn, already
// zoomed and scrolled: zoom and scrolling rewrite them instead of keeping a view transform.
class Graphe {
public:
    static constexpr int kEcrans = 100;
    static constexpr int kNiveauDefaut = 5;

    // Index 1 to 100; index 0 is unused.
    std::array<PointGraphe, kEcrans + 1> PositionsEcrans{};
    // Left, right, up, down.
    std::array<int32_t, 4> EtendueBoite{};
    std::array<SelectionEcran, kEcrans + 1> SelectionEcrans{};
    int16_t iNiveauZoom = 0;

    BarreGraphe HScroll1{200, -200, 0};
    BarreGraphe VScroll1{200, -800, 0};
    // The bar values that the scroll handling last applied.
    int32_t lAncienneValeurH = 0;
    int32_t lAncienneValeurV = 0;

    // Rubber band and pointer state of the mouse gestures that scrolling carries along.
    int32_t lSelectionGauche = 0;
    int32_t lSelectionHaut = 0;
    int32_t lSelectionDroite = 0;
    int32_t lSelectionBas = 0;
    float sngDernierX = 0;
    float sngDernierY = 0;
    bool bRectangleElastique = false;
    bool bSelection = false;

    static void FixePoint(PointGraphe& point, int32_t x, int32_t y);
    PointGraphe& Position(int ecran) { return PositionsEcrans.at(static_cast<size_t>(ecran)); }
    const PointGraphe& Position(int ecran) const { return PositionsEcrans.at(static_cast<size_t>(ecran)); }

    // Box extents for a model code; an unknown code leaves them as they are.
    void EtendueBoites(int modele);
    // Layout used when the main window loads: four columns 117 pixels apart.
    void DispositionChargement(int lignesModele);
    // Layout of a new document, sized from the display of the current model.
    void DispositionNouveau(int lignesModele, int colonnesModele);

    // The first screen whose reference point lies strictly inside the rectangle; 1 for none.
    int EcranSousRectangle(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) const;
    // Shifts the whole chart so that box n's reference point lands at the middle of a surface
    // of the given size; false (nothing moved) for a number outside 1 to 100.
    bool Centre(int n, int largeur, int hauteur);

    // Scroll handling: moves every box by 10 pixels per unit that the bar's value changed since
    // the handling last ran, and carries the rubber band and the pointer along.
    void DefilementH();
    void DefilementV();
    // A change of a bar's value, kept within its bounds, runs its handling at once.
    void ChangeValeurH(int valeur);
    void ChangeValeurV(int valeur);
    // Sets the bar bounds of a level (3 to 6; other levels keep theirs), bringing a value outside
    // them to the nearer bound.
    void BornesNiveau(int niveau);

    // One zoom step about the surface's origin, then centred on the anchor box (the first one on
    // a surface of the given size). Returns the anchor, or 0 when the step is refused (size or
    // level guard, or a coordinate that would leave 32 bits), in which case nothing changes.
    int ZoomGraphe(float facteur, int largeur, int hauteur);
    // Brings the level back to 5 step by step. A step that the extents refuse ends the steps and
    // the level is taken as 5 at the scale reached. Returns the last anchor, 0 when nothing moved.
    int ZoomParDefaut(int largeur, int hauteur);
    // The level that extents of the given model stand at (3 to 6), read from the left extent:
    // used to take a chart from a file at its saved scale.
    int NiveauSelonEtendue(int modele) const;
    // Sets the level with the bounds of that level, without scaling or moving anything.
    void FixeNiveau(int niveau);
};
