#pragma once
#include <cstdint>

#include "ecran/cEcran.h"

using ravlin::ecran::cActivationSaisie;
using ravlin::ecran::cEcran;
using ravlin::ecran::cTouches;

// What a conversion does to each screen, by its group: which lines are kept, and which of the
// per-screen operations below run.
struct TravailEcran {
    int lignesGardees;       // lines and fields above it, up to 20, are cleared (4, 8 or 20)
    int dernierChampEfface;  // fields lignesGardees + 1 up to this one are cleared
    bool limiteLaser;        // from 4x16: the scanner setting at most 2
    bool limiteParLignes;    // the input zone clamped to the rows of the new display
    bool retrecit;           // narrower display: cut to the width, input zone within its line
    bool vers4x16;           // text types to 0, keys F5 to F9 off
};

// The per-screen operations of the model conversions. W is the new display's column count.
class OperationsEcran {
public:
    static void EffaceLigne(cEcran& e, int k);
    static void EffaceChamp(cEcran& e, int k);
    static void ReinitialiseSaisie(cActivationSaisie& s);
    // iMaximum at most L, iMinimum at most iMaximum; both written back.
    static void LimiteSaisie(cActivationSaisie& s, int32_t L);
    // A zone on a row beyond the R lines is reset; on a row within them it keeps at most the
    // room from its start to the end of the display, 64 at most; a negative row is left alone.
    static void LimiteSaisieParLignes(cActivationSaisie& s, int R);
    // The zone kept within the rest of its line when it runs past W.
    static void LimiteSaisieAuReste(cActivationSaisie& s, int W);
    static void CoupeLigne(cEcran& e, int k, int W);
    static void CoupeChamp(cEcran& e, int k, int W);
    static void DesactiveF5F9(cTouches& t);

    // A group's whole work on one screen.
    static void Applique(cEcran& e, const TravailEcran& t, int W);
};
