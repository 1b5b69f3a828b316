/*
 * Builds a fixed-size dialog, laid out in twips, where two radio buttons choose the save format,
 * and records the choice in the shared state. Form_Load checks the option that matches
 * iFormatSauvegarde. OK stores 0 or 1 and sets iFormatChoisi to 1; cancel stores -1.
 */
#include "FormAntenne.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "QtTexte.h"
#include "platform/ui/Twips.h"

using ravlin::platform::twipsRect;
using ravlin::platform::twipsSize;

FormAntenne::FormAntenne(EtatGenerateur& etat, QWidget* parent) : QDialog(parent), etat_(etat)
{
    setObjectName("FormAntenne");
    setWindowTitle("Ravlin");
    setFixedSize(twipsSize(3780, 2505));
    Frame1 = new QGroupBox(QString::fromUtf8("Format de Sauvegarde"), this);
    Frame1->setGeometry(twipsRect(180, 150, 3405, 1365));
    Option1 = new QRadioButton("Ravlin V2.2", Frame1);
    Option1->setGeometry(twipsRect(210, 330, 2745, 375));
    Option2 = new QRadioButton("Ravlin V3.0", Frame1);
    Option2->setGeometry(twipsRect(210, 840, 2715, 315));
    Command1 = new QPushButton("&Ok", this);
    Command1->setGeometry(twipsRect(270, 1860, 1215, 435));
    Command1->setDefault(true);
    Command2 = new QPushButton("&Annulation", this);
    Command2->setGeometry(twipsRect(2040, 1860, 1215, 435));
    connect(Command1, &QPushButton::clicked, this, &FormAntenne::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormAntenne::Command2_Click);
    Form_Load();
}

void FormAntenne::Form_Load()
{
    Frame1->setTitle(Q(etat_.Texte(266)));
    Command2->setText(Q(etat_.Texte(325)));
    // Any nonzero value checks the second option, including the -1 left by an earlier cancel.
    if (etat_.iFormatSauvegarde != 0)
        Option2->setChecked(true);
    else
        Option1->setChecked(true);
}

void FormAntenne::Command1_Click()
{
    if (Option1->isChecked()) {
        // The first option stores 0 and the second stores 1, the value Generateur::Form_Load uses
        // as the default.
        etat_.iFormatSauvegarde = 0;
        etat_.iFormatChoisi = 1;
    } else if (Option2->isChecked()) {
        etat_.iFormatSauvegarde = 1;
        etat_.iFormatChoisi = 1;
    }
    accept();
}

void FormAntenne::Command2_Click()
{
    // -1 marks the cancel; iFormatChoisi is left as it was.
    etat_.iFormatSauvegarde = -1;
    reject();
}
