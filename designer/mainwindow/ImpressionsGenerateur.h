#pragma once
#include <QString>

#include "Impression.h"
#include "ListeDocument.h"

class Generateur;

// The main window's three printouts: the document as text, the chart, and the whole screen,
// each through the print dialog, a failure told in a message.
class ImpressionsGenerateur {
public:
    explicit ImpressionsGenerateur(Generateur& fenetre);

    void DocumentTexte();
    void EcranGraphique();
    void TotalEcran();

private:
    ListeDocument::Source source();
    void signale(const QString& erreur);

    Generateur& f_;
    Impression impression_;
};
