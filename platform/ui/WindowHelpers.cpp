#include "platform/ui/WindowHelpers.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace ravlin::platform {

namespace {
QScreen* screenOf(const QWidget* widget)
{
    if (widget && widget->screen()) return widget->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

void setTopmost(QWidget& window, bool on)
{
    QWidget* top = window.window();
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool visible = top->isVisible();
    const QRect geometry = top->geometry();
    // Changing the flags hides the window; show it again where it was.
    top->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        top->setGeometry(geometry);
        top->show();
    }
}

bool isTopmost(const QWidget& window)
{
    return window.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QSize screenResolution(const QWidget* widget)
{
    QScreen* s = screenOf(widget);
    return s ? s->size() : QSize();
}

QImage captureWindow(QWidget& window) { return window.grab().toImage(); }

QImage captureScreen(const QWidget* onScreenOf)
{
    QScreen* s = screenOf(onScreenOf);
    if (!s) return {};
    return s->grabWindow(0).toImage();
}

}  // namespace ravlin::platform
