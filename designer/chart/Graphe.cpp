/*
 * Keeps and rewrites the chart geometry: box reference points, box extents, the two bars' bounds
 * and values, and the rubber band that rides along. Positions are stored as drawn, so layout,
 * centring, scrolling and zoom move every box directly. Scroll steps go through ChangeValeurH/V,
 * which clamp the value and let DefilementH/V shift by ten pixels per unit since the value last
 * applied. Zoom works on a copy committed only when every scaled coordinate fits 32 bits, and the
 * level (3 to 6) picks the bar bounds from kBornes.
 */
#include "Graphe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Halves go to the even neighbour, as the chart always rounded.
double arrondi(double v)
{
    return std::nearbyint(v);
}

// True when v can be cast to int32_t without leaving the range.
bool tient32(double v)
{
    return v >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
           v <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

// Positions come from files: a shift past the 32-bit range stops at its end.
int32_t sature(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Bar bounds for one zoom level in BarreGraphe's sense: positive Min, negative Max.
struct BornesNiveauGraphe {
    int16_t hMin, hMax, vMin, vMax;
};

// Indexed by level minus 3; each level doubles the bounds of the one before.
constexpr BornesNiveauGraphe kBornes[4] = {
    {50, -50, 50, -200}, {100, -100, 100, -400}, {200, -200, 200, -800}, {400, -400, 400, -1600}};

// Max is the lower bound, so it is the clamp's low end: with Min 200 and Max -200, 350 becomes 200
// and -999 becomes -200.
int16_t dansBornes(const BarreGraphe& b, int valeur)
{
    return static_cast<int16_t>(std::clamp<int>(valeur, b.Max, b.Min));
}
}

void Graphe::FixePoint(PointGraphe& point, int32_t x, int32_t y)
{
    point.X = x;
    point.Y = y;
}

// Sets left, right, up, down for models 1 to 8.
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

// Box 4g-3+c sits in row g, column c: boxes 1 to 4 on row 1, 5 to 8 on row 2. With 24 model lines
// the row factor is 75, so row g lies at y 300g.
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
    // Column step from the model width: 80 columns give round(6.6 * 82) = round(541.2) = 541.
    const auto w = static_cast<int32_t>(arrondi(6.6 * (colonnesModele + 2)));
    const int32_t h = 3 * (lignesModele + 1);
    for (int n = 1; n <= kEcrans; ++n) {
        // Box n goes to column (n-1)%4 and row (n+3)/4: box 5 starts row 2 at column 0, x 464.
        const int c = (n - 1) % 4;
        const int g = (n + 3) / 4;
        FixePoint(Position(n), 464 + c * w, 4 * g * h);
    }
}

// Strict on every edge, unlike the half-open hit tests of the gestures.
int Graphe::EcranSousRectangle(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) const
{
    for (int i = 1; i <= kEcrans; ++i) {
        const PointGraphe& p = Position(i);
        if (gauche < p.X && p.X < droite && haut < p.Y && p.Y < bas)
            return i;
    }
    return 1;
}

bool Graphe::Centre(int n, int largeur, int hauteur)
{
    if (n < 1 || n > kEcrans)
        return false;
    const PointGraphe p = Position(n);
    // Offsets run from the box to the half size: an 800-wide surface and X 1000 give dx -600,
    // applied to every box with saturation.
    const auto dx = static_cast<int64_t>(arrondi(largeur / 2.0 - p.X));
    const auto dy = static_cast<int64_t>(arrondi(hauteur / 2.0 - p.Y));
    for (int i = 1; i <= kEcrans; ++i) {
        PointGraphe& q = Position(i);
        FixePoint(q, sature(q.X + dx), sature(q.Y + dy));
    }
    return true;
}

void Graphe::DefilementH()
{
    // The 64-bit difference keeps (value minus last applied) times 10 from overflowing before
    // saturation.
    const int64_t d = (static_cast<int64_t>(HScroll1.Value) - lAncienneValeurH) * 10;
    for (int i = 1; i <= kEcrans; ++i) {
        PointGraphe& p = Position(i);
        FixePoint(p, sature(p.X + d), p.Y);
    }
    lSelectionGauche = sature(lSelectionGauche + d);
    lSelectionDroite = sature(lSelectionDroite + d);
    // The last pointer position moves with the boxes, so the next group move's delta undoes the
    // scroll for the selected boxes.
    sngDernierX += static_cast<float>(d);
    lAncienneValeurH = HScroll1.Value;
}

void Graphe::DefilementV()
{
    const int64_t d = (static_cast<int64_t>(VScroll1.Value) - lAncienneValeurV) * 10;
    for (int i = 1; i <= kEcrans; ++i) {
        PointGraphe& p = Position(i);
        FixePoint(p, p.X, sature(p.Y + d));
    }
    lSelectionHaut = sature(lSelectionHaut + d);
    lSelectionBas = sature(lSelectionBas + d);
    sngDernierY += static_cast<float>(d);
    lAncienneValeurV = VScroll1.Value;
}

void Graphe::ChangeValeurH(int valeur)
{
    const int16_t v = dansBornes(HScroll1, valeur);
    // Unchanged after clamping means no shift, so the handling runs only on a real change.
    if (v == HScroll1.Value)
        return;
    HScroll1.Value = v;
    DefilementH();
}

void Graphe::ChangeValeurV(int valeur)
{
    const int16_t v = dansBornes(VScroll1, valeur);
    if (v == VScroll1.Value)
        return;
    VScroll1.Value = v;
    DefilementV();
}

