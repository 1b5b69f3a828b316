#include "Graphe.h"

#include <cmath>

namespace {
// Halves go to the even neighbour, as the chart always rounded.
int32_t arrondi(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}
}

void Graphe::FixePoint(PointGraphe& point, int32_t x, int32_t y)
{
    point.X = x;
    point.Y = y;
}

void Graphe::EtendueBoites(int modele)
{
    switch (modele) {
    case 1: case 2: case 3: EtendueBoite = {50, 50, 25, 20}; break;
    case 4: case 5: EtendueBoite = {50, 50, 49, 40}; break;
    case 6: EtendueBoite = {50, 50, 120, 100}; break;
    case 7: EtendueBoite = {72, 72, 120, 104}; break;
    case 8: EtendueBoite = {62, 62, 120, 100}; break;
    default: break;
    }
}

void Graphe::DispositionChargement(int lignesModele)
{
    const int facteurLigne = (lignesModele + 1) * 3;
    static constexpr int32_t kX[4] = {464, 581, 698, 815};
    for (int g = 25; g >= 1; --g)
        for (int c = 0; c < 4; ++c)
            FixePoint(Position(4 * g - 3 + c), kX[c], facteurLigne * 4 * g);
}

void Graphe::DispositionNouveau(int lignesModele, int colonnesModele)
{
    const int32_t w = arrondi(6.6 * (colonnesModele + 2));
    const int32_t h = 3 * (lignesModele + 1);
    for (int n = 1; n <= kEcrans; ++n) {
        const int c = (n - 1) % 4;
        const int g = (n + 3) / 4;
        FixePoint(Position(n), 464 + c * w, 4 * g * h);
    }
}

bool Graphe::ZoomGraphe(float facteur)
{
    const float gauche = facteur * static_cast<float>(EtendueBoite[0]);
    const float haut = facteur * static_cast<float>(EtendueBoite[2]);
    if (gauche < 5.0f || gauche > 500.0f || haut < 5.0f)
        return false;
    if (facteur == 0.5f && iNiveauZoom <= 3)
        return false;
    if (facteur == 2.0f && iNiveauZoom >= 6)
        return false;
    if (facteur == 1.2f)
        iNiveauZoom = 5;
    else if (facteur == 0.5f)
        iNiveauZoom = iNiveauZoom > 1 ? iNiveauZoom - 1 : 1;
    else if (facteur == 2.0f)
        iNiveauZoom = iNiveauZoom < 10 ? iNiveauZoom + 1 : 10;
    for (auto& e : EtendueBoite)
        e = arrondi(static_cast<double>(facteur * static_cast<float>(e)));
    for (int n = 1; n <= kEcrans; ++n) {
        auto& p = Position(n);
        p.X = arrondi(static_cast<double>(facteur * static_cast<float>(p.X)));
        p.Y = arrondi(static_cast<double>(facteur * static_cast<float>(p.Y)));
    }
    return true;
}

void Graphe::Deplace(int dx, int dy)
{
    for (int n = 1; n <= kEcrans; ++n) {
        Position(n).X += 10 * dx;
        Position(n).Y += 10 * dy;
    }
}
