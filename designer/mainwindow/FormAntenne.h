/*
 * Declares the save-format dialog. The constructor creates its public widget pointers, and OK or
 * cancel writes the result into the EtatGenerateur it keeps by reference.
 */
#pragma once
#include <QDialog>

#include "EtatGenerateur.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// The save-format choice: "Ravlin V2.2" (version 9) or "Ravlin V3.0" (version 10).
class FormAntenne : public QDialog {
    Q_OBJECT
public:
    explicit FormAntenne(EtatGenerateur& etat, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    EtatGenerateur& etat_;
};
