// The key images of the terminal window: clicks that make keys usable and link them to next
// screens, and the Function key's switch between digits and F1 to F9.
#include <QLabel>
#include <QLineEdit>

#include "CadreTouche.h"
#include "FormLecteur.h"
#include "FormMSG.h"
#include "ImageTouche.h"
#include "QtTexte.h"
#include "ecran/cEcran.h"
#include "platform/ui/Dialogs.h"

void FormLecteur::ToggleFct()
{
    const bool fonction = !Shape1[kToucheFonction]->isHidden();
    for (int i = 0; i <= 9; ++i)
        bToucheFonction[static_cast<size_t>(i)]->setVisible(!fonction);
    for (int i = 10; i <= 18; ++i)
        bToucheFonction[static_cast<size_t>(i)]->setVisible(fonction);
}

void FormLecteur::EntreEcranSuivant(int16_t& n)
{
    const int k = iToucheCourante;
    if (k < 0 || k >= kTouches)
        return;
    // A target names a screen 1 to 100, or 0 for none; anything else has no box to lead to.
    if (n < 0 || n > EtatGenerateur::kEcrans)
        return;
    if (k < ravlin::ecran::cTouches::kNbTouches)
        etat_.Ecran(ecranCourant()).MesTouches()->setTarget(k, n);
    if (n != 0)
        Shape1[static_cast<size_t>(k)]->show();
    if (liens_.rafraichissement)
        liens_.rafraichissement();
}

void FormLecteur::bToucheFonction_MouseUp(int index, int bouton)
{
    if (index < 0 || index >= kTouches)
        return;
    CadreTouche* cadre = Shape1[static_cast<size_t>(index)];
    const bool toucheTable = index < ravlin::ecran::cTouches::kNbTouches;
    if (bouton == 1) {
        if (index == kToucheShift || index == kTouchePoint)
            return;
        if (cadre->isHidden()) {
            cadre->show();
            if (index == kToucheFonction) {
                ToggleFct();
                return;
            }
            etat_.Ecran(ecranCourant()).MesTouches()->setFlag(index, 1);
        } else {
            cadre->hide();
            if (index == kToucheFonction) {
                ToggleFct();
                return;
            }
            auto& touches = *etat_.Ecran(ecranCourant()).MesTouches();
            touches.setFlag(index, 0);
            touches.setTarget(index, 0);
            if (liens_.rafraichissement)
                liens_.rafraichissement();
        }
    } else {
        iToucheCourante = static_cast<int16_t>(index);
        const int cible = toucheTable ? etat_.Ecran(ecranCourant()).MesTouches()->target(index) : 0;
        cadre->show();
        if (toucheTable)
            etat_.Ecran(ecranCourant()).MesTouches()->setFlag(index, 1);
        // Owned by this window, which stays on top: the prompt opens above it, never unseen below.
        FormMSG invite(etat_, iSaisieValidee, iEcranSaisi, this);
        invite.setWindowTitle(Q(etat_.Texte(276) + " " + nomTouche(index)));
        invite.Text1->setText(QString::number(cible));
        invite.Text1->selectAll();
        // A stale outcome of an earlier prompt must never be stored.
        iSaisieValidee = 0;
        if (liens_.dialogues)
            liens_.dialogues->showModal(invite);
        if (iSaisieValidee == 1)
            EntreEcranSuivant(iEcranSaisi);
    }
    if (liens_.editionTouche)
        liens_.editionTouche();
}
