/*
 * Declares the About window as a top-level widget whose child widgets are public pointers created
 * by its constructor. Its handlers read the language texts, dialogs and settings through
 * references it keeps.
 */
#pragma once
#include <QWidget>
#include <string>

#include "EtatGenerateur.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// The About window.
class FormAbout : public QWidget {
    Q_OBJECT
public:
    FormAbout(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues,
              const ravlin::platform::Settings& reglages, QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QPlainTextEdit* Text1;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Line1;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // Reads a registry-style value kept in the per-user settings; false (and "") when absent.
    bool GetKeyValue(const std::string& cle, const std::string& nom, std::string& valeur) const;

private:
    // These references are bound at construction and must outlive the window.
    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
};