void Graphe::BornesNiveau(int niveau)
{
    if (niveau < 3 || niveau > 6)
        return;
    // Each value is brought within the new bounds at once, which scrolls the chart by the
    // difference.
    const BornesNiveauGraphe& b = kBornes[niveau - 3];
    VScroll1.Max = b.vMax;
    VScroll1.Min = b.vMin;
    ChangeValeurV(VScroll1.Value);
    HScroll1.Max = b.hMax;
    HScroll1.Min = b.hMin;
    ChangeValeurH(HScroll1.Value);
}

int Graphe::ZoomGraphe(float facteur, int largeur, int hauteur)
{
    // The anchor is chosen from positions before any scaling.
    const int ancre = EcranSousRectangle(0, 0, largeur, hauteur);
    const double f = facteur;
    const double gauche = EtendueBoite[0] * f;
    const double haut = EtendueBoite[2] * f;
    // Refuses a step taking the left extent below 5 or above 500 pixels or the top below 5: left
    // 50 at f 0.5 gives 25 and passes.
    if (gauche < 5 || haut < 5 || gauche > 500)
        return 0;
    if ((facteur == 0.5f && iNiveauZoom <= 3) || (facteur == 2.0f && iNiveauZoom >= 6))
        return 0;

    // Worked on a copy so that a position leaving 32 bits refuses the whole step.
    Graphe g = *this;
    const int ancien = g.iNiveauZoom;
    // Factors are compared exactly, so only the literals 1.2, 0.5 and 2 change the level; any
    // other factor scales without changing it.
    if (facteur == 1.2f)
        g.iNiveauZoom = kNiveauDefaut;
    else if (facteur == 0.5f)
        --g.iNiveauZoom;
    else if (facteur == 2.0f)
        ++g.iNiveauZoom;
    g.BornesNiveau(g.iNiveauZoom);
    // Only a one-level change halves or doubles the bar values, which scrolls the copy before its
    // positions are scaled.
    if (g.iNiveauZoom == ancien - 1 || g.iNiveauZoom == ancien + 1) {
        const double m = g.iNiveauZoom < ancien ? 0.5 : 2.0;
        g.ChangeValeurV(static_cast<int>(arrondi(g.VScroll1.Value * m)));
        g.ChangeValeurH(static_cast<int>(arrondi(g.HScroll1.Value * m)));
    }
    for (auto& e : g.EtendueBoite) {
        const double v = arrondi(e * f);
        if (!tient32(v))
            return 0;
        e = static_cast<int32_t>(v);
    }
    g.bRectangleElastique = false;
    g.bSelection = false;
    for (int i = 1; i <= kEcrans; ++i) {
        PointGraphe& p = g.Position(i);
        const double x = arrondi(p.X * f);
        const double y = arrondi(p.Y * f);
        if (!tient32(x) || !tient32(y))
            return 0;
        FixePoint(p, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    // Centring saturates rather than refuses, so it runs last, just before the copy is committed.
    g.Centre(ancre, largeur, hauteur);
    *this = g;
    return ancre;
}

int Graphe::ZoomParDefaut(int largeur, int hauteur)
{
    int ancre = 0;
    // Each accepted step moves the level one step nearer 5, so this ends within a few steps.
    while (iNiveauZoom != kNiveauDefaut) {
        // Doubling or halving moves the level by one per accepted step.
        const int n = ZoomGraphe(iNiveauZoom < kNiveauDefaut ? 2.0f : 0.5f, largeur, hauteur);
        if (n == 0) {
            // On a refused step the scale stays as reached; only the level, bar bounds and applied
            // values are reset.
            FixeNiveau(kNiveauDefaut);
            break;
        }
        ancre = n;
    }
    return ancre;
}

int Graphe::NiveauSelonEtendue(int modele) const
{
    // A default chart yields the model's unzoomed extents; an unknown model leaves them at 0,
    // which gives level 5.
    Graphe base;
    base.EtendueBoites(modele);
    if (base.EtendueBoite[0] <= 0 || EtendueBoite[0] <= 0)
        return kNiveauDefaut;
    // Level 5 stands at 1.2 times the model extents: with base 50, a left extent of 60 gives
    // log2(1) = 0, level 5, and 120 gives log2(2) = 1, level 6.
    const double pas = std::log2(EtendueBoite[0] / (1.2 * base.EtendueBoite[0]));
    return std::clamp(kNiveauDefaut + static_cast<int>(std::lround(pas)), 3, 6);
}

void Graphe::FixeNiveau(int niveau)
{
    // The level is stored even outside 3 to 6, where the bars keep their bounds.
    iNiveauZoom = static_cast<int16_t>(niveau);
    if (niveau < 3 || niveau > 6)
        return;
    // The chart stays where it stands: a value brought within the new bounds is taken as the
    // one already applied, so that no box moves.
    const BornesNiveauGraphe& b = kBornes[niveau - 3];
    VScroll1 = BarreGraphe{b.vMin, b.vMax, VScroll1.Value};
    VScroll1.Value = dansBornes(VScroll1, VScroll1.Value);
    lAncienneValeurV = VScroll1.Value;
    HScroll1 = BarreGraphe{b.hMin, b.hMax, HScroll1.Value};
    HScroll1.Value = dansBornes(HScroll1, HScroll1.Value);
    lAncienneValeurH = HScroll1.Value;
}
