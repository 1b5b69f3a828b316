#pragma once
// What each model change does, written from the conversions' tables: the routine each pair of
// model codes calls, and what it leaves of the rich screen (Documents.h).
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Documents.h"

namespace attendu {
inline const char* const kAucune = "none";

// The routine of each change, by new display class (rows) and previous class (columns), in the
// order 4x16, 8x16, 20x16, 20x24, 20x20.
inline const char* const kParClasse[5][5] = {
    {kAucune, "Convertir8x16Vers4x16", "Convertir20x16Vers4x16", "Convertir20x24Vers4x16",
     "Convertir20x20Vers4x16"},
    {"Convertir4x16Vers8x16", kAucune, "Convertir20x16Vers8x16", "Convertir20x24Vers8x16",
     "Convertir20x20Vers8x16"},
    {"Convertir4x16Vers20Lignes", "Convertir8x16Vers20Lignes", kAucune, "Convertir20x24Vers20Lignes",
     "Convertir20x20Vers20x16"},
    {"Convertir4x16Vers20Lignes", "Convertir8x16Vers20Lignes", "Convertir20x16Vers20x24", kAucune,
     "Convertir20x20Vers20x24"},
    {"Convertir4x16Vers20x20", "Convertir8x16Vers20x20", "Convertir20x16Vers20x20",
     "Convertir20x24Vers20Lignes", kAucune},
};

inline int classe(int code)
{
    static const int k[9] = {-1, 0, 0, 0, 1, 1, 2, 3, 4};
    return k[code];
}

// What the conversions' line tables do to line or field k.
enum class Regle { Garde, Efface, Coupe, Type0, Type0Coupe };

struct Attendu {
    // Lines 1 to 20 and fields 1 to 20: rule by range [premier, dernier].
    std::vector<std::tuple<int, int, Regle>> lignes;
    std::vector<std::tuple<int, int, Regle>> champs;
    // Of the rich input zone (row 2, column 4, limits 3 and 30); maxi -1: the rest of its line.
    int laser, mini, maxi, typeSaisie;
    bool f5f9Off;
};

inline const Attendu kInchange{{}, {}, 3, 3, 30, 2, false};

// What each conversion routine does: the lines and fields it clears, cuts or retypes, and the
// limits it leaves to the rich screen's input zone.
inline const std::map<std::string, Attendu>& attendus()
{
    using enum Regle;
    static const std::map<std::string, Attendu> m = [] {
        std::map<std::string, Attendu> a;
        const Attendu de4x16{{{5, 20, Efface}}, {{5, 20, Efface}}, 2, 3, 30, 2, false};
        a["Convertir4x16Vers8x16"] = a["Convertir4x16Vers20Lignes"] = a["Convertir4x16Vers20x20"] = de4x16;
        // 16 x (4 - 2) - 4 = 28 characters from the zone's start to the end of the display.
        a["Convertir8x16Vers4x16"] = {{{1, 4, Type0}, {5, 20, Efface}}, {{5, 8, Efface}}, 3, 3, 28, 0, true};
        const Attendu de8x16{{{9, 20, Efface}}, {{9, 20, Efface}}, 3, 3, 30, 2, false};
        a["Convertir8x16Vers20Lignes"] = a["Convertir8x16Vers20x20"] = de8x16;
        a["Convertir20x16Vers20x20"] = a["Convertir20x16Vers20x24"] = a["Convertir20x20Vers20x24"] = kInchange;
        a["Convertir20x16Vers4x16"] = {{{1, 4, Type0}, {5, 20, Efface}}, {{5, 20, Efface}}, 3, 3, 28, 0, true};
        a["Convertir20x16Vers8x16"] = {{{9, 20, Efface}}, {{9, 20, Efface}}, 3, 3, 30, 2, false};
        a["Convertir20x24Vers4x16"] = a["Convertir20x20Vers4x16"] =
            Attendu{{{1, 4, Type0Coupe}, {5, 20, Efface}}, {{1, 4, Coupe}, {5, 20, Efface}}, 3, 3, 12, 0, true};
        a["Convertir20x24Vers8x16"] = a["Convertir20x20Vers8x16"] =
            Attendu{{{1, 8, Coupe}, {9, 20, Efface}}, {{1, 8, Coupe}, {9, 20, Efface}}, 3, 3, 12, 2, false};
        a["Convertir20x24Vers20Lignes"] = a["Convertir20x20Vers20x16"] =
            Attendu{{{1, 20, Coupe}}, {{1, 20, Coupe}}, 3, 3, -1, 2, false};
        return a;
    }();
    return m;
}

inline Regle regle(const std::vector<std::tuple<int, int, Regle>>& t, int k)
{
    for (const auto& [premier, dernier, r] : t)
        if (k >= premier && k <= dernier)
            return r;
    return Regle::Garde;
}

// The rich screen as a conversion leaves it for a display W columns wide.
inline void appliqueAttendu(cEcran& e, const Attendu& a, int W)
{
    for (int k = 1; k <= 20; ++k) {
        auto& l = *e.MonAffichage(k);
        const Regle rl = regle(a.lignes, k);
        if (rl == Regle::Type0 || rl == Regle::Type0Coupe)
            l.lTypeTexte = 0;
        const bool coupe = rl == Regle::Coupe || rl == Regle::Type0Coupe;
        if (coupe && l.GetX() + static_cast<int>(l.sTexte.size()) > W)
            l.sTexte.resize(static_cast<size_t>(std::max(0, W - l.GetX())));
        if (rl == Regle::Efface || (coupe && l.GetX() > W)) {
            l.sTexte.clear();
            l.lTypeTexte = 0;
            l.SetX(0);
        }
        auto& c = *e.MonChamps(k);
        const Regle rc = regle(a.champs, k);
        if (rc == Regle::Efface || (rc == Regle::Coupe && c.GetX() > W)) {
            c.SetLongueur(0);
            c.SetX(0);
        }
        if (rc == Regle::Coupe && c.GetX() + c.GetLongueur() > W)
            c.SetLongueur(W - c.GetX());
    }
    auto& s = *e.MonActivationSaisie();
    s.iLaser = static_cast<int16_t>(a.laser);
    s.iMinimum = static_cast<int16_t>(a.mini);
    s.iMaximum = static_cast<int16_t>(a.maxi < 0 ? W - 4 : a.maxi);
    s.lTypeTexte = static_cast<int16_t>(a.typeSaisie);
    if (a.f5f9Off)
        for (int k = 14; k <= 18; ++k) {
            e.MesTouches()->setFlag(k, 0);
            e.MesTouches()->setTarget(k, 0);
        }
}

}  // namespace attendu
