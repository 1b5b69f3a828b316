/*
 * Builds the text the chart shows for one screen line by laying the screen's text, field and input
 * zone over a blank 24-character buffer. It then blanks every column at or past the model's width.
 * RafraichitLignesAffichees stores that result for every screen and every line the model shows.
 */
#include "LignesTexte.h"

#include <algorithm>

#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"

namespace {
constexpr size_t kLargeur = 24;

// Blanks in the layer are transparent, so a later layer only replaces positions where it has a
// character.
void pose(std::string& tampon, const std::string& couche)
{
    for (size_t p = 0; p < kLargeur && p < couche.size(); ++p)
        if (couche[p] != ' ')
            tampon[p] = couche[p];
}

std::string decale(int colonne, std::string texte)
{
    // Only the first 24 positions count; a huge column needs no more blanks than that.
    const size_t blancs = colonne > 0 ? std::min<size_t>(static_cast<size_t>(colonne), kLargeur) : 0;
    return std::string(blancs, ' ') + texte;
}
}

std::string RenvoieToutTexte(EtatGenerateur& etat, int ecran, int ligne)
{
    auto& e = etat.Ecran(ecran);
    std::string tampon(kLargeur, ' ');
    if (ligne >= 1 && ligne <= 25) {
        const auto& affichage = e.MonAffichage(ligne);
        pose(tampon, decale(affichage->GetX(), affichage->sTexte));
        const auto& champ = e.MonChamps(ligne);
        const int longueur = std::clamp(champ->GetLongueur(), 0, static_cast<int>(kLargeur));
        // The field goes over the text: X 7 and length 5 fill columns 7 to 11 with '#'.
        pose(tampon, decale(champ->GetX(), std::string(static_cast<size_t>(longueur), '#')));
    }
    const auto& saisie = e.MonActivationSaisie();
    // Widened: any line number is allowed, the lowest included.
    if (static_cast<long long>(saisie->GetY()) == static_cast<long long>(ligne) - 1) {
        // The zone is laid last, over the field, clamped to 0..24 characters; it is cut at column
        // 24, not carried onto the next line.
        const int longueur = std::clamp<int>(saisie->iMaximum, 0, static_cast<int>(kLargeur));
        pose(tampon, decale(saisie->GetX(), std::string(static_cast<size_t>(longueur), '-')));
    }
    // With a model width of 16, columns 16 to 23 become blanks; a negative width blanks all 24.
    if (etat.iNbColonnesModele < static_cast<int>(kLargeur))
        for (size_t p = static_cast<size_t>(std::max<int>(etat.iNbColonnesModele, 0)); p < kLargeur; ++p)
            tampon[p] = ' ';
    return tampon;
}

void RafraichitLignesAffichees(EtatGenerateur& etat)
{
    const int lignes = TableModeles::LignesAffichees(etat.iModele);
    for (int ecran = 1; ecran <= EtatGenerateur::kEcrans; ++ecran)
        for (int l = 1; l <= lignes; ++l)
            etat.LigneAffichee(l, ecran) = RenvoieToutTexte(etat, ecran, l);
}
