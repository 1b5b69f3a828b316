#pragma once
#include <cstdint>

#include "Graphe.h"

// The pointer gestures on the chart: make a screen current, drag one box, rubber band and group
// move, draw a link. Each event updates the chart geometry and says what the window must do.
class GesteGraphe {
public:
    enum class Zone { Deplacement, DebutLien, Courant, CibleLien, Boite };
    enum class Dessin {
        Aucun,
        Rafraichissement,  // full redraw
        Deplacement,       // clear, links from the table, boxes (the rubber band first when set)
        LienProvisoire,    // the link being drawn and the boxes, over what is shown
        Actualiser,        // show what was drawn
        Rectangle,         // the rubber band once more
    };
    struct Reponse {
        Dessin dessin = Dessin::Aucun;
        bool rectangle = false;
        bool construireTable = false;
        // A press of another button: the box hit (0 for none); the document is marked modified.
        bool autreBouton = false;
        int ecranCourant = 0;
        bool ouvrirDialogue = false;
        bool modifie = false;
        bool barres = false;  // the auto-scroll changed a bar's value
    };

    static constexpr int kBoutonGauche = 1;

    bool bDeplacementBoite = false;
    int16_t iBoiteDeplacee = 0;
    bool bDeplacementSelection = false;
    bool bTraceLien = false;
    int16_t iEcranSourceLien = 1;
    int16_t iEcranCibleLien = 1;

    explicit GesteGraphe(Graphe& graphe) : graphe_(graphe) {}

    // The first box (1 to 100) whose area of the given kind holds the rounded point; 0 for none.
    int BoiteSous(float x, float y, Zone zone) const;
    bool DansSelection(float x, float y) const;

    // bouton: 1 left, 2 right, 4 middle; modificateurs: 1 Shift, 2 Ctrl, 4 Alt.
    Reponse Appui(int bouton, int modificateurs, float x, float y);
    Reponse Deplacement(float x, float y, int largeur, int hauteur);
    Reponse Relachement(float x, float y);
    // One auto-scroll step for a box dragged at (x, y); true when a bar's value changed.
    bool DefilementAutoGraphe(float x, float y, int largeur, int hauteur);

private:
    void rectangleVers(int32_t x, int32_t y);

    Graphe& graphe_;
    int32_t appuiX_ = 0;
    int32_t appuiY_ = 0;
};
