#pragma once
#include <string>

class EtatGenerateur;

// Line `ligne` of screen `ecran` as exactly 24 characters: the fixed text, then the field as
// "#", then the input zone as "-" laid over one another (blanks are transparent), cut to the
// current model's width. Lines outside 1 to 25 compose the input zone alone.
std::string RenvoieToutTexte(EtatGenerateur& etat, int ecran, int ligne);

// Refreshes the chart's cache of composed lines for all 100 screens, for the lines that the
// current model shows.
void RafraichitLignesAffichees(EtatGenerateur& etat);
