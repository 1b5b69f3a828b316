#pragma once
// State of the setup window, one instance for the life of the program.
#include <cstdint>
#include <string>

#include "ParametresSetup.h"
#include "TextesSetup.h"

struct EtatSetup {
    ParametresSetup parametres;               // sCodeLangue and the recent files
    std::int16_t iDecalageLangue = 0;         // 0 French, 100 English
    std::string sFichierConfiguration;        // current .kvt path, "" when none
    std::string sCheminSetupIni;

    // Lost-frame settings the .kvt writer stores.
    bool Send2PC = true;
    std::int16_t TimeNotify = 1;
    std::int16_t TimeGoingOn = 10;

    std::int16_t iIndexSatellite = 1;  // position of the base station the panel shows
    std::int16_t iEtatDemande = 0;     // 0 none, 1 panel configuration read, 4 network test
    std::int16_t iDerniereErreur = 0;  // ErrorID of the last error event, 0 when none
    std::int16_t iSatIDReponse = 0;    // ID under which a base station last answered
    std::int16_t iNbTics = 0;
    std::int16_t iIndexTest = 0;

    std::int16_t iPremierTerminal = 0;
    std::int16_t iDernierTerminal = 0;
    std::int16_t iEtatTerminaux = 0;  // 0 valid range, 2 invalid

    // Text n in the current language.
    std::string texte(int id) const { return TexteSetup(id + iDecalageLangue); }
};
