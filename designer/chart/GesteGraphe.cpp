/*
 * Turns pointer presses, moves and releases on the chart into changes of the shared Graphe and a
 * Reponse telling the window what to redraw, mark or open. A press picks one gesture by what lies
 * under the pointer and sets its flag: group move, single box drag, rubber band or link drawing.
 * Moves and releases then act on whichever flag is set, tested in the same order in both, and the
 * release clears it. Coordinates are rounded and clamped to 32 bits before they touch positions.
 */
#include "GesteGraphe.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest integer in the current rounding mode, halves to even by default: 2.5 gives
// 2 and 3.5 gives 4.
int64_t arrondi(float v)
{
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(v)));
}

// Clamps to the 32-bit range, so a far pointer or a shifted position stops at the end instead of
// wrapping.
int32_t sature(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}

// Scans boxes in number order, so where areas overlap the lowest number wins. Each area is
// half-open: left and top edges count, right and bottom ones do not. With extents {50, 50, 25, 20}
// and a box at (100, 200), Zone::Boite covers x 50 to 149 and y 175 to 219, and Zone::Deplacement
// stretches y to 170 to 229.
int GesteGraphe::BoiteSous(float x, float y, Zone zone) const
{
    const int64_t px = arrondi(x), py = arrondi(y);
    const int64_t l = graphe_.EtendueBoite[0], r = graphe_.EtendueBoite[1];
    const int64_t u = graphe_.EtendueBoite[2], d = graphe_.EtendueBoite[3];
    for (int i = 1; i <= Graphe::kEcrans; ++i) {
        const int64_t bx = graphe_.Position(i).X, by = graphe_.Position(i).Y;
        int64_t g = bx - l, h = 0, dr = bx + r, b = 0;
        switch (zone) {
        case Zone::Deplacement: h = by - u - 5; b = by + d + 10; break;
        case Zone::DebutLien: h = by - u + 5; b = by + d + 5; break;
        case Zone::Courant: h = by - u - 25; b = by + d + 10; break;
        // The link target area ignores the extents: a 60 by 60 square around the reference point,
        // whatever the zoom.
        case Zone::CibleLien: g = bx - 30; h = by - 30; dr = bx + 30; b = by + 30; break;
        case Zone::Boite: h = by - u; b = by + d; break;
        }
        if (g <= px && px < dr && h <= py && py < b)
            return i;
    }
    return 0;
}

// Strict on every edge, so a point on the band's border is outside; false whenever no selection
// stands.
bool GesteGraphe::DansSelection(float x, float y) const
{
    return graphe_.bSelection && static_cast<float>(graphe_.lSelectionGauche) < x &&
           x < static_cast<float>(graphe_.lSelectionDroite) && static_cast<float>(graphe_.lSelectionHaut) < y &&
           y < static_cast<float>(graphe_.lSelectionBas);
}

// Orders the press point and (x, y) on each axis, so the band stays well formed whichever way the
// pointer is dragged from the press.
void GesteGraphe::rectangleVers(int32_t x, int32_t y)
{
    graphe_.lSelectionGauche = std::min(appuiX_, x);
    graphe_.lSelectionDroite = std::max(appuiX_, x);
    graphe_.lSelectionHaut = std::min(appuiY_, y);
    graphe_.lSelectionBas = std::max(appuiY_, y);
}

GesteGraphe::Reponse GesteGraphe::Appui(int bouton, int modificateurs, float x, float y)
{
    Reponse r;
    // Only a plain left press (no Shift, Ctrl or Alt bit) selects or moves; the link table is
    // rebuilt for each such press because the move redraws read it.
    if (bouton == kBoutonGauche && (modificateurs & 7) == 0) {
        r.construireTable = true;
        // A press inside a standing selection starts the group move and keeps the selection; the
        // pointer is recorded so the first move has a delta.
        if (DansSelection(x, y)) {
            bDeplacementSelection = true;
            graphe_.sngDernierX = x;
            graphe_.sngDernierY = y;
            return r;
        }
        // Any other plain press drops the selection before testing boxes.
        graphe_.bSelection = false;
        if (const int n = BoiteSous(x, y, Zone::Deplacement)) {
            bDeplacementBoite = true;
            iBoiteDeplacee = static_cast<int16_t>(n);
            return r;
        }
        // A band already under way is left as it is and nothing is redrawn.
        if (!graphe_.bRectangleElastique) {
            graphe_.bRectangleElastique = true;
            appuiX_ = sature(arrondi(x));
            appuiY_ = sature(arrondi(y));
            rectangleVers(appuiX_, appuiY_);
            r.dessin = Dessin::Rafraichissement;
        }
        return r;
    }
    // A left press with a modifier starts a link only over a box's link-start area; elsewhere it
    // does nothing.
    if (bouton == kBoutonGauche) {
        if (const int n = BoiteSous(x, y, Zone::DebutLien)) {
            bTraceLien = true;
            iEcranSourceLien = static_cast<int16_t>(n);
            // No box passed over yet: a release over empty chart stores nothing.
            iEcranCibleLien = 0;
        }
        return r;
    }
    // Any other button reports the box under the wider Courant area and always marks the document
    // modified, even when no box is hit.
    r.autreBouton = true;
    r.ecranCourant = BoiteSous(x, y, Zone::Courant);
    r.modifie = true;
    return r;
}

