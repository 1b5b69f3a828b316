/*
 * Moves one screen of the generator state to and from the terminal window's display lines. Affiche
 * writes screen n into the RTF lines colour by colour: black display text, the red input zone and
 * blue field placeholders. Lit reads those colours back, rebuilding the input zone's position and
 * length and each field's length. Both take their line count from the current model and their
 * width from iNbColonnesModele, so the model must be set before either is called.
 */
#include "EcranTerminal.h"

#include <algorithm>

#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/Texte.h"
#include "ecran/cEcran.h"

using ravlin::ecran::SupprimeEspaces;

namespace {
// NonBlancs counts only the non-space characters of a red run; Tous counts the whole run, spaces
// included.
enum class Compte { NonBlancs, Tous };

// Which characters of a red run count towards the input length, by display line.
Compte compteSaisie(int ligne, int nbLignes, bool debut)
{
    if (ligne == nbLignes)
        return Compte::Tous;
    if (ligne == 2)
        return debut ? Compte::NonBlancs : Compte::Tous;
    if (nbLignes == 20 && (ligne == 8 || ligne == 14))
        return Compte::Tous;
    return Compte::NonBlancs;
}
}

void EcranTerminal::Affiche(EtatGenerateur& etat, int n)
{
    cEcran& e = etat.Ecran(n);
    const int nbLignes = TableModeles::LignesAffichees(etat.iModele);
    const int colonnes = etat.iNbColonnesModele;

    const auto& touches = *e.MesTouches();
    for (int k = 0; k < ravlin::ecran::cTouches::kNbTouches; ++k)
        Cadres[static_cast<size_t>(k)] = touches.flag(k) != 0;

    // Each line starts as colonnes spaces, so any later write lands at its column; a negative
    // column count gives an empty line.
    for (int k = 1; k <= nbLignes; ++k)
        RTF[static_cast<size_t>(k)].FixeTexte(std::string(static_cast<size_t>(std::max(colonnes, 0)), ' '),
                                              LigneAffichage::kVide);
    for (int k = 1; k <= nbLignes; ++k) {
        const auto& affichage = e.MonAffichage(k);
        auto& ligne = RTF[static_cast<size_t>(k)];
        ligne.EcritTexte(LigneAffichage::kNoir, affichage->GetX(), affichage->sTexte);
        ligne.FixeMarque(affichage->lTypeTexte == 1);
    }

    // The zone is drawn only inside the model's lines, whatever a file said.
    const auto& saisie = e.MonActivationSaisie();
    const int x = saisie->GetX(), y = saisie->GetY();
    int reste = saisie->iMaximum;
    if (reste > 0 && x >= 0 && x < colonnes && y >= 0 && y < nbLignes) {
        // A missing or space default character is drawn as '@', so the zone stays visible.
        const char remplissage =
            saisie->sDefautChar.empty() || saisie->sDefautChar[0] == ' ' ? '@' : saisie->sDefautChar[0];
        int colonne = x;
        for (int k = y + 1; k <= nbLignes && reste > 0; ++k) {
            // The zone wraps across lines. With 16 columns, x 10 and a maximum of 20, line y + 1
            // gets 6 characters from column 10 and the next line gets 14 from column 0; anything
            // past the last line is dropped. RTF lines are 1-based while y is 0-based.
            const int nombre = std::min(reste, colonnes - colonne);
            RTF[static_cast<size_t>(k)].EcritTexte(LigneAffichage::kRouge, colonne,
                                                   std::string(static_cast<size_t>(nombre), remplissage));
            reste -= nombre;
            colonne = 0;
        }
    }

    for (int k = 1; k <= nbLignes; ++k) {
        const auto& champ = e.MonChamps(k);
        const int longueur = std::clamp(champ->GetLongueur(), 0, std::max(colonnes, 0));
        RTF[static_cast<size_t>(k)].EcritTexte(LigneAffichage::kBleu, champ->GetX(),
                                               std::string(static_cast<size_t>(longueur), '#'));
    }
    for (int k = 1; k <= nbLignes; ++k)
        RTF[static_cast<size_t>(k)].SupprimeEspacesFin();
}

