#pragma once
#include <QFont>
#include <QWidget>
#include <functional>

#include "LigneAffichage.h"

// The widget of one display line: draws its line (a colour per character, the selection, the
// caret, the back colour) on a fixed character grid and forwards keys and mouse presses to the
// terminal window, which applies the editing rules on the line.
class LigneRTF : public QWidget {
    Q_OBJECT
public:
    LigneRTF(LigneAffichage& ligne, QWidget* parent = nullptr);

    LigneAffichage& ligne() { return ligne_; }
    // Font as the layouts give it: a name, a size in points and bold.
    void FixePolice(const QString& nom, double points, bool gras);
    QString NomPolice() const { return nomPolice_; }
    double TaillePoints() const { return taillePoints_; }
    bool Gras() const { return police_.bold(); }
    // Column under an x position of the widget.
    int ColonneEn(double x) const;

    // A key with a character code; Delete and the arrows edit the line directly.
    std::function<void(int& code)> touche;
    // The clipboard's text to paste, in Windows-1252; the window applies the pen.
    std::function<void(const std::string& texte)> colle;
    // A cut or an undo changed the line.
    std::function<void()> modifiee;
    std::function<void(Qt::MouseButton bouton)> boutonEnfonce;
    std::function<void()> focusRecu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double avance() const;
    // Copy, cut, paste, undo and select all; false for any other key.
    bool edition(const QKeyEvent& event);

    LigneAffichage& ligne_;
    QFont police_;
    QString nomPolice_ = "Courier New";
    double taillePoints_ = 11.25;
};
