#include "ChoixTouches.h"

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "UtilitairesFenetre.h"
#include "platform/ui/Twips.h"

using ravlin::platform::twipsRect;
using ravlin::platform::twipsSize;

namespace {
const char* const kLibelles[25] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                   "9",  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                   "F9", "Fl\xC3\xA8" "che Gauche", "Fl\xC3\xA8" "che Droite",
                                   "Fl\xC3\xA8" "che Haut", "Fl\xC3\xA8" "che Bas", "ESC", "Enter"};
// Design sizes of the arrows, ESC and Enter, in twips.
constexpr int kTailles[6][2] = {{1905, 300}, {1485, 375}, {1260, 375}, {1170, 375}, {1110, 375}, {675, 300}};
}

ChoixTouches::ChoixTouches(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("ChoixTouches");
    // Left open, it must not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Choix de la touche de transition"));
    setFixedSize(twipsSize(4365, 6090));
    for (int k = 0; k < 25; ++k) {
        auto* o = new QRadioButton(QString::fromUtf8(kLibelles[k]), this);
        o->setObjectName(QString("Option1_%1").arg(k));
        Option1[static_cast<size_t>(k)] = o;
    }
    Command1 = new QPushButton(QStringLiteral("Valider"), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(twipsRect(2730, 165, 1455, 615));
    Command2 = new QPushButton(QStringLiteral("Annuler"), this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(twipsRect(2745, 945, 1455, 615));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    decharge();
}

void ChoixTouches::Ouvrir()
{
    for (int k = 0; k < 25; ++k) {
        QRect r;
        if (k <= 9)
            r = twipsRect(360, 240 + 330 * k, 525, 255);
        else if (k <= 18)
            r = twipsRect(1395, 240 + 330 * (k - 10), 675, 300);
        else
            r = twipsRect(360, 240 + 330 * (k - 9), kTailles[k - 19][0], kTailles[k - 19][1]);
        // Wide enough for the whole caption in this platform's font, which may be wider than
        // the one the design was measured in.
        QRadioButton* o = Option1[static_cast<size_t>(k)];
        r.setWidth(std::max(r.width(), o->sizeHint().width()));
        o->setGeometry(r);
    }
    show();
    MetPremierPlan(*this);
    raise();
    activateWindow();
    // The option that takes the focus is the chosen one.
    Option1[0]->setFocus();
    Option1[0]->setChecked(true);
}

int ChoixTouches::ToucheChoisie() const
{
    for (int k = 0; k < 25; ++k)
        if (Option1[static_cast<size_t>(k)]->isChecked())
            return k;
    return -1;
}

void ChoixTouches::Command1_Click()
{
    const int k = ToucheChoisie();
    if (k >= 0 && valider)
        valider(k);
    decharge();
}

void ChoixTouches::Command2_Click()
{
    decharge();
}

// Closing unloads the dialog: its next opening starts with no option chosen.
void ChoixTouches::decharge()
{
    hide();
    for (QRadioButton* o : Option1) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}
