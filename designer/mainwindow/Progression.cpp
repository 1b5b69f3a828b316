/*
 * A small tool window with one progress bar. Affiche resets it to 0 over the given maximum and
 * shows it, Valeur moves it, and Masque hides it.
 */
#include "Progression.h"

#include <QProgressBar>
#include <QVBoxLayout>

Progression::Progression(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("Progression");
    setWindowTitle("Progression");
    auto* disposition = new QVBoxLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    disposition->addWidget(ProgressBar);
    resize(320, 60);
}

void Progression::Affiche(int maximum)
{
    ProgressBar->setRange(0, maximum);
    ProgressBar->setValue(0);
    show();
}

void Progression::Valeur(int n)
{
    ProgressBar->setValue(n);
}

void Progression::Masque()
{
    hide();
}
