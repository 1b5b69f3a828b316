/*
 * Fits the box font and computes the vertical offsets of the title and the display lines from the
 * chart's box extents. AjusterPolice fills the offsets that HautLigne reads, so it must run after
 * each change of extents or model. NombreLignes maps models 1 to 3, 4 and 5, and 6 to 8 to 4, 8
 * and 20 lines, and any other model to none.
 */
#include "PoliceBoite.h"

#include <algorithm>
#include <cmath>

namespace {
// Extents come from files: a result past 32 bits stops at the end of the range.
int32_t arrondi(double v)
{
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}
}

int PoliceBoite::NombreLignes(int modele)
{
    if (modele >= 1 && modele <= 3)
        return 4;
    if (modele == 4 || modele == 5)
        return 8;
    if (modele >= 6 && modele <= 8)
        return 20;
    return 0;
}

void PoliceBoite::AjusterPolice(const Graphe& graphe, int modele, int colonnes, const Mesure& mesure)
{
    // A probe of one 'M' per column is measured from 50 points down; the first size strictly
    // narrower than the left plus right extents wins, otherwise the size stays at 1.
    const std::string sonde(static_cast<size_t>(std::max(colonnes, 0)), 'M');
    const int64_t largeurBoite = static_cast<int64_t>(graphe.EtendueBoite[0]) + graphe.EtendueBoite[1];
    iTaillePolice = 1;
    for (int taille = 50; taille >= 1; --taille) {
        if (mesure(taille, sonde).largeur < largeurBoite) {
            iTaillePolice = taille;
            break;
        }
    }
    lHauteurLigneBoite = mesure(iTaillePolice, sonde).hauteur;
    const double haut = graphe.EtendueBoite[2];
    const double bas = graphe.EtendueBoite[3];
    // The title sits one line height above the top extent: 25 + 13 gives 38.
    lDecalageTitre = arrondi(haut + lHauteurLigneBoite);
    const int lignes = NombreLignes(modele);
    if (lignes == 4) {
        // With a top of 25 and a bottom of 20 the offsets are 22, 12, -2 (from -1.6) and 9 (from
        // 8.8).
        lDecalageLigne[1] = arrondi(22 * haut / 25);
        lDecalageLigne[2] = arrondi(12 * haut / 25);
        lDecalageLigne[3] = arrondi(-2 * bas / 25);
        lDecalageLigne[4] = arrondi(11 * bas / 25);
    } else if (lignes > 0) {
        // Lines step down evenly by (top + bottom) / lines, each rounded from the previous rounded
        // value, so the rounding accumulates.
        lDecalageLigne[1] = arrondi(haut);
        for (int k = 2; k <= lignes; ++k)
            lDecalageLigne[static_cast<size_t>(k)] =
                arrondi(lDecalageLigne[static_cast<size_t>(k - 1)] - (haut + bas) / lignes);
    }
}

std::optional<int64_t> PoliceBoite::HautLigne(int modele, int k, int64_t y) const
{
    const int lignes = NombreLignes(modele);
    if (k < 1 || k > lignes)
        return std::nullopt;
    const int64_t d = lDecalageLigne[static_cast<size_t>(k)];
    // The last two lines of a 4-line box hang below the reference point.
    if (lignes == 4 && k >= 3)
        return y + d;
    // For every other line, a positive offset lies above the reference point.
    return y - d;
}
