#pragma once
#include <QAbstractScrollArea>

#include "PaneCode.h"

// A read-only view of a code pane: each line in its colour, in a fixed-pitch font. Only the
// lines in sight are drawn, so a long text shows as fast as a short one.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bornes();

    PaneCode modele_;
};
