#pragma once
// Window services the programs used the platform's window calls for.

#include <QImage>
#include <QSize>

class QWidget;

namespace ravlin::platform {

// Puts a top-level window above all others (on = true) or back among them. The window keeps
// its position, size and visibility.
void setTopmost(QWidget& window, bool on);
bool isTopmost(const QWidget& window);

// A dialog about to open over a program that shows a topmost window of its own joins the
// topmost band too, so that it never opens unseen beneath that window.
void keepAboveTopmost(QWidget& dialog);

// Resolution in pixels of the screen that shows the widget (the primary screen for null or a
// hidden widget); an empty size when there is no screen at all.
QSize screenResolution(const QWidget* widget = nullptr);

// The window as it is drawn (client area and children), as an image.
QImage captureWindow(QWidget& window);
// The whole screen (a Print Screen capture); a null image when the platform cannot grab it.
QImage captureScreen(const QWidget* onScreenOf = nullptr);

}  // namespace ravlin::platform
