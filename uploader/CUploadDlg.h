#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "DialogNotifier.h"
#include "TransferThread.h"

class BankIndicator;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// The uploader's main dialog: choose a program file, send it to the terminal's loader on a
// worker thread, follow and abort the transfer.
class CUploadDlg : public QDialog {
    Q_OBJECT
public:
    // Transfers use the serial port of the COM number chosen unless a line is given.
    CUploadDlg(ravlin::platform::Dialogs& dialogs, const ravlin::platform::Settings& settings,
               QWidget* parent = nullptr, TransferSleeper sleeper = sleepMilliseconds,
               TransferThread::Launcher launcher = {}, ravlin::serial::PortLine* line = nullptr);
    ~CUploadDlg() override;

    // Controls, by their places in the dialog.
    QMenuBar* m_Menu;
    QAction* mnuFileOpen;
    QAction* mnuFileSend;
    QAction* mnuFileAbort;
    QAction* mnuFileExit;
    QAction* mnuSettingsCom;
    QAction* mnuHelpAbout;
    QProgressBar* m_Progress;    // 1003
    QPushButton* m_Abort;        // 1004
    QPushButton* m_Send;         // 1005
    QPushButton* m_Browse;       // 1007 " ... "
    QLabel* m_Zero;              // "0" at the left end of the scale
    QLabel* m_Half;              // 1009
    QLabel* m_Total;             // 1010
    QLabel* m_Download;          // 1011
    QLineEdit* m_Path;           // 1012
    QLabel* m_Downloading;       // 1013
    QGroupBox* m_Banks;          // 1014
    std::array<BankIndicator*, 8> m_Bank;  // 1015 to 1022: banks 1 to 8

    bool m_bBusy = false;
    bool m_bSmall = false;
    std::int64_t m_lTotalBytes = 0;
    QString m_strLastDir;
    int m_nComNumber = 0;
    int m_nBaudRate = 3;
    QString m_strPath;
    QString m_strDownload;
    QString m_strHalf;
    QString m_strTotal;
    QString m_strDownloading;

    bool abortRequested() const { return worker_.abortRequested(); }
    bool workerRunning() const { return worker_.running(); }

    void OnInitDialog();
    void OnAbout();
    void OnExit();
    void OnSend();
    void OnAbort();
    void OnComSettings();
    void OnOpenFile();
    void OnChangeFilePath();
    void OnTransferNotify(const TransferNotice& notice);
    void OnOK();
    void OnCancel();

    void SetIdleLayout();
    void SetBusyLayout();
    void ShowBanks(std::int64_t count);
    void SetBankState(std::int64_t bank);
    void LoadSettings();
    void SaveSettings();
    // false: fields to controls (refresh); true: controls to fields (read back).
    void UpdateData(bool saveAndValidate);

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    void setSendEnabled();
    void stopWorker();
    void error(const QString& text, const QString& caption = QStringLiteral("Error"));

    ravlin::platform::Dialogs& dialogs_;
    const ravlin::platform::Settings& settings_;
    TransferThread worker_;
    DialogNotifier notifier_;
    bool closing_ = false;  // a confirmed close waits for the worker: notices show no boxes
};
