/*
 * Shows the modal next-screen prompt, with a label, a text box, an OK button and a Cancel button.
 * The outcome goes to the caller's two variables. An accepted OK sets the flag to 1 and stores the
 * screen number; Cancel, Escape or the close box sets the flag to 0. Enter in the text box runs OK
 * through the event filter, and Enter anywhere else is swallowed, so it never presses a button.
 */
#include "FormMSG.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "QtTexte.h"
#include "platform/text/BasicNumbers.h"

FormMSG::FormMSG(const EtatGenerateur& etat, int32_t& iSaisieValidee, int16_t& iEcranSaisi, QWidget* parent)
    : QDialog(parent), etat_(etat), iSaisieValidee_(iSaisieValidee), iEcranSaisi_(iEcranSaisi)
{
    setObjectName("FormMSG");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1 = new QLabel("Next Screen?", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    Command2 = new QPushButton("Annuler", this);
    Command2->setObjectName("Command2");
    // Enter belongs to the text box; neither button is the default one.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* grille = new QGridLayout(this);
    grille->addWidget(Label1, 0, 0);
    grille->addWidget(Command1, 0, 1);
    grille->addWidget(Text1, 1, 0);
    grille->addWidget(Command2, 1, 1);
    // Tab goes from the text box to OK and then to Cancel.
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Text1->installEventFilter(this);
    // The texts in the chosen language replace the built-in legends.
    Form_Load();
}

void FormMSG::Form_Load()
{
    Command2->setText(Q(etat_.Texte(325)));
    Label1->setText(Q(etat_.Texte(327)));
    Text1->clear();
}

void FormMSG::Command1_Click()
{
    // The flag is set before checking, so after an invalid entry it stays 1 while the prompt
    // remains open, until a later Cancel sets it to 0.
    iSaisieValidee_ = 1;
    std::string texte = CP(Text1->text());
    const double valeur = ravlin::text::val(texte);
    const double entier = ravlin::text::roundHalfEven(valeur);
    // 100 is the bound before rounding; below 0 nothing names a screen or "none".
    if (valeur <= 100 && entier >= 0) {
        iEcranSaisi_ = static_cast<int16_t>(entier);
        done(QDialog::Accepted);
        return;
    }
    Text1->clear();
    Text1->setFocus();
}

void FormMSG::Command2_Click()
{
    iSaisieValidee_ = 0;
    done(QDialog::Rejected);
}

void FormMSG::reject()
{
    // The close box and Escape count as Cancel.
    Command2_Click();
}

void FormMSG::Text1_KeyPress(int& code)
{
    // Only code 13 acts; any other code is left to the text box.
    if (code == 13)
        Command1_Click();
}

void FormMSG::keyPressEvent(QKeyEvent* event)
{
    // Enter outside the text box is swallowed, so QDialog never presses a button with it; Escape
    // still reaches QDialog and, through reject, counts as Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormMSG::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == Text1 && event->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(event);
        // Enter is consumed here, so the text box never sees it and OK runs once.
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            int code = 13;
            Text1_KeyPress(code);
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}