void EcranTerminal::Lit(EtatGenerateur& etat, int n)
{
    // Codes below 3 cap the input zone at 64 characters, all others at 128.
    const int16_t plafond = etat.iModele < 3 ? 64 : 128;
    const int derniereColonne = etat.iNbColonnesModele - 1;
    cEcran& e = etat.Ecran(n);
    const int nbLignes = TableModeles::LignesAffichees(etat.iModele);

    auto& saisie = *e.MonActivationSaisie();
    // The zone length and field lengths are cleared first, so a line that is not read back leaves
    // them at 0.
    saisie.iMaximum = 0;
    for (int k = 1; k <= 20; ++k)
        e.MonChamps(k)->SetLongueur(0);
    for (int k = 1; k <= 25; ++k) {
        e.MonAffichage(k)->SetY(k - 1);
        e.MonChamps(k)->SetY(k - 1);
    }
    e.iTypelecteur = etat.iModele;
    e.lFont = 0;
    e.iNbColonne = 16;
    // An unknown model returns here, after the reset and the stamp, with the display lines
    // untouched.
    if (nbLignes > 0)
        e.iNbLigne = static_cast<int16_t>(nbLignes);
    else
        return;

    for (int k = 1; k <= 20; ++k) {
        auto& affichage = *e.MonAffichage(k);
        if (k <= nbLignes) {
            int debut = -1;
            auto& ligne = RTF[static_cast<size_t>(k)];
            affichage.sTexte = ligne.RenvoieTexte(LigneAffichage::kNoir, debut);
            affichage.SetX(debut);
            affichage.lTypeTexte = ligne.Marquee() ? 1 : 0;
        } else {
            affichage.sTexte.clear();
            affichage.lTypeTexte = 0;
            affichage.SetX(0);
        }
    }

    for (int k = 1; k <= nbLignes; ++k) {
        auto& ligne = RTF[static_cast<size_t>(k)];
        int debut = -1;
        const std::string run = ligne.RenvoieTexte(LigneAffichage::kRouge, debut);
        const std::string nonBlancs = SupprimeEspaces(run);
        if (!nonBlancs.empty()) {
            const bool commence = k == 1 || saisie.iMaximum == 0;
            const int compte = compteSaisie(k, nbLignes, commence) == Compte::Tous
                                   ? static_cast<int>(run.size())
                                   : static_cast<int>(nonBlancs.size());
            if (k == 1) {
                saisie.iMaximum = static_cast<int16_t>(nonBlancs.size());
                if (saisie.iMaximum < saisie.iMinimum)
                    saisie.iMinimum = saisie.iMaximum;
            } else if (commence) {
                saisie.iMaximum = static_cast<int16_t>(compte);
            } else {
                saisie.iMaximum = static_cast<int16_t>(saisie.iMaximum + compte);
            }
            if (commence) {
                // The zone's position and default character come from its first line: Y is
                // 0-based, and the default is the run's first non-blank character.
                saisie.SetY(k - 1);
                saisie.SetX(debut);
                saisie.sDefautChar = nonBlancs.substr(0, 1);
            }
        }
        // The zone continues past a line only when its red run reaches the last column; once a
        // length is set, later lines are not read. With 16 columns, red ending at column 15 lets
        // line k + 1 continue the zone.
        if (k < nbLignes && ligne.RenvoieCaractere(LigneAffichage::kRouge, derniereColonne).empty() &&
            saisie.iMaximum > 0)
            break;
    }
    if (saisie.iMaximum > plafond)
        saisie.iMaximum = plafond;
    // A minimum above the maximum would make the zone impossible to fill.
    if (saisie.iMaximum > 0 && saisie.iMinimum > saisie.iMaximum)
        saisie.iMinimum = saisie.iMaximum;

    for (int k = 1; k <= 20; ++k) {
        auto& champ = *e.MonChamps(k);
        if (k <= nbLignes) {
            int debut = -1;
            const std::string run = RTF[static_cast<size_t>(k)].RenvoieTexte(LigneAffichage::kBleu, debut);
            // A field's length is the non-blank count of its blue run.
            champ.SetLongueur(static_cast<int>(SupprimeEspaces(run).size()));
            champ.SetX(debut);
        } else {
            champ.SetLongueur(0);
            champ.SetX(0);
        }
    }
    for (int k = 1; k <= nbLignes; ++k)
        RTF[static_cast<size_t>(k)].FixeSelLength(0);
}

void EcranTerminal::AppliquerCouleur(const EtatGenerateur& etat, int ligne, uint32_t stylo)
{
    // Lines outside the current model's count are ignored; the colour is applied up to the last
    // column.
    if (ligne < 1 || ligne > TableModeles::LignesAffichees(etat.iModele))
        return;
    RTF[static_cast<size_t>(ligne)].AppliquerCouleur(stylo, etat.iNbColonnesModele - 1);
}
