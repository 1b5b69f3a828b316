#pragma once
#include <QWidget>

#include "IProgression.h"

class QProgressBar;

// The small window that shows the progress of a file writer or of a long task of the designer.
class Progression : public QWidget, public IProgression {
    Q_OBJECT
public:
    explicit Progression(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;

    void Affiche(int maximum) override;
    void Valeur(int n) override;
    void Masque() override;
};
