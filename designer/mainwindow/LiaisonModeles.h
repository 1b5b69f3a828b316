#pragma once
#include <memory>

#include "ChangementModele.h"

class Generateur;

// The model change as the main window runs it: its questions and messages, the terminal window's
// part, and the conversion of the document and the chart on the window's surface.
class LiaisonModeles {
public:
    explicit LiaisonModeles(Generateur& fenetre);
    ~LiaisonModeles();

    ChangementModele& Changement();
    // The conversion a model change calls; false when it refused the change.
    bool Convertit(int iModelePrecedent, int iModeleNouveau);

private:
    Generateur& f_;
    std::unique_ptr<ChangementModele> changement_;
};
