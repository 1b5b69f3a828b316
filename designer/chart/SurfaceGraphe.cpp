/*
 * Implements the chart widget over two images of its size: persistante_ while auto-redraw is on
 * and the working copy vue_ otherwise. Cible picks the image that drawing goes into, and
 * paintEvent copies the shown one. Both images follow the widget's size through suitTaille,
 * keeping their old content at the top left on the background colour. Mouse and key events become
 * bit codes and float pixels for the Out_ callbacks, when those are set.
 */
#include "SurfaceGraphe.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
int codeBouton(Qt::MouseButtons b)
{
    // The bits combine, so left and right held together give 3.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int codeShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

QImage agrandie(const QImage& image, QSize taille, const QColor& fond)
{
    // The image is at least 1 x 1, so a zero-size widget still has one; a smaller size crops the
    // old content and a larger one fills the new room with the background.
    QImage nouvelle(taille.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    nouvelle.fill(fond);
    QPainter p(&nouvelle);
    p.drawImage(0, 0, image);
    return nouvelle;
}
}

SurfaceGraphe::SurfaceGraphe(QWidget* parent) : QWidget(parent)
{
    // The widget background is not erased first, since paintEvent covers every exposed pixel from
    // the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking sends moves without a button, with bouton 0, to Out_MouseMove.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    persistante_ = agrandie(QImage(), size(), fond_);
    vue_ = persistante_;
}

QImage& SurfaceGraphe::Cible()
{
    suitTaille(size());
    return autoRedraw_ ? persistante_ : vue_;
}

void SurfaceGraphe::suitTaille(QSize taille)
{
    if (persistante_.size() != taille.expandedTo(QSize(1, 1)))
        persistante_ = agrandie(persistante_, taille, fond_);
    if (vue_.size() != taille.expandedTo(QSize(1, 1)))
        vue_ = agrandie(vue_, taille, fond_);
}

void SurfaceGraphe::setAutoRedraw(bool actif)
{
    // Turning auto-redraw off starts the working copy from the persistent image, so the view does
    // not change; turning it on shows persistante_ and drops what only vue_ held.
    if (autoRedraw_ && !actif)
        vue_ = persistante_;
    autoRedraw_ = actif;
}

void SurfaceGraphe::Cls()
{
    // Only the current target is cleared.
    Cible().fill(fond_);
    update();
}

void SurfaceGraphe::setPointeurDeplacement(bool deplacement)
{
    if (deplacement)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

void SurfaceGraphe::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), Affichee(), event->rect());
}

void SurfaceGraphe::resizeEvent(QResizeEvent* event)
{
    suitTaille(event->size());
    QWidget::resizeEvent(event);
}

void SurfaceGraphe::mousePressEvent(QMouseEvent* event)
{
    // A press or a release reports only the button that changed, while a move reports every button
    // held.
    if (Out_MouseDown)
        Out_MouseDown(codeBouton(event->button()), codeShift(event->modifiers()),
                      static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void SurfaceGraphe::mouseMoveEvent(QMouseEvent* event)
{
    if (Out_MouseMove)
        Out_MouseMove(codeBouton(event->buttons()), codeShift(event->modifiers()),
                      static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void SurfaceGraphe::mouseReleaseEvent(QMouseEvent* event)
{
    if (Out_MouseUp)
        Out_MouseUp(codeBouton(event->button()), codeShift(event->modifiers()),
                    static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void SurfaceGraphe::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // Only a key whose text is a single UTF-16 unit reaches Out_KeyPress; keys with no text, such
    // as arrows, go to QWidget's handling.
    if (t.size() == 1 && Out_KeyPress)
        Out_KeyPress(t.at(0).unicode());
    else
        QWidget::keyPressEvent(event);
}
