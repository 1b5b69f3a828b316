/*
 * Runs the main window's three printouts. Each one first asks impression_ for a printer; a null
 * printer ends the command with no message. It then draws the content through Impression and
 * passes the result to signale. source gathers what the text listing and the chart header need:
 * language texts, screen lines, key tables, the file name, and the date and time formatted for the
 * window's language.
 */
#include "ImpressionsGenerateur.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPrinter>

#include "Generateur.h"
#include "QtTexte.h"
#include "UtilitairesTexte.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;

ImpressionsGenerateur::ImpressionsGenerateur(Generateur& fenetre)
    : f_(fenetre), impression_(fenetre.dialogues_)
{
}

ListeDocument::Source ImpressionsGenerateur::source(const QDateTime& maintenant)
{
    ListeDocument::Source source;
    // These callbacks capture this and read the window only when they are called. The Source is
    // therefore used within the same command that builds it.
    source.texte = [this](int n) { return f_.etat_.Texte(n); };
    source.ligne = [this](int ecran, int ligne) { return f_.RenvoieToutTexte(ecran, ligne); };
    source.touches = f_.graphique_->Touches();
    source.lignesModele = f_.etat_.iNbLignesModele;
    source.fichier = f_.sFichierCourant;
    const QLocale langue = Impression::Langue(f_.etat_.sLangue);
    // The date is in the language's short format, so the printed date follows the French or
    // English choice.
    source.date = CP(langue.toString(maintenant.date(), QLocale::ShortFormat));
    source.heure = CP(Impression::Heure(maintenant.time(), langue));
    return source;
}

std::unique_ptr<QPrinter> ImpressionsGenerateur::imprimante(const QDateTime& maintenant)
{
    return impression_.ChoisirImprimante(f_.sFichierCourant, maintenant);
}

void ImpressionsGenerateur::signale(const QPrinter& imprimante, const QString& erreur)
{
    const std::string& langue = f_.etat_.sLangue;
    // An error takes precedence. Without one, a message appears only when the printout went to a
    // file; a print sent to a device reports nothing.
    if (!erreur.isEmpty())
        f_.dialogues_.messageBox(QU(SelonLangue(langue, "Printing failed: ", "Impression impossible : ")) + erreur,
                                 MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
    else if (!imprimante.outputFileName().isEmpty())
        f_.dialogues_.messageBox(QU(SelonLangue(langue, "The printout was written to the file ",
                                                "L'impression a \u00e9t\u00e9 \u00e9crite dans le fichier ")) +
                                     imprimante.outputFileName(),
                                 MsgButtons::Ok, MsgIcon::Information, kTitreProgramme);
}

void ImpressionsGenerateur::DocumentTexte()
{
    // One timestamp serves both the printer choice and the header, so the two show the same time.
    const QDateTime maintenant = QDateTime::currentDateTime();
    auto p = imprimante(maintenant);
    if (!p)
        return;
    signale(*p, Impression::ImprimerDocumentTexte(*p, ListeDocument::Lignes(source(maintenant))));
}

void ImpressionsGenerateur::EcranGraphique()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    auto p = imprimante(maintenant);
    if (!p)
        return;
    // Drawn apart from the surface: the chart on screen stays as it is, whatever the printer does.
    const QImage image = f_.graphique_->ImageImpression();
    signale(*p, Impression::ImprimerGraphe(*p, ListeDocument::EnteteGraphe(source(maintenant)), image));
}

void ImpressionsGenerateur::TotalEcran()
{
    auto p = imprimante(QDateTime::currentDateTime());
    if (!p)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The print dialog must be gone from the screen before the capture.
    QApplication::processEvents();
    const QImage copie = Impression::CopieEcran();
    const QString erreur = Impression::ImprimerCopieEcran(*p, copie);
    // The cursor is restored before signale, so any message box appears with the normal cursor.
    QApplication::restoreOverrideCursor();
    signale(*p, erreur);
}
