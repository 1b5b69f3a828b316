#pragma once
#include <QWidget>
#include <cstdint>

#include "DispositionTerminal.h"

// The frame drawn around a key image of the terminal window while the key is usable: a
// rounded rectangle or a circle in its border colour. It takes no mouse input.
class CadreTouche : public QWidget {
    Q_OBJECT
public:
    explicit CadreTouche(QWidget* parent = nullptr);

    uint32_t BorderColor() const { return couleur_; }   // 0x00BBGGRR
    void FixeBorderColor(uint32_t couleur);
    FormeCadre Shape() const { return forme_; }
    void FixeShape(FormeCadre forme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t couleur_ = 0x80FF80;
    FormeCadre forme_ = FormeCadre::RectangleArrondi;
};
