#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

// The chart's picture surface. With the persistent image on, drawing goes into the image that
// every repaint shows; with it off, drawing goes onto a working copy of that image and lasts
// until the next full redraw.
class SurfaceGraphe : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceGraphe(QWidget* parent = nullptr);

    void setAutoRedraw(bool actif);
    bool AutoRedraw() const { return autoRedraw_; }
    // The image that drawing goes into now, as large as the surface.
    QImage& Cible();
    const QImage& Persistante() const { return persistante_; }
    // What the surface shows.
    const QImage& Affichee() const { return autoRedraw_ ? persistante_ : vue_; }
    void Cls();
    void setBackColor(const QColor& couleur) { fond_ = couleur; }
    QColor BackColor() const { return fond_; }
    void Refresh() { update(); }
    void setPointeurDeplacement(bool deplacement);

    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; pixels of the surface.
    std::function<void(int bouton, int shift, float x, float y)> Out_MouseDown;
    std::function<void(int bouton, int shift, float x, float y)> Out_MouseMove;
    std::function<void(int bouton, int shift, float x, float y)> Out_MouseUp;
    std::function<void(int code)> Out_KeyPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A hidden surface gets its resize event only when shown again: what is drawn before then
    // must already have the room of the new size.
    void suitTaille(QSize taille);

    QImage persistante_;
    QImage vue_;
    QColor fond_{0, 128, 128};
    bool autoRedraw_ = false;
};
