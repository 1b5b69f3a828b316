/*
 * Holds the chart factors of each conversion routine and applies them to box positions. LignePour
 * picks a routine's row for the new model code, falling back to the row coded 0. ConversionModele
 * then passes that row and each box position to the point Applique, which rescales Y and then X
 * through the per-axis Applique.
 */
#include "EchelleGraphe.h"


#include "TableConversions.h"
#include "platform/text/BasicNumbers.h"

namespace {
using R = Routine;

// X factor, then Y factor.
constexpr FacteurAxe q(double facteur) { return {1, 1, facteur}; }
constexpr FacteurAxe ab(int32_t a, int32_t b, double facteur = 1.0) { return {a, b, facteur}; }
constexpr FacteurAxe pareil{};

// A routine may have rows for specific codes as well as a 0 row. Convertir20x24Vers20Lignes has
// rows only for 6 and 8, so any other code gets nullptr and keeps its positions.
const LigneFacteurs kLignes[] = {
    {R::Convertir4x16Vers8x16, 0, q(0.85), ab(135, 90)},
    {R::Convertir4x16Vers20Lignes, 6, q(0.85), ab(318, 90)},
    {R::Convertir4x16Vers20Lignes, 0, q(1.23), ab(315, 90)},
    {R::Convertir4x16Vers20x20, 0, q(1.03), ab(315, 90)},
    {R::Convertir8x16Vers4x16, 0, q(0.8), ab(80, 120, 0.7)},
    {R::Convertir8x16Vers20Lignes, 6, q(0.84), ab(170, 90)},
    {R::Convertir8x16Vers20Lignes, 0, q(1.2), ab(176, 90)},
    {R::Convertir8x16Vers20x20, 0, pareil, ab(176, 90)},
    {R::Convertir20x16Vers20x20, 0, pareil, ab(75, 90)},
    {R::Convertir20x16Vers20x24, 0, q(1.13), q(0.87)},
    {R::Convertir20x20Vers20x24, 0, q(0.99), q(0.83)},
    {R::Convertir20x16Vers4x16, 0, q(0.79), ab(38, 120, 0.7)},
    {R::Convertir20x16Vers8x16, 0, q(0.8), ab(65, 120, 0.7)},
    {R::Convertir20x24Vers4x16, 0, q(0.59), ab(35, 120, 0.7)},
    {R::Convertir20x20Vers4x16, 0, q(0.691), q(0.199)},
    {R::Convertir20x24Vers8x16, 0, q(0.59), ab(60, 120, 0.7)},
    {R::Convertir20x20Vers8x16, 0, q(0.685), q(0.355)},
    {R::Convertir20x24Vers20Lignes, 6, q(0.59), q(0.82)},
    {R::Convertir20x24Vers20Lignes, 8, q(0.7), q(0.83)},
    {R::Convertir20x20Vers20x16, 0, q(0.685), q(0.83)},
};
}

std::span<const LigneFacteurs> EchelleGraphe::Lignes()
{
    return kLignes;
}

const LigneFacteurs* EchelleGraphe::LignePour(Routine r, int iModele)
{
    const LigneFacteurs* parDefaut = nullptr;
    for (const auto& l : kLignes) {
        if (l.routine != r)
            continue;
        // An exact code returns at once, while a 0 row is only remembered, so where the 0 row sits
        // in the table does not matter.
        if (l.modele == iModele)
            return &l;
        if (l.modele == 0)
            parDefaut = &l;
    }
    return parDefaut;
}

int32_t EchelleGraphe::Applique(const FacteurAxe& f, int32_t v)
{
    using namespace ravlin::text;
    // Widened to 64 bits so the product cannot wrap before toInt32 checks it: Y 6753094 × 318 is
    // past 2^31 and throws.
    const int32_t produit = toInt32(int64_t{v} * f.a);
    // Divides by b before multiplying by q. Y 1 × 135 / 90 = 1.5 rounds to 2, and Y 3 gives 4.5,
    // which rounds to 4.
    return clng(static_cast<double>(produit) / static_cast<double>(f.b) * f.q);
}

PointGraphe EchelleGraphe::Applique(const LigneFacteurs* ligne, PointGraphe p)
{
    if (!ligne)
        return p;
    PointGraphe n;
    n.Y = Applique(ligne->y, p.Y);
    n.X = Applique(ligne->x, p.X);
    return n;
}
