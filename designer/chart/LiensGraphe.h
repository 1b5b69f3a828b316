#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "Graphe.h"

namespace ravlin::ecran {
class cTouches;
}

// The key links of the document: one per key whose target is set, from the screen that owns
// the key to its target. The table is a snapshot taken at a press, drawn during the drag.
class LiensGraphe {
public:
    static constexpr int kCapacite = Graphe::kEcrans * 25;
    // Key indices (key-table order) in the order the links of one screen are visited: ESC,
    // Enter, the four arrows, the digits, F1 to F9.
    static const std::array<int, 25> kOrdreTouches;

    struct Lien {
        int32_t Source = -1;
        int32_t Cible = -1;
    };
    // Rows 1 to 2500; the first row whose source is -1 ends the table.
    std::array<Lien, kCapacite + 1> TableLiens{};

    using Touches = std::function<const ravlin::ecran::cTouches&(int ecran)>;

    // Calls lien(source, target) for every link of the document in visiting order. Targets
    // outside 1 to 100, which only a damaged file can hold, are skipped.
    static void ParcourirLiens(const Touches& touches, const std::function<void(int, int)>& lien);
    void ConstruireTableLiens(const Touches& touches);
    // Calls lien(source, target) for each row of the table.
    void ParcourirTable(const std::function<void(int, int)>& lien) const;

    // The poly-Bezier of one link: 4 points, 7 for a loop, 0 when either end names no screen.
    static int PointsLien(const Graphe& graphe, int de, int vers, std::array<PointGraphe, 7>& points);
};
