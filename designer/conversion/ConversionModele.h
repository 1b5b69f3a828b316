#pragma once
#include <optional>

#include "EtatGenerateur.h"
#include "Graphe.h"
#include "HoteConversion.h"
#include "TableConversions.h"

// Rewrites the document and rescales the chart when the model changes to another display
// class. The model values already hold the new model; the routine knows the previous class by
// its name. Each routine returns false, with nothing changed, when the rescaled chart would
// leave 32-bit coordinates.
class ConversionModele {
public:
    ConversionModele(EtatGenerateur& etat, Graphe& graphe, HoteConversion& hote);

    // Runs the routine of a change from iModelePrecedent to iModeleNouveau (the model values
    // already hold the new one); true when done or when no routine is called.
    bool Convertir(int iModelePrecedent, int iModeleNouveau);
    bool Execute(Routine r);

    bool Convertir4x16Vers8x16() { return Execute(Routine::Convertir4x16Vers8x16); }
    bool Convertir4x16Vers20Lignes() { return Execute(Routine::Convertir4x16Vers20Lignes); }
    bool Convertir4x16Vers20x20() { return Execute(Routine::Convertir4x16Vers20x20); }
    bool Convertir8x16Vers4x16() { return Execute(Routine::Convertir8x16Vers4x16); }
    bool Convertir8x16Vers20Lignes() { return Execute(Routine::Convertir8x16Vers20Lignes); }
    bool Convertir8x16Vers20x20() { return Execute(Routine::Convertir8x16Vers20x20); }
    bool Convertir20x16Vers20x20() { return Execute(Routine::Convertir20x16Vers20x20); }
    bool Convertir20x16Vers20x24() { return Execute(Routine::Convertir20x16Vers20x24); }
    bool Convertir20x20Vers20x24() { return Execute(Routine::Convertir20x20Vers20x24); }
    bool Convertir20x16Vers4x16() { return Execute(Routine::Convertir20x16Vers4x16); }
    bool Convertir20x16Vers8x16() { return Execute(Routine::Convertir20x16Vers8x16); }
    bool Convertir20x24Vers4x16() { return Execute(Routine::Convertir20x24Vers4x16); }
    bool Convertir20x20Vers4x16() { return Execute(Routine::Convertir20x20Vers4x16); }
    bool Convertir20x24Vers8x16() { return Execute(Routine::Convertir20x24Vers8x16); }
    bool Convertir20x20Vers8x16() { return Execute(Routine::Convertir20x20Vers8x16); }
    bool Convertir20x24Vers20Lignes() { return Execute(Routine::Convertir20x24Vers20Lignes); }
    bool Convertir20x20Vers20x16() { return Execute(Routine::Convertir20x20Vers20x16); }

private:
    // Runs the steps on a chart; with bReel the screens and the windows take part too.
    // Returns false when a chart coordinate would leave 32 bits.
    bool deroule(const DescriptionRoutine& d, Graphe& g, bool bReel);

    EtatGenerateur& etat_;
    Graphe& graphe_;
    HoteConversion& hote_;
};
