#include "ImageTouche.h"

#include <QMouseEvent>

ImageTouche::ImageTouche(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageTouche::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ImageTouche::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release over the key counts, as a click does.
    if (rect().contains(event->position().toPoint()) && boutonRelache)
        boutonRelache(event->button());
}

void ImageTouche::mouseMoveEvent(QMouseEvent*)
{
    if (survol)
        survol();
}
