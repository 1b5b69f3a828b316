#pragma once
#include <QWidget>
#include <array>
#include <functional>

class QPushButton;
class QRadioButton;

// The transition-key dialog: which key of the link's source screen leads to its target.
// Shown without being modal; "Valider" hands the chosen key (0 to 24, key-table order) over.
class ChoixTouches : public QWidget {
    Q_OBJECT
public:
    explicit ChoixTouches(QWidget* parent = nullptr);

    std::array<QRadioButton*, 25> Option1{};
    QPushButton* Command1;
    QPushButton* Command2;

    // Called by "Valider" with the chosen key.
    std::function<void(int touche)> valider;

    // Lays the options out, shows the dialog topmost and gives key 0 the focus (and the choice).
    void Ouvrir();
    void Command1_Click();
    void Command2_Click();
    // The chosen key, -1 for none.
    int ToucheChoisie() const;

private:
    void decharge();
};
