#pragma once
#include <QWidget>

#include "ecran/EcrivainEcr.h"

class QProgressBar;

// The small window that shows a writer's progress.
class Progression : public QWidget, public ravlin::ecran::IProgression {
    Q_OBJECT
public:
    explicit Progression(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;

    void Affiche(int maximum) override;
    void Valeur(int n) override;
    void Masque() override;
};
