/*
 * Keeps an off-screen premultiplied ARGB image the size of the widget that callers draw into and
 * read back. paintEvent copies only the exposed rectangle from it, resizeEvent carries the old
 * picture into a new image of the new size, and each mouse event is re-emitted as a signal with an
 * integer pixel position.
 */
#include "platform/ui/PictureSurface.h"

#include <QMouseEvent>
#include <QPainter>

namespace ravlin::platform {

PictureSurface::PictureSurface(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every exposed pixel itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, mouseMoved would fire only while a button is held.
    setMouseTracking(true);
    // A widget not yet shown can be 0x0; the 1x1 floor keeps image_ a real image that can be
    // filled and painted into.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image_.fill(backColour_);
}

// Nothing is refilled or repainted here; the colour takes effect at the next clear, grow or paint.
void PictureSurface::setBackColor(const QColor& colour) { backColour_ = colour; }

void PictureSurface::clear()
{
    image_.fill(backColour_);
    update();
}

void PictureSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Background goes under the image, so transparent pixels of the picture show the back colour.
    p.fillRect(event->rect(), backColour_);
    p.drawImage(event->rect(), image_, event->rect());
}

void PictureSurface::resizeEvent(QResizeEvent* event)
{
    // Keep what was drawn; new area takes the background colour.
    QImage grown(event->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    grown.fill(backColour_);
    {
        // The painter's scope ends before image_ is replaced, so it is no longer painting on
        // grown.
        QPainter p(&grown);
        // Drawn at the origin: on shrinking, the cut-off part is lost and does not come back if
        // the surface grows again.
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
    emit resized(event->size());
}

void PictureSurface::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PictureSurface::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void PictureSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked(event->button(), event->position().toPoint());
}

}  // namespace ravlin::platform
