/*
 * Paints a key frame widget that lets mouse input through to what lies beneath and repaints
 * whenever its colour or shape changes.
 */
#include "CadreTouche.h"

#include <QPainter>

CadreTouche::CadreTouche(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CadreTouche::FixeBorderColor(uint32_t couleur)
{
    couleur_ = couleur;
    update();
}

void CadreTouche::FixeShape(FormeCadre forme)
{
    forme_ = forme;
    update();
}

void CadreTouche::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // The colour is stored as 0x00BBGGRR, so red is the low byte.
    QPen stylo(QColor(static_cast<int>(couleur_ & 0xFF), static_cast<int>((couleur_ >> 8) & 0xFF),
                      static_cast<int>((couleur_ >> 16) & 0xFF)));
    stylo.setWidth(2);
    g.setPen(stylo);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (forme_ == FormeCadre::Cercle) {
        // A circle uses the shorter side, so it stays round inside a key that is not square.
        const double d = std::min(r.width(), r.height());
        g.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    } else {
        g.drawRoundedRect(r, 4, 4);
    }
}
