#pragma once
#include <QObject>
#include <QPoint>
#include <vector>

class CadreFenetre;
class QWidget;

// The terminal window's first place: its frame at the main window's left edge and at the top of
// the main window's client area, below the toolbar (and never above 924 twips). It is worked
// out from the frames the window manager reports and the main window's place, and worked out
// again whenever one of them changes, for as long as the terminal window stands where it was
// put: once the user has moved it, it keeps the user's place.
class PlacementLecteur : public QObject {
public:
    struct Fenetre {
        QWidget& fenetre;
        CadreFenetre& cadre;
    };
    // client: the part of the main window under its menu and toolbar.
    PlacementLecteur(Fenetre principale, QWidget& client, Fenetre lecteur);

    // Places the terminal window; from then on it follows the frames.
    void Place();
    // Where the terminal window's frame goes, as the frames are known now.
    QPoint CoinCadre() const;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void suit();

    Fenetre principale_;
    QWidget& client_;
    Fenetre lecteur_;
    bool place_ = false;
    // The client positions asked for the terminal window: standing on one of them, it has not
    // been moved by the user.
    std::vector<QPoint> demandes_;
};
