// The controls of the input-settings dialog and their arrangement in frames.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "FormSaisie.h"

// Creates every widget of the input-settings dialog, gives each its object name and places it in
// group boxes on one grid. A left column stacks the minimum-length spinner, the four option boxes,
// the input-type radios and the Clear Screen and Beep row. To its right come the 14
// mass-validation radios, then the bar-code boxes, with OK and Cancel underneath. Every pointer
// member is set here; the bar-code array slots that have no box (bit 5, and Check4 beyond bit 0)
// stay null.
void FormSaisie::creeControles()
{
    setObjectName("FormSaisie");
    setModal(false);
    setWindowTitle(QString::fromUtf8("Configuration de la saisie"));
    // Sets a widget's object name to its member name, so the widget can be found with findChild.
    auto nomme = [](QWidget* w, const char* nom) {
        w->setObjectName(nom);
        return w;
    };
    auto* colonneGauche = new QVBoxLayout;
    Frame3 = new QGroupBox(QString::fromUtf8("Nombre minimal de caractères"), this);
    nomme(Frame3, "Frame3");
    Text1 = new QLineEdit(Frame3);
    nomme(Text1, "Text1");
    VScroll1 = new QScrollBar(Qt::Vertical, Frame3);
    nomme(VScroll1, "VScroll1");
    // The minimum-length spinner runs from 0 to 64 and starts at 1.
    VScroll1->setRange(0, 64);
    VScroll1->setValue(1);
    // The top of the spinner is 0: its up arrow lowers the value.
    VScroll1->setInvertedControls(false);
    auto* l3 = new QHBoxLayout(Frame3);
    l3->addWidget(VScroll1);
    l3->addWidget(Text1);
    colonneGauche->addWidget(Frame3);

    Frame4 = new QGroupBox(this);
    nomme(Frame4, "Frame4");
    // Four independent options, stacked in one unnamed frame.
    Check1 = new QCheckBox(QString::fromUtf8("Mode Secret (saisie limitée à 16 caractères sur 1 ligne)"), Frame4);
    CheckScan = new QCheckBox(QString::fromUtf8("Lecture Laser désactivée"), Frame4);
    CheckBlocageClavier = new QCheckBox(QString::fromUtf8("Clavier bloqué"), Frame4);
    CheckInvert = new QCheckBox(QString::fromUtf8("Saisie inversée"), Frame4);
    nomme(Check1, "Check1");
    nomme(CheckScan, "CheckScan");
    nomme(CheckBlocageClavier, "CheckBlocageClavier");
    nomme(CheckInvert, "CheckInvert");
    auto* l4 = new QVBoxLayout(Frame4);
    for (QWidget* w : {Check1, CheckScan, CheckBlocageClavier, CheckInvert})
        l4->addWidget(w);
    colonneGauche->addWidget(Frame4);

    Frame1 = new QGroupBox(this);
    nomme(Frame1, "Frame1");
    Option7 = new QRadioButton(QString::fromUtf8("Saisie numérique"), Frame1);
    Option6 = new QRadioButton(QString::fromUtf8("Saisie décimale"), Frame1);
    Option5 = new QRadioButton(QString::fromUtf8("Saisie Alphanumérique"), Frame1);
    Option2 = new QCheckBox("Saisie de Masse", Frame1);
    Option1 = new QRadioButton("Saisie standard", Frame1);
    Option3 = new QRadioButton("Saisie rapide", Frame1);
    Option4 = new QRadioButton("Saisie interne", Frame1);
    Label1 = new QLabel("Ecran suivant", Frame1);
    ComboSaisieInterne = new QComboBox(Frame1);
    for (auto [w, n] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {Option7, "Option7"}, {Option6, "Option6"}, {Option5, "Option5"}, {Option2, "Option2"},
             {Option1, "Option1"}, {Option3, "Option3"}, {Option4, "Option4"}, {Label1, "Label1"},
             {ComboSaisieInterne, "ComboSaisieInterne"}})
        nomme(w, n);
    // Only the radio buttons form an exclusive group; Option2 is a check box outside it, so mass
    // input can be ticked together with any input type.
    auto* groupe = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option3, Option4, Option5, Option6, Option7})
        groupe->addButton(o);
    auto* l1 = new QVBoxLayout(Frame1);
    for (QWidget* w : {static_cast<QWidget*>(Option7), static_cast<QWidget*>(Option6),
                       static_cast<QWidget*>(Option5), static_cast<QWidget*>(Option2)})
        l1->addWidget(w);
    // Option1, Option3, Option4 and the next-screen label and combo are built and grouped, but
    // hidden.
    for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option3),
                       static_cast<QWidget*>(Option4), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(ComboSaisieInterne)})
        w->hide();
    // Because the group is exclusive, checking the hidden Option1 leaves none of the three visible
    // input-type radios checked at the start.
    Option1->setChecked(true);
    colonneGauche->addWidget(Frame1);

    Frame6 = new QGroupBox(this);
    nomme(Frame6, "Frame6");
    CheckClearScreen = new QCheckBox("Clear Screen", Frame6);
    LabelBeep = new QLabel("Beep", Frame6);
    ComboBeep = new QComboBox(Frame6);
    ComboBeep->setEditable(true);
    nomme(CheckClearScreen, "CheckClearScreen");
    nomme(LabelBeep, "LabelBeep");
    nomme(ComboBeep, "ComboBeep");
    auto* l6 = new QHBoxLayout(Frame6);
    l6->addWidget(CheckClearScreen);
    l6->addWidget(LabelBeep);
    l6->addWidget(ComboBeep);
    colonneGauche->addWidget(Frame6);

    Frame2 = new QGroupBox("Validation de saisie de masse", this);
    nomme(Frame2, "Frame2");
    auto* l2 = new QVBoxLayout(Frame2);
    auto* groupeTouches = new QButtonGroup(this);
    // 14 radio buttons are created here with no text and named OptionTouche_0 to OptionTouche_13.
    // They get their own group, so choosing one of them does not clear the input-type choice in
    // Frame1.
    for (int k = 0; k < 14; ++k) {
        auto* o = new QRadioButton(Frame2);
        o->setObjectName(QString("OptionTouche_%1").arg(k));
        groupeTouches->addButton(o);
        l2->addWidget(o);
        OptionTouche[static_cast<size_t>(k)] = o;
    }
    // The stretch keeps the radios packed at the top of the frame.
    l2->addStretch();

    Frame5 = new QGroupBox(QString::fromUtf8("Sélection des codes barres"), this);
    nomme(Frame5, "Frame5");
    auto* l5 = new QGridLayout(Frame5);
    // Creates a box in Frame5, names it after its array and bit (for example "Check2_6"), and
    // stores it at index bit.
    auto cree = [this](std::array<QCheckBox*, 7>& tableau, const char* nom, int bit, const QString& texte) {
        auto* c = new QCheckBox(texte, Frame5);
        c->setObjectName(QString("%1_%2").arg(nom).arg(bit));
        tableau[static_cast<size_t>(bit)] = c;
        return c;
    };
    // Symbology boxes from top to bottom, each with its check-digit box on its right.
    const struct {
        std::array<QCheckBox*, 7>* tableau;
        const char* nom;
        int bit;
        const char* texte;
        int controle;  // bit of its Check5 box, -1 for none
    } lignes[] = {
        {&Check3, "Check3", 0, "Code UPC - EAN", -1}, {&Check2, "Check2", 0, "Code 39 Standard", 0},
        {&Check2, "Check2", 1, "Code 39 Extended", -1}, {&Check2, "Check2", 2, "Code 2 parmi 5 Entrelacé", 1},
        {&Check2, "Check2", 6, "Code 128", -1}, {&Check2, "Check2", 4, "Code 2 parmi 5 Standard", -1},
        {&Check2, "Check2", 3, "Code ITF 14", -1}, {&Check3, "Check3", 1, "Code EAN 128", -1},
        {&Check3, "Check3", 2, "Code MONARCH", 2}, {&Check3, "Check3", 3, "Code NW7", 3},
        {&Check3, "Check3", 4, "Code 93", -1}, {&Check3, "Check3", 6, "Code Matrix 2/5", 4},
        {&Check4, "Check4", 0, "Code MSI", 6},
    };
    // Each entry of lignes takes one grid row, in table order. Its symbology box goes in column 0,
    // and when controle is not -1 a Check5 box goes in column 1. For example, the MSI entry puts
    // Check4_0 on row 12, with Check5_6 beside it.
    int rang = 0;
    for (const auto& l : lignes) {
        l5->addWidget(cree(*l.tableau, l.nom, l.bit, QString::fromUtf8(l.texte)), rang, 0);
        if (l.controle >= 0)
            l5->addWidget(cree(Check5, "Check5", l.controle, QString::fromUtf8("Avec clé de contrôle")), rang, 1);
        ++rang;
    }
    Option8 = new QCheckBox(QString::fromUtf8("Interprétation du  type de code barre."), Frame5);
    nomme(Option8, "Option8");
    LabelNbLecture = new QLabel("Nombre de codes barres :", Frame5);
    nomme(LabelNbLecture, "LabelNbLecture");
    ComboNbLecture = new QComboBox(Frame5);
    ComboNbLecture->setEditable(true);
    nomme(ComboNbLecture, "ComboNbLecture");
    // After the loop rang is 13. Option8 spans both columns on row 13, and the count label and
    // combo share row 14.
    l5->addWidget(Option8, rang++, 0, 1, 2);
    l5->addWidget(LabelNbLecture, rang, 0);
    l5->addWidget(ComboNbLecture, rang, 1);

    Command1 = new QPushButton("&OK", this);
    Command2 = new QPushButton("&Cancel", this);
    nomme(Command1, "Command1");
    nomme(Command2, "Command2");
    // Neither button is auto-default, so Enter pressed in a field of the dialog presses neither OK
    // nor Cancel.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    auto* principal = new QGridLayout(this);
    // The left column spans both grid rows, so the button row sits only under Frame2 and Frame5.
    principal->addLayout(colonneGauche, 0, 0, 2, 1);
    principal->addWidget(Frame2, 0, 1);
    principal->addWidget(Frame5, 0, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Command1);
    boutons->addWidget(Command2);
    principal->addLayout(boutons, 1, 1, 1, 2);

}
