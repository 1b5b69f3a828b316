#pragma once
#include <QDialog>
#include <array>
#include <functional>

#include "EtatGenerateur.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// What the input-settings dialog needs of the main window.
struct LiensSaisie {
    std::function<int()> ecranCourant;
    // OK: the document is marked modified (caption with "*" when it has a file).
    std::function<void()> edition;
    // OK and Cancel: the toolbar's "Valider" is disabled.
    std::function<void()> desactiveValider;
};

// The input-settings dialog of a screen: scanner, keyboard, minimum length, secret and
// inverted input, keyboard mode, bar codes, beeps and clearing. Modeless; it stays bound to
// the screen it was filled from.
class FormSaisie : public QDialog {
    Q_OBJECT
public:
    FormSaisie(EtatGenerateur& etat, LiensSaisie liens, QWidget* parent = nullptr);

    QGroupBox* Frame3;
    QLineEdit* Text1;
    QScrollBar* VScroll1;
    QGroupBox* Frame4;
    QCheckBox* Check1;
    QCheckBox* CheckScan;
    QCheckBox* CheckBlocageClavier;
    QCheckBox* CheckInvert;
    QGroupBox* Frame1;
    QRadioButton* Option7;
    QRadioButton* Option6;
    QRadioButton* Option5;
    QCheckBox* Option2;
    // Never shown.
    QRadioButton* Option1;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QLabel* Label1;
    QComboBox* ComboSaisieInterne;
    QGroupBox* Frame6;
    QCheckBox* CheckClearScreen;
    QLabel* LabelBeep;
    QComboBox* ComboBeep;
    QGroupBox* Frame2;
    std::array<QRadioButton*, 14> OptionTouche{};
    QGroupBox* Frame5;
    // Bar-code boxes by bit 0 to 6; bit 5 has none, Check4 has bit 0 only.
    std::array<QCheckBox*, 7> Check2{}, Check3{}, Check4{}, Check5{};
    QCheckBox* Option8;
    QLabel* LabelNbLecture;
    QComboBox* ComboNbLecture;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    // Shows the settings of screen iEcran; OK writes them back there.
    void Remplit(int iEcran);
    int EcranRempli() const { return ecran_; }

    void CheckScan_Click();
    void ComboNbLecture_Change();
    void Option2_Click();
    void Option1_Click();
    void Option3_Click();
    void Option4_Click();
    void Text1_KeyPress(int& code);
    void Text1_Validate();
    void VScroll1_Change();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void creeControles();
    std::vector<QCheckBox*> casesCodesBarres() const;
    void optionsTouches(bool actives);

    EtatGenerateur& etat_;
    LiensSaisie liens_;
    int ecran_ = 1;
};
