#pragma once
// A status bar of two text panels: 1 the line and network state, 2 the messages.
#include <QLabel>
#include <QStatusBar>

class BarreEtat : public QStatusBar {
public:
    explicit BarreEtat(QWidget* parent = nullptr) : QStatusBar(parent)
    {
        for (auto*& p : Panels) {
            p = new QLabel(this);
            p->setFrameShape(QFrame::Panel);
            p->setFrameShadow(QFrame::Sunken);
            addWidget(p, 1);
        }
        setSizeGripEnabled(false);
    }
    QString Panel(int index) const { return Panels[index - 1]->text(); }
    void setPanel(int index, const QString& texte) { Panels[index - 1]->setText(texte); }

    QLabel* Panels[2];
};
