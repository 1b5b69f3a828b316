#pragma once
#include <QWidget>
#include <functional>

#include "EtatGenerateur.h"

class QFrame;
class QPixmap;
class QLabel;
class QTimer;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// The splash picture, also the program's icon on the desktop.
QPixmap ImageIntro();

// The splash window: sets the default model, loads the language table, then after 2100 ms,
// a click or a key press leaves and shows the main window.
class Intro : public QWidget {
    Q_OBJECT
public:
    using Suite = std::function<void()>;

    Intro(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues,
          const ravlin::platform::Settings& reglages, Suite afficherPrincipale, QWidget* parent = nullptr);

    QFrame* Frame1;
    QLabel* Image1;
    QLabel* lblCompanyProduct;
    QLabel* lblVersion;
    QLabel* lblAvertissement;
    QTimer* Timer1;

    void Form_Load();
    void Frame1_Click();
    void Timer1_Timer();
    void Form_KeyPress(int codeTouche);

    bool Quitte() const { return quitte_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    void LitFichierLangue();
    void Quitter();

    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
    Suite afficherPrincipale_;
    bool quitte_ = false;
};

// The program's version: 3.0.6.
inline constexpr int kVersionMajeure = 3;
inline constexpr int kVersionMineure = 0;
inline constexpr int kVersionRevision = 6;
// Application name of the designer's per-user settings.
inline constexpr const char* kAppReglages = "Generator";
