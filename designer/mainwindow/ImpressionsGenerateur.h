#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

#include "Impression.h"
#include "ListeDocument.h"

class Generateur;
class QPrinter;

// The main window's three printouts: the document as text, the chart, and the whole screen,
// each through the print dialog, a failure told in a message.
class ImpressionsGenerateur {
public:
    explicit ImpressionsGenerateur(Generateur& fenetre);

    void DocumentTexte();
    void EcranGraphique();
    void TotalEcran();

private:
    ListeDocument::Source source(const QDateTime& maintenant);
    std::unique_ptr<QPrinter> imprimante(const QDateTime& maintenant);
    // A failure, or where a printout written to a file went.
    void signale(const QPrinter& imprimante, const QString& erreur);

    Generateur& f_;
    Impression impression_;
};
