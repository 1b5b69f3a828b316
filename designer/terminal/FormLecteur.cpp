#include "FormLecteur.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "LignesTexte.h"
#include "QtTexte.h"
#include "ecran/cEcran.h"

FormLecteur::FormLecteur(EtatGenerateur& etat, LiensFenetrePrincipale liens, QWidget* parent)
    : QWidget(parent, Qt::Window), etat_(etat), liens_(std::move(liens))
{
    setObjectName("FormLecteur");
    setWindowTitle(Q(etat_.Texte(3)));
    auto* disposition = new QVBoxLayout(this);
    LabelEcran = new QLabel(this);
    LabelEcran->setAlignment(Qt::AlignCenter);
    disposition->addWidget(LabelEcran);
    resize(264, 439);
}

void FormLecteur::TransfertDonneesVersTerminal(int iEcran)
{
    etat_.Ecran(iEcran);
    LabelEcran->setText(QString::number(iEcran));
    if (liens_.afficheNumeroEcran)
        liens_.afficheNumeroEcran(iEcran);
    RafraichitLignesAffichees(etat_);
    if (liens_.rafraichissement)
        liens_.rafraichissement();
}

void FormLecteur::TransfertTerminalVersDonnees(int iEcran)
{
    cEcran& e = etat_.Ecran(iEcran);
    e.iTypelecteur = etat_.iModele;
    e.lFont = 0;
    e.iNbColonne = 16;
    e.iNbLigne = etat_.iNbLignesModele;
}

void FormLecteur::AppliquerCouleur() {}

void FormLecteur::EntreEcranSuivant(int16_t& n)
{
    if (iToucheCourante < 0 || iToucheCourante >= ravlin::ecran::cTouches::kNbTouches)
        return;
    const int courant = liens_.ecranCourant ? liens_.ecranCourant() : 1;
    etat_.Ecran(courant).MesTouches()->setTarget(iToucheCourante, n);
    if (liens_.rafraichissement)
        liens_.rafraichissement();
}

void FormLecteur::closeEvent(QCloseEvent* event)
{
    if (etat_.iFermeture == 1) {
        event->accept();
        return;
    }
    // Closing only hides the window, after writing it back into the current screen.
    TransfertTerminalVersDonnees(liens_.ecranCourant ? liens_.ecranCourant() : 1);
    event->ignore();
    hide();
    if (liens_.edition)
        liens_.edition();
}
