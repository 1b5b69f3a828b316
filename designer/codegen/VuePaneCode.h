#pragma once
#include <QAbstractScrollArea>

#include "PaneCode.h"

// A read-only view of a code pane: each line in its colour, in a fixed-pitch font. Only the
// lines in sight are drawn, so a long text shows as fast as a short one. Text is selected with
// the mouse or with Shift and the arrows, Ctrl+A selects everything, Ctrl+C copies.
class VuePaneCode : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VuePaneCode(QWidget* parent = nullptr);

    const PaneCode& Modele() const { return modele_; }
    // Changes to the model show after Actualise().
    PaneCode& Modele() { return modele_; }
    void Actualise();
    // Back to the first line and column.
    void DebutTexte();

    int PremiereLigneVisible() const;
    std::string TexteSelectionne() const { return modele_.TexteEntre(ancre_, curseur_); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void bornes();
    int hauteurLigne() const;
    int avance() const;
    PaneCode::Place placeEn(QPoint point) const;
    // Moves the caret, the selection following when it is extended, and keeps the caret in sight.
    void placeCurseur(PaneCode::Place p, bool etendre);
    bool selectionClavier(const QKeyEvent& event);

    PaneCode modele_;
    PaneCode::Place ancre_;
    PaneCode::Place curseur_;
};
