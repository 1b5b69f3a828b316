#pragma once
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "DispositionTerminal.h"
#include "EcranTerminal.h"
#include "EtatGenerateur.h"

class QLabel;
class CadreFenetre;
class CadreTouche;
class ImageTouche;
class LigneRTF;

namespace ravlin::platform {
class Dialogs;
}

// What the terminal window needs of the main window.
struct LiensFenetrePrincipale {
    std::function<int()> ecranCourant;
    // The screen counter in the main window's status bar.
    std::function<void(const std::string& compteur)> afficheCompteur;
    // Clears and redraws the chart (links, then boxes).
    std::function<void()> rafraichissement;
    // An edit by typing or a line mark: the document is marked modified, "Valider" enabled.
    std::function<void()> edition;
    // A key click or the window's close: marked modified, "Valider" disabled.
    std::function<void()> editionTouche;
    std::function<int()> ligneCourante;
    std::function<void(int)> fixeLigneCourante;
    std::function<uint32_t()> stylo;
    ravlin::platform::Dialogs* dialogues = nullptr;
};

// The simulated terminal window: the terminal's picture with its display lines, on which the
// current screen is edited in the three pen colours, and the key images that make keys usable
// and link them to next screens. The display itself is the Qt-free EcranTerminal.
class FormLecteur : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTouches = 28;
    static constexpr int kToucheShift = 25;
    static constexpr int kTouchePoint = 26;
    static constexpr int kToucheFonction = 27;

    FormLecteur(EtatGenerateur& etat, LiensFenetrePrincipale liens, QWidget* parent = nullptr);
    ~FormLecteur() override;

    // Controls. RTF index 1 to 20 (0 unused).
    std::array<LigneRTF*, EcranTerminal::kLignes + 1> RTF{};
    std::array<ImageTouche*, kTouches> bToucheFonction{};
    std::array<CadreTouche*, kTouches> Shape1{};
    QLabel* Image1;

    EcranTerminal Ecran;

    int16_t iToucheCourante = 0;
    int32_t iSaisieValidee = 0;
    int16_t iEcranSaisi = 0;

    // Outer size last given by a layout.
    int LargeurTwips = 0;
    int HauteurTwips = 0;

    void TransfertDonneesVersTerminal(int iEcran);
    void TransfertTerminalVersDonnees(int iEcran);
    // Paints the current line's selection with the main window's pen.
    void AppliquerCouleur();
    void EntreEcranSuivant(int16_t& n);
    // Shows the digit images or the F1 to F9 images, by the Function key's frame.
    void ToggleFct();
    void PositionneLigne();

    // Layouts.
    void Placement(int code);
    void PlacementK31();
    void PlacementK42();
    void PlacementK43();
    void PlacementK54();
    void PlacementK5437();
    void PlacementK65();
    void PlacementK76();
    void PlacementK66();
    void PlacementGorvath();

    // The picture: read and decoded first, put into Image1 later.
    bool PrepareImage(const std::string& chemin);
    void PoseImage();

    // Events, callable as the user's actions would call them.
    void Form_Activate();
    void RTF_GotFocus(int k);
    void RTF_KeyPress(int k, int& code);
    // A paste on line k (Windows-1252 text): typed with the pen, within the line's length.
    void RTF_Colle(int k, const std::string& texte);
    void RTF_MouseDown(int k, int bouton);
    void bToucheFonction_MouseUp(int index, int bouton);
    void bToucheFonction_MouseMove(int index);

    // The window's outer size in twips; the client area is what the frame leaves, and it is
    // worked out again whenever the window manager reports another frame.
    void FixeTailleTwips(int largeur, int hauteur);
    CadreFenetre& Cadre() const { return *cadre_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void InitInfoBullesTouches();
    void rafraichitLignes();
    void focusLigne(bool borner);
    void placeTouches(const DispositionTerminal& d);
    void placeLignes(const DispositionTerminal& d, bool rangerLesAutres);
    void placementQuatreLignes(const DispositionTerminal& d);
    void placementHuitOuVingt(const DispositionTerminal& d, bool fonctionArretee);
    std::string nomTouche(int index) const;
    int ecranCourant() const;

    EtatGenerateur& etat_;
    LiensFenetrePrincipale liens_;
    QImage imageEnAttente_;
    CadreFenetre* cadre_;
};
