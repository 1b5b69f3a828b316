#pragma once
#include <QWidget>
#include <functional>

// A click area laid over a key of the terminal picture; it draws nothing of its own.
class ImageTouche : public QWidget {
    Q_OBJECT
public:
    explicit ImageTouche(QWidget* parent = nullptr);

    std::function<void(Qt::MouseButton bouton)> boutonRelache;
    std::function<void()> survol;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
