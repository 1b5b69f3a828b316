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

ListeDocument::Source ImpressionsGenerateur::source()
{
    ListeDocument::Source source;
    source.texte = [this](int n) { return f_.etat_.Texte(n); };
    source.ligne = [this](int ecran, int ligne) { return f_.RenvoieToutTexte(ecran, ligne); };
    source.touches = f_.graphique_->Touches();
    source.lignesModele = f_.etat_.iNbLignesModele;
    source.fichier = f_.sFichierCourant;
    const QDateTime maintenant = QDateTime::currentDateTime();
    source.date = CP(QLocale::system().toString(maintenant.date(), QLocale::ShortFormat));
    source.heure = CP(Impression::Heure(maintenant.time()));
    return source;
}

void ImpressionsGenerateur::signale(const QString& erreur)
{
    if (!erreur.isEmpty())
        f_.dialogues_.messageBox(QU(SelonLangue(f_.etat_.sLangue, "Printing failed: ", "Impression impossible : ")) + erreur,
                              MsgButtons::Ok, MsgIcon::Exclamation, kTitreProgramme);
}

void ImpressionsGenerateur::DocumentTexte()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    signale(Impression::ImprimerDocumentTexte(*imprimante, ListeDocument::Lignes(source())));
}

void ImpressionsGenerateur::EcranGraphique()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    // Drawn apart from the surface: the chart on screen stays as it is, whatever the printer does.
    const QImage image = f_.graphique_->ImageImpression();
    signale(
        Impression::ImprimerGraphe(*imprimante, ListeDocument::EnteteGraphe(source()), image));
}

void ImpressionsGenerateur::TotalEcran()
{
    auto imprimante = impression_.ChoisirImprimante();
    if (!imprimante)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The print dialog must be gone from the screen before the capture.
    QApplication::processEvents();
    const QImage copie = Impression::CopieEcran();
    const QString erreur = Impression::ImprimerCopieEcran(*imprimante, copie);
    QApplication::restoreOverrideCursor();
    signale(erreur);
}
