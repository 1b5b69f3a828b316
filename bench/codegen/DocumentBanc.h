#pragma once
#include "EtatGenerateur.h"
#include "GenerateurTransitions.h"
#include "PaneCode.h"
#include "ecran/cEcran.h"

// The worst case of the Transition procedure: every key of the first `ecrans` screens open (enabled,
// leading nowhere) and plain input on them, model 6 (20 SetLine lines per answer).
inline void DocumentOuvert(EtatGenerateur& etat, int ecrans)
{
    etat.FixeModele(6);
    for (int i = 1; i <= ecrans; ++i) {
        cEcran& e = etat.Ecran(i);
        e.MesTouches()->ActiveTouchesFonction();
        e.MonActivationSaisie()->iMaximum = 10;
    }
    for (int n = 0; n < TexteLangue::kNombre; ++n)
        etat.Texte.Definir(n, "' text " + std::to_string(n) + " of the language table");
}

// The procedure of that document, as the store holds it after a build.
inline PaneCode ProcedureOuverte(EtatGenerateur& etat, int ecrans)
{
    DocumentOuvert(etat, ecrans);
    static const std::string ctl = "Ravlin24RF1";
    PaneCode store;
    GenerateurTransitions(etat, ctl).GenereTransitionsVB(store);
    return store;
}
