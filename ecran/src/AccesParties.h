#pragma once
#include "ecran/cEcran.h"

namespace ravlin::ecran {

// The library's own readers and writers reach a screen's parts without making a shared handle
// for each; the parts are created as the public accessors would create them.
struct AccesParties {
    static cAffichage& affichage(cEcran& e, int k) { return e.affichage(k); }
    static cChamps& champs(cEcran& e, int k) { return e.champs(k); }
    static cTouches& touches(cEcran& e) { return e.touches(); }
    static cActivationSaisie& saisie(cEcran& e) { return e.saisie(); }
};

}  // namespace ravlin::ecran
