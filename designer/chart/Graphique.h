#pragma once
#include <QImage>
#include <functional>
#include <memory>

#include "DessinGraphe.h"
#include "GesteGraphe.h"
#include "Graphe.h"
#include "LiensGraphe.h"
#include "PoliceBoite.h"

class ChoixTouches;
class EtatGenerateur;
class QColor;
class QPainter;
class QScrollBar;
class SurfaceGraphe;

// What the chart needs of the main window and of the terminal window.
struct LiensGraphique {
    std::function<int()> ecranCourant;
    std::function<void(int)> fixeEcranCourant;
    std::function<void(int)> transfertTerminalVersDonnees;
    std::function<void(int)> transfertDonneesVersTerminal;
    // A change saved with the document: the modified flag and the caption's mark.
    std::function<void()> marqueModifie;
    // A press of the right or middle button made a screen current: the fixed-text pen.
    std::function<void()> styloTexte;
    // After any press of the right or middle button: "Valider" off, the terminal window shown.
    std::function<void()> apresAutreBouton;
};

// The screen-flow chart on the main window's surface: redraws, navigation between screens,
// scrolling, zoom, the pointer gestures and the transition-key dialog.
class Graphique {
public:
    Graphique(Graphe& graphe, EtatGenerateur& etat, SurfaceGraphe& out, QScrollBar& hscroll, QScrollBar& vscroll,
              LiensGraphique liens);
    ~Graphique();
    Graphique(const Graphique&) = delete;
    Graphique& operator=(const Graphique&) = delete;

    GesteGraphe geste;
    LiensGraphe liens;
    PoliceBoite police;

    void Rafraichissement();
    void DessinerGraphique();
    void AfficherLiens(const QColor& couleur);
    void RedessinerGraphe();
    void EffacerGraphe();
    void AjusterPolice();

    void AllerEcran(int n);
    void EcranPrecedent();
    void EcranSuivant();
    void RestaurerPositions();
    void ZoomGraphe(float facteur);
    void ZoomParDefaut();
    void HScroll1_Change();
    void VScroll1_Change();
    // Brings the Qt bars to the chart's bounds and values without running their handling.
    void SynchroniseBarres();

    void Out_MouseDown(int bouton, int shift, float x, float y);
    void Out_MouseMove(int bouton, int shift, float x, float y);
    void Out_MouseUp(int bouton, int shift, float x, float y);
    void Out_KeyPress(int code);

    ChoixTouches& Choix();
    // "Valider" of the transition-key dialog with the chosen key.
    void ValiderLien(int touche);

    // What the surface shows of the chart, in its printable form on white.
    QImage ImageImpression();

    DessinGraphe::Textes Textes() const;
    LiensGraphe::Touches Touches() const;

private:
    void dessine(const std::function<void(QPainter&)>& dessin);
    void apresDefilement();
    void executeDessin(const GesteGraphe::Reponse& r);

    Graphe& graphe_;
    EtatGenerateur& etat_;
    SurfaceGraphe& out_;
    QScrollBar& hscroll_;
    QScrollBar& vscroll_;
    LiensGraphique liens_;
    std::unique_ptr<ChoixTouches> choix_;
    mutable DessinGraphe::CacheTextes cacheTextes_;
};
