#pragma once
// A picture box with a persistent image: what is drawn into image() stays until clear(), is
// repainted on every expose and can be read back (printing, captures). Mouse input is forwarded
// as signals with positions in pixels of the surface.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace ravlin::platform {

class PictureSurface : public QWidget {
    Q_OBJECT
public:
    explicit PictureSurface(QWidget* parent = nullptr);

    // Background colour used by clear() and for area gained when the surface grows.
    void setBackColor(const QColor& colour);
    QColor backColor() const { return backColour_; }

    // Empties the picture to the background colour and repaints.
    void clear();

    // The persistent picture, the size of the surface. Draw with QPainter(&image()), then
    // call update() to show it.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void doubleClicked(Qt::MouseButton button, QPoint pos);
    void resized(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor backColour_{Qt::white};
    QImage image_;
};

}  // namespace ravlin::platform
