#pragma once
#include <cstdint>
#include <span>

#include "Graphe.h"

enum class Routine : uint8_t;

// One axis of a chart factor: v × a / b × q, the product v × a taken in 32 bits first, the rest
// in double precision. The defaults leave the coordinate as it is.
struct FacteurAxe {
    int32_t a = 1;
    int32_t b = 1;
    double q = 1.0;
};

// The chart factors of a routine for one new model code (0: any code without a row of its own).
struct LigneFacteurs {
    Routine routine;
    int16_t modele;
    FacteurAxe x;
    FacteurAxe y;
};

// The chart step of a model conversion: each box moved by the factors of its routine.
class EchelleGraphe {
public:
    static std::span<const LigneFacteurs> Lignes();
    // The row a routine takes for the new model; nullptr when positions stay as they are.
    static const LigneFacteurs* LignePour(Routine r, int iModele);
    // The new coordinate, rounded halves to even. text::OverflowError when the product or the
    // result leaves 32 bits.
    static int32_t Applique(const FacteurAxe& f, int32_t v);
    // The new point (Y computed first, then X); nothing is stored.
    static PointGraphe Applique(const LigneFacteurs* ligne, PointGraphe p);
};
