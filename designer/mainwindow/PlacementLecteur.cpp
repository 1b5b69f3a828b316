/*
 * Keeps the terminal window at a corner worked out from the main window. Place records the
 * requested client position and moves the window there. After that, frame changes from either
 * window and moves or resizes of the main window or its client area call suit. suit places the
 * window again only while it still stands on a position it was asked to take, so a window the user
 * has dragged elsewhere stays put.
 */
#include "PlacementLecteur.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "CadreFenetre.h"
#include "platform/ui/Twips.h"

PlacementLecteur::PlacementLecteur(Fenetre principale, QWidget& client, Fenetre lecteur)
    : principale_(principale), client_(client), lecteur_(lecteur)
{
    for (CadreFenetre* cadre : {&principale_.cadre, &lecteur_.cadre})
        connect(cadre, &CadreFenetre::Change, this, &PlacementLecteur::suit);
    principale_.fenetre.installEventFilter(this);
    client_.installEventFilter(this);
}

QPoint PlacementLecteur::CoinCadre() const
{
    // The left edge of the main window's frame is its geometry's x minus the frame's left margin.
    // A frame not yet reported counts as zero margins.
    const int gauche = principale_.fenetre.geometry().x() - principale_.cadre.Marges().value_or(QMargins()).left();
    const int haut = client_.mapToGlobal(QPoint(0, 0)).y();
    // The client area's top in screen coordinates, raised to the 924-twip floor when it lies
    // higher.
    return {gauche, std::max(haut, ravlin::platform::twipsToPixels(924))};
}

void PlacementLecteur::Place()
{
    place_ = true;
    // An unframed window is put by its client area; the frame, once reported, moves it.
    const QMargins cadre = lecteur_.cadre.Marges().value_or(QMargins());
    // The frame corner plus the terminal window's own margins gives its client position. For
    // example, corner (100, 80) with margins left 4 and top 30 gives (104, 110).
    const QPoint coin = CoinCadre() + QPoint(cadre.left(), cadre.top());
    QWidget& l = lecteur_.fenetre;
    // Every position asked for is kept once, so suit still recognises the window after the frames
    // shift the corner.
    if (std::find(demandes_.begin(), demandes_.end(), coin) == demandes_.end())
        demandes_.push_back(coin);
    // Skips setGeometry when the window is already there, so no extra move is triggered.
    if (l.geometry().topLeft() != coin)
        l.setGeometry(QRect(coin, l.size()));
}

void PlacementLecteur::suit()
{
    // Does nothing until Place has been called once.
    if (!place_)
        return;
    const QPoint ici = lecteur_.fenetre.geometry().topLeft();
    if (std::find(demandes_.begin(), demandes_.end(), ici) != demandes_.end())
        Place();
}

bool PlacementLecteur::eventFilter(QObject* objet, QEvent* event)
{
    if ((objet == &principale_.fenetre || objet == &client_) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        suit();
    return QObject::eventFilter(objet, event);
}
