#pragma once
#include <QDialog>
#include <cstdint>

#include "EtatGenerateur.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The next-screen prompt: asks for the screen a key leads to. Its outcome goes to the two
// variables it is given: the validation flag (1 after OK, 0 otherwise) and the screen number.
class FormMSG : public QDialog {
    Q_OBJECT
public:
    FormMSG(const EtatGenerateur& etat, int32_t& iSaisieValidee, int16_t& iEcranSaisi, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    // OK: a whole number from 0 to 100 is taken and the prompt closes; anything else empties
    // the box and the prompt stays open.
    void Command1_Click();
    void Command2_Click();
    void Text1_KeyPress(int& code);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    const EtatGenerateur& etat_;
    int32_t& iSaisieValidee_;
    int16_t& iEcranSaisi_;
};
