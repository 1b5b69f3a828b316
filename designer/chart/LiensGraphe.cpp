/*
 * Gathers the document's key links from each screen's key table and computes the curve drawn for
 * one link. ParcourirLiens visits screens 1 to kEcrans and, in each, the keys in kOrdreTouches
 * order. ConstruireTableLiens stores that sequence in TableLiens from row 1, and ParcourirTable
 * replays it.
 */
#include "LiensGraphe.h"

#include <algorithm>
#include <cstdlib>

#include "ecran/cTouches.h"

const std::array<int, 25> LiensGraphe::kOrdreTouches = {23, 24, 19, 20, 21, 22, 0,  1,  2,  3,  4,  5, 6,
                                                        7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18};

namespace {
bool ecranValide(int n)
{
    return n >= 1 && n <= Graphe::kEcrans;
}
}

void LiensGraphe::ParcourirLiens(const Touches& touches, const std::function<void(int, int)>& lien)
{
    for (int i = 1; i <= Graphe::kEcrans; ++i) {
        const ravlin::ecran::cTouches& t = touches(i);
        for (int k : kOrdreTouches) {
            const int cible = t.target(k);
            // An unset target of 0, a negative one or one above kEcrans gives no link.
            if (ecranValide(cible))
                lien(i, cible);
        }
    }
}

void LiensGraphe::ConstruireTableLiens(const Touches& touches)
{
    // The reset leaves a -1 row after the last link, which stops ParcourirTable; when all 2500
    // rows are used, kCapacite stops it.
    TableLiens.fill(Lien{});
    size_t n = 0;
    // The pre-increment puts the first link in row 1 and leaves row 0 empty; one link per key
    // means at most kCapacite rows.
    ParcourirLiens(touches, [&](int source, int cible) { TableLiens[++n] = Lien{source, cible}; });
}

void LiensGraphe::ParcourirTable(const std::function<void(int, int)>& lien) const
{
    for (size_t n = 1; n <= kCapacite && TableLiens[n].Source != -1; ++n)
        lien(TableLiens[n].Source, TableLiens[n].Cible);
}

int LiensGraphe::PointsLien(const Graphe& graphe, int de, int vers, std::array<PointGraphe, 7>& points)
{
    if (!ecranValide(de) || !ecranValide(vers))
        return 0;
    const PointGraphe f = graphe.Position(de);
    const PointGraphe t = graphe.Position(vers);
    // Wide enough that no sum of stored coordinates overflows.
    auto p = [](int64_t x, int64_t y) {
        return PointGraphe{static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                           static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
    };
    if (de != vers) {
        // The control points lie below the source and above the target by the vertical gap:
        // (100,200) to (300,160) gives a = 40 and points (100,240) and (300,120).
        const int64_t a = std::llabs(static_cast<int64_t>(t.Y) - f.Y);
        points[0] = f;
        points[1] = p(f.X, f.Y + a);
        points[2] = p(t.X, t.Y - a);
        points[3] = t;
        return 4;
    }
    // A loop runs below the box by its depth plus 10, across by the left extent, above it by the
    // top extent plus 5, and back to the start.
    const int64_t l = graphe.EtendueBoite[0], u = graphe.EtendueBoite[2], d = graphe.EtendueBoite[3];
    points[0] = f;
    points[1] = p(f.X, f.Y + d + 10);
    points[2] = p(f.X + l, f.Y + d + 10);
    points[3] = p(f.X + l, f.Y);
    points[4] = p(f.X + l, f.Y - (u + 5));
    points[5] = p(f.X, f.Y - (u + 5));
    points[6] = f;
    return 7;
}
