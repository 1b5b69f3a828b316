#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

#include "EtatGenerateur.h"

class QLabel;

// What the terminal window needs of the main window.
struct LiensFenetrePrincipale {
    std::function<int()> ecranCourant;
    std::function<void(int)> afficheNumeroEcran;
    std::function<void()> rafraichissement;
    // An edit on the terminal window: the document is marked modified.
    std::function<void()> edition;
};

// The simulated terminal window. Its display and key images are drawn by the screen editor;
// here it carries the transfers between the document and the window and the key-link state.
class FormLecteur : public QWidget {
    Q_OBJECT
public:
    FormLecteur(EtatGenerateur& etat, LiensFenetrePrincipale liens, QWidget* parent = nullptr);

    // Shows screen iEcran: the status bar's screen number, the chart's cached line texts and
    // the chart.
    void TransfertDonneesVersTerminal(int iEcran);
    // Writes the window into screen iEcran: the screen takes the current model's code and size.
    void TransfertTerminalVersDonnees(int iEcran);
    void AppliquerCouleur();
    // Stores n as the next screen of key iToucheCourante of the current screen.
    void EntreEcranSuivant(int16_t& n);

    int16_t iToucheCourante = 0;
    int32_t iSaisieValidee = 0;
    int16_t iEcranSaisi = 0;

    QLabel* LabelEcran;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EtatGenerateur& etat_;
    LiensFenetrePrincipale liens_;
};
