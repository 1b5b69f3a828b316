#pragma once
#include <QMargins>
#include <QObject>
#include <memory>
#include <optional>

class QWidget;

// The frame the window manager puts around a top-level window, as the window manager reports
// it: under X11 the window's _NET_FRAME_EXTENTS, elsewhere the frame Qt knows. Change() is
// emitted, from the event loop, each time the reported frame changes, so that whatever is
// placed or sized from it is done again then instead of on a guess that the window is framed.
class CadreFenetre : public QObject {
    Q_OBJECT
public:
    explicit CadreFenetre(QWidget& fenetre);
    ~CadreFenetre() override;

    // Left, top, right and bottom widths of the frame; none until the window manager has
    // reported a frame (never without one).
    std::optional<QMargins> Marges() const { return marges_; }

signals:
    void Change();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    class FiltreX11;
    // Reads the frame again and tells a change.
    void relit();
    std::optional<QMargins> lit() const;

    QWidget& fenetre_;
    std::optional<QMargins> marges_;
    std::unique_ptr<FiltreX11> filtre_;
};
