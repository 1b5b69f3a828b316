// The chart's arithmetic on box positions, extents and key targets as a screen file may hold
// them, driven by a script of zooms, scrolls, centrings and pointer gestures.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GesteGraphe.h"
#include "Graphe.h"
#include "LiensGraphe.h"
#include "PoliceBoite.h"
#include "ecran/cTouches.h"

namespace {
// Reads fixed-size values from the fuzz input in order. When too few bytes remain, it returns a
// zero value and jumps to the end, so fini() ends the script loop.
struct Lecteur {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    template <typename T>
    T lit()
    {
        // Value-initialised so that a short read yields zero instead of leftover memory.
        T v{};
        if (pos + sizeof v <= size) {
            std::memcpy(&v, data + pos, sizeof v);
            pos += sizeof v;
        } else {
            pos = size;
        }
        return v;
    }
    bool fini() const { return pos >= size; }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Lecteur l{data, size};
    Graphe g;
    // All box extents and screen positions come straight from the input without range checks, as a
    // screen file could hold them.
    for (auto& e : g.EtendueBoite)
        e = l.lit<int32_t>();
    for (int i = 1; i <= Graphe::kEcrans; ++i)
        Graphe::FixePoint(g.Position(i), l.lit<int32_t>(), l.lit<int32_t>());
    // The zoom level is kept within 0..11.
    g.iNiveauZoom = static_cast<int16_t>(l.lit<uint8_t>() % 12);
    // Static so that the capture-less lambda below can reach it. Index 0 is never targeted, since
    // screens are chosen as 1 + n. All 25 targets are reset because the static array keeps state
    // between runs.
    static ravlin::ecran::cTouches touches[Graphe::kEcrans + 1];
    for (auto& t : touches)
        for (int k = 0; k < 25; ++k)
            t.setTarget(k, 0);
    for (int n = l.lit<uint8_t>(); n > 0; --n)
        touches[1 + l.lit<uint8_t>() % Graphe::kEcrans].setTarget(l.lit<uint8_t>() % 25, l.lit<int16_t>());
    LiensGraphe liens;
    GesteGraphe geste(g);
    // Window sizes are kept below 3000 in each direction.
    const int largeur = l.lit<uint16_t>() % 3000, hauteur = l.lit<uint16_t>() % 3000;
    while (!l.fini()) {
        const float x = static_cast<float>(l.lit<int16_t>()), y = static_cast<float>(l.lit<int16_t>());
        switch (l.lit<uint8_t>() % 11) {
        case 0: g.ZoomGraphe(0.5f, largeur, hauteur); break;
        case 1: g.ZoomGraphe(2.0f, largeur, hauteur); break;
        case 2: g.ZoomGraphe(1.2f, largeur, hauteur); break;
        case 3:
            g.ZoomParDefaut(largeur, hauteur);
            // ZoomParDefaut must land on kNiveauDefaut, and __builtin_trap turns any other level
            // into a crash the fuzzer reports.
            if (g.iNiveauZoom != Graphe::kNiveauDefaut)
                __builtin_trap();
            break;
        case 4: g.Centre(l.lit<uint8_t>() % 102, largeur, hauteur); break;
        case 5: g.ChangeValeurH(l.lit<int16_t>()); g.ChangeValeurV(l.lit<int16_t>()); break;
        case 6: geste.Appui(1 << (l.lit<uint8_t>() % 3), l.lit<uint8_t>() % 8, x, y); break;
        case 7: geste.Deplacement(x, y, largeur, hauteur); break;
        case 8: geste.Relachement(x, y); break;
        case 10: {
            // Text placement from extents as a file holds them, with a measure of fixed pitch.
            PoliceBoite police;
            const int modele = 1 + l.lit<uint8_t>() % 8;
            // The measure gives each character a width of points and a height of points + 2, which
            // makes the pitch fixed.
            police.AjusterPolice(g, modele, 24, [](int points, const std::string& t) {
                return PoliceBoite::Taille{static_cast<int32_t>(t.size()) * points, points + 2};
            });
            for (int k = 1; k <= 20; ++k)
                police.HautLigne(modele, k, g.Position(1 + k % Graphe::kEcrans).Y);
            break;
        }
        case 9: {
            liens.ConstruireTableLiens([](int i) -> const ravlin::ecran::cTouches& { return touches[i]; });
            std::array<PointGraphe, 7> p{};
            // Every link built from the key targets must join screens 1..100 and give at least one
            // point; otherwise the run traps.
            liens.ParcourirTable([&](int de, int vers) {
                if (de < 1 || de > 100 || vers < 1 || vers > 100 || LiensGraphe::PointsLien(g, de, vers, p) == 0)
                    __builtin_trap();
            });
            break;
        }
        }
    }
    return 0;
}