GesteGraphe::Reponse GesteGraphe::Deplacement(float x, float y, int largeur, int hauteur)
{
    Reponse r;
    if (bDeplacementBoite) {
        // The dragged box's reference point jumps to the rounded pointer rather than moving by the
        // pointer's delta.
        Graphe::FixePoint(graphe_.Position(iBoiteDeplacee), sature(arrondi(x)), sature(arrondi(y)));
        r.dessin = Dessin::Deplacement;
        r.barres = DefilementAutoGraphe(x, y, largeur, hauteur);
        r.modifie = true;
    } else if (bDeplacementSelection) {
        // Deltas are taken from the last pointer position, which Graphe's scroll handling shifts
        // too, so a scroll during the move is offset for the selected boxes and they stay under
        // the pointer.
        const float dx = x - graphe_.sngDernierX;
        const float dy = y - graphe_.sngDernierY;
        graphe_.sngDernierX = x;
        graphe_.sngDernierY = y;
        for (int i = 1; i <= Graphe::kEcrans; ++i) {
            // Only rows flagged 1 by the last rubber band move.
            if (graphe_.SelectionEcrans[static_cast<size_t>(i)].Selection != 1)
                continue;
            PointGraphe& p = graphe_.Position(i);
            Graphe::FixePoint(p, sature(arrondi(static_cast<float>(p.X) + dx)),
                              sature(arrondi(static_cast<float>(p.Y) + dy)));
        }
        // The band follows by the rounded delta: dx 2.6 moves it 3 pixels, while a box at X 10
        // goes to round(12.6) = 13.
        graphe_.lSelectionGauche = sature(graphe_.lSelectionGauche + arrondi(dx));
        graphe_.lSelectionDroite = sature(graphe_.lSelectionDroite + arrondi(dx));
        graphe_.lSelectionHaut = sature(graphe_.lSelectionHaut + arrondi(dy));
        graphe_.lSelectionBas = sature(graphe_.lSelectionBas + arrondi(dy));
        r.dessin = Dessin::Deplacement;
        r.rectangle = true;
        // A move event with no pointer change leaves the document unmodified.
        r.modifie = dx != 0 || dy != 0;
    } else if (graphe_.bRectangleElastique) {
        rectangleVers(sature(arrondi(x)), sature(arrondi(y)));
        r.dessin = Dessin::Deplacement;
        r.rectangle = true;
    } else if (bTraceLien) {
        // Over no target the last target found is kept and nothing is drawn.
        if (const int n = BoiteSous(x, y, Zone::CibleLien)) {
            iEcranCibleLien = static_cast<int16_t>(n);
            r.dessin = Dessin::LienProvisoire;
        }
    } else {
        // No gesture under way: only the shown image is brought up to date.
        r.dessin = Dessin::Actualiser;
    }
    return r;
}

GesteGraphe::Reponse GesteGraphe::Relachement(float x, float y)
{
    Reponse r;
    if (bDeplacementBoite) {
        Graphe::FixePoint(graphe_.Position(iBoiteDeplacee), sature(arrondi(x)), sature(arrondi(y)));
        bDeplacementBoite = false;
        r.modifie = true;
    } else if (bDeplacementSelection) {
        bDeplacementSelection = false;
    } else if (graphe_.bRectangleElastique) {
        // Ends the band and flags each box whose reference point lies in it, half-open as in
        // BoiteSous, recording where it stands for a later restore; every other row loses its
        // flag.
        graphe_.bRectangleElastique = false;
        graphe_.bSelection = true;
        rectangleVers(sature(arrondi(x)), sature(arrondi(y)));
        for (int i = 1; i <= Graphe::kEcrans; ++i) {
            const PointGraphe p = graphe_.Position(i);
            SelectionEcran& s = graphe_.SelectionEcrans[static_cast<size_t>(i)];
            if (graphe_.lSelectionGauche <= p.X && p.X < graphe_.lSelectionDroite &&
                graphe_.lSelectionHaut <= p.Y && p.Y < graphe_.lSelectionBas)
                s = SelectionEcran{1, p.X, p.Y};
            else
                s.Selection = 0;
        }
        r.dessin = Dessin::Rectangle;
    } else if (bTraceLien) {
        bTraceLien = false;
        // A release over a box names it (the area the moves follow, else anywhere on a box: a
        // tall box reaches far beyond that area); over empty chart the last box passed over
        // stands, and with none since the press there is no target.
        int n = BoiteSous(x, y, Zone::CibleLien);
        if (n == 0)
            n = BoiteSous(x, y, Zone::Boite);
        if (n != 0)
            iEcranCibleLien = static_cast<int16_t>(n);
        r.ouvrirDialogue = iEcranCibleLien != 0;
    } else {
        // A release with no gesture under way drops any band and selection and asks for a full
        // redraw.
        graphe_.bRectangleElastique = false;
        graphe_.bSelection = false;
        r.dessin = Dessin::Rafraichissement;
    }
    return r;
}

// Near an edge (50 pixels) a bar steps 6 units, so 60 pixels of chart: at x 30 with H value 0,
// last applied 0 and bounds 200/-200, the value becomes 6 and every box moves 60 pixels right. A
// step is taken only when the new value lies strictly inside the bounds, so the value stops short
// of an end instead of being clamped to it; a corner can step both bars.
bool GesteGraphe::DefilementAutoGraphe(float x, float y, int largeur, int hauteur)
{
    bool change = false;
    auto pas = [&](BarreGraphe& barre, int delta, bool horizontal) {
        const int v = barre.Value + delta;
        if (v < barre.Min && v > barre.Max) {
            if (horizontal)
                graphe_.ChangeValeurH(v);
            else
                graphe_.ChangeValeurV(v);
            change = true;
        }
    };
    if (x < 50)
        pas(graphe_.HScroll1, 6, true);
    if (x > static_cast<float>(largeur - 50))
        pas(graphe_.HScroll1, -6, true);
    if (y < 50)
        pas(graphe_.VScroll1, 6, false);
    if (y > static_cast<float>(hauteur - 50))
        pas(graphe_.VScroll1, -6, false);
    return change;
}
