/*
 * Declares the About dialog along with the application title and version numbers it shows. The
 * dialog keeps references to the setup state, dialogs and settings it is given, so those must
 * outlive it.
 */
#pragma once
// The setup program's About box; its texts follow the language each time it is shown.
#include <QDialog>

#include "EtatSetup.h"

class QLabel;
class QPushButton;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// Shown in the window title and passed to the system-information launcher.
inline constexpr const char* kTitreApplication = "KORVANET-Setup";
inline constexpr int kVersionMajeure = 1;
inline constexpr int kVersionMineure = 3;
inline constexpr int kVersionRevision = 0;

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    FrmAbout(const EtatSetup& etat, ravlin::platform::Dialogs& dialogues,
             const ravlin::platform::Settings& reglages, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Image2;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    // Read on every paint, so the dialog follows language changes.
    const EtatSetup& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
};
