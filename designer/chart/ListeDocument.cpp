/*
 * Builds the text listing of the document from a Source of callbacks that return language texts by
 * number, composed lines and key tables per screen. Lignes writes a header, then, for each screen
 * that EcranListe accepts, its non-blank lines and one line per usable key with its target or the
 * no-target text. EnteteGraphe gives the shorter header printed above the chart.
 */
#include "ListeDocument.h"

#include "ecran/cTouches.h"

const std::string ListeDocument::kRegle(51, '*');

namespace {
bool blanc(const std::string& s)
{
    // An empty string also counts as blank.
    return s.find_first_not_of(' ') == std::string::npos;
}

// Key labels in key-table order after the digits and F1 to F9.
const char* const kAutresTouches[6] = {"FlecheGauche", "FlecheDroite", "FlecheHaut", "FlecheBas", "ESC", "Entree"};
// The key-table indices in the printed order: 0 to 9, F1 to F9, the arrows, ESC, Enter.
constexpr int kNbTouches = 25;
}

bool ListeDocument::EcranListe(const Source& source, int ecran)
{
    // Only the model's lines, and at most 20, decide whether a screen is listed.
    for (int k = 1; k <= source.lignesModele && k <= 20; ++k)
        if (!blanc(source.ligne(ecran, k)))
            return true;
    const ravlin::ecran::cTouches& t = source.touches(ecran);
    for (int k = 0; k < kNbTouches; ++k)
        if (t.flag(k) == 1)
            return true;
    return false;
}

std::vector<std::string> ListeDocument::Lignes(const Source& s)
{
    std::vector<std::string> l = {kRegle,
                                  s.texte(6),
                                  "",
                                  s.texte(7) + s.fichier,
                                  s.texte(8) + s.date,
                                  s.texte(9) + s.heure,
                                  kRegle,
                                  ""};
    for (int n = 1; n <= 100; ++n) {
        if (!EcranListe(s, n))
            continue;
        l.push_back(kRegle);
        l.push_back(s.texte(10) + " " + std::to_string(n));
        // Here all 20 lines are printed when not blank, whatever lignesModele says.
        for (int k = 1; k <= 20; ++k) {
            std::string t = s.ligne(n, k);
            if (!blanc(t))
                l.push_back(std::move(t));
        }
        l.push_back("");
        l.push_back(s.texte(11));
        const ravlin::ecran::cTouches& t = s.touches(n);
        for (int k = 0; k < kNbTouches; ++k) {
            if (t.flag(k) != 1)
                continue;
            std::string libelle;
            // Indices 0 to 9 are digits, 10 to 18 are F1 to F9 (k = 12 gives " F3"), and 19 to 24
            // take kAutresTouches.
            if (k <= 9)
                libelle = s.texte(186) + "  " + std::to_string(k);
            else if (k <= 18)
                libelle = s.texte(186) + " F" + std::to_string(k - 9);
            else
                libelle = kAutresTouches[k - 19];
            const int cible = t.target(k);
            // A target outside the document, which only a damaged file holds, is no target.
            l.push_back(libelle + ": " +
                        (cible >= 1 && cible <= 100 ? s.texte(13) + std::to_string(cible) : s.texte(12)));
        }
    }
    return l;
}

std::vector<std::string> ListeDocument::EnteteGraphe(const Source& s)
{
    return {"", kRegle, s.texte(187), "", s.texte(188) + ": " + s.fichier,
            "Date: " + s.date + " " + s.texte(189) + ": " + s.heure, kRegle, ""};
}
