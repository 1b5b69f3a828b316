#include "platform/ui/WindowHelpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
    Qt::WindowFlags flags = top->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // QWidget::setWindowFlags would hide the window and show it again, and a window not yet
    // placed by the window manager would come back where it stood before: the flag goes to
    // the window system as a state change of the window as it is.
    top->overrideWindowFlags(flags);
    if (QWindow* handle = top->windowHandle()) handle->setFlags(flags);
}

bool isTopmost(const QWidget& window)
{
    return window.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void keepAboveTopmost(QWidget& dialog)
{
    const QWidget* self = dialog.window();
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != self && w->isVisible() && !w->isMinimized() && isTopmost(*w)) {
            setTopmost(dialog, true);
            return;
        }
    }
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
