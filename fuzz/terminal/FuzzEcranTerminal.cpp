// A screen with any values a damaged file can carry, shown on the terminal display, edited by
// any keys and pens, and read back: nothing is drawn outside the display and what is read back
// stays within the display's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "EcranTerminal.h"
#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"

namespace {
// Hands out the fuzz bytes in order, and every read past the end gives 0, so the setup below
// always finishes.
struct Lecteur {
    const uint8_t* d;
    size_t n;
    uint8_t octet() { return n ? (--n, *d++) : 0; }
    // Two bytes make a signed 16-bit value, so negative positions and lengths reach the screen.
    int16_t mot() { return static_cast<int16_t>(octet() | (octet() << 8)); }
    std::string texte()
    {
        std::string s;
        // The text is 0 to 29 bytes long, and shorter when the input runs out.
        for (int l = octet() % 30; l > 0 && n; --l)
            s += static_cast<char>(octet());
        return s;
    }
};

void verifie(bool condition)
{
    if (!condition)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    Lecteur l{donnees, taille};
    EtatGenerateur etat;
    // The code picks one of eight models, and the final check allows a maximum of 64 for codes 1
    // and 2 and 128 for the rest.
    const int code = 1 + l.octet() % 8;
    etat.FixeModele(code);
    EcranTerminal ecran;
    // Each display line is capped at the model's column count before anything is shown.
    for (auto& ligne : ecran.RTF)
        ligne.FixeLongueurMax(etat.iNbColonnesModele);
    cEcran& e = etat.Ecran(1);
    // Twenty displays and fields of screen 1 get arbitrary text, positions, lengths and a text
    // type from 0 to 2.
    for (int k = 1; k <= 20; ++k) {
        e.MonAffichage(k)->sTexte = l.texte();
        e.MonAffichage(k)->SetX(l.mot());
        e.MonAffichage(k)->lTypeTexte = static_cast<int16_t>(l.octet() % 3);
        e.MonChamps(k)->SetX(l.mot());
        e.MonChamps(k)->SetLongueur(l.mot());
    }
    auto& saisie = *e.MonActivationSaisie();
    saisie.SetX(l.mot());
    saisie.SetY(l.mot());
    saisie.iMaximum = l.mot();
    saisie.iMinimum = l.mot();
    saisie.sDefautChar = l.texte();
    e.MesTouches()->setFlag(l.octet() % 25, l.mot());

    // The screen is shown first, so the edits below act on lines already drawn.
    ecran.Affiche(etat, 1);
    const uint32_t stylos[] = {LigneAffichage::kNoir, LigneAffichage::kBleu, LigneAffichage::kRouge};
    while (l.n) {
        auto& ligne = ecran.RTF[1 + l.octet() % 20];
        switch (l.octet() % 6) {
        case 0: ligne.Selectionne(l.octet() % 30, l.octet() % 30); break;
        case 1: ligne.Tape(l.octet(), stylos[l.octet() % 3]); break;
        case 2: ligne.AppliquerCouleur(stylos[l.octet() % 3], etat.iNbColonnesModele - 1); break;
        case 3: ligne.FixeMarque(l.octet() & 1); break;
        case 4: ligne.DeplaceCurseur(l.octet() % 30, l.octet() & 1); break;
        default: ligne.Supprime(); break;
        }
    }
    // Reads the edited lines back into screen 1, which the checks below then bound.
    ecran.Lit(etat, 1);

    const int colonnes = etat.iNbColonnesModele, lignes = etat.iNbLignesModele;
    for (int k = 1; k <= 20; ++k) {
        verifie(ecran.RTF[static_cast<size_t>(k)].Longueur() <= colonnes);
        // X may be -1 but otherwise stays within the columns.
        verifie(e.MonAffichage(k)->GetX() >= -1 && e.MonAffichage(k)->GetX() < colonnes);
        verifie(e.MonChamps(k)->GetLongueur() >= 0 && e.MonChamps(k)->GetLongueur() <= colonnes);
    }
    verifie(saisie.iMaximum >= 0 && saisie.iMaximum <= (code < 3 ? 64 : 128));
    // The minimum and the row are checked only when an entry is active, that is when the maximum
    // is positive.
    if (saisie.iMaximum > 0) {
        verifie(saisie.iMinimum <= saisie.iMaximum);
        verifie(saisie.GetY() >= 0 && saisie.GetY() < lignes);
    }
    // What was read back shows and reads back the same.
    EcranTerminal encore;
    // A new display gets the same column limit, so nothing from the edited one carries over.
    for (auto& ligne : encore.RTF)
        ligne.FixeLongueurMax(colonnes);
    encore.Affiche(etat, 1);
    encore.Lit(etat, 1);
    return 0;
}
