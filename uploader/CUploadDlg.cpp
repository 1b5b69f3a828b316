/*
 * Main uploader window. It combines a menu and controls placed from dialog units, a worker that
 * sends a program file over the chosen COM line, and a notifier that carries the worker's notices
 * to OnTransferNotify. OnSend starts the worker and switches to the taller busy layout. Notices
 * update the progress bar, byte counts, file name and bank indicators, and finishing or error
 * notices return to the short idle layout. m_bBusy gates Send, while closing_ silences message
 * boxes during stopWorker's wait on the way out. The port, speed and last directory are loaded at
 * start and saved on exit.
 */
#include "CUploadDlg.h"

#include <chrono>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <climits>

#include "BankIndicator.h"
#include "CAboutDlg.h"
#include "CComSettingsDlg.h"
#include "UploaderIcons.h"
#include "UploaderSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Dialogs.h"

using namespace ravlin::platform;

namespace {

constexpr int kIdleShrink = 100;  // pixels the idle layout cuts off below the buttons
// Left edges, in dialog units, of the eight bank indicators, about 25 units apart inside the Banks
// group.
constexpr int kBankX[8] = {13, 37, 62, 87, 112, 137, 162, 187};

// The widget is returned so that creation and placement fit in one expression.
template <typename W>
W* place(W* widget, int x, int y, int width, int height)
{
    widget->setGeometry(dialogUnitsRect(x, y, width, height));
    return widget;
}

QPushButton* pushButton(QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    // Enter must not click a button: the dialog ignores it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* label(QWidget* parent, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    l->setAlignment(align | Qt::AlignTop);
    return l;
}

} // namespace

CUploadDlg::CUploadDlg(Dialogs& dialogs, const Settings& settings, QWidget* parent, TransferSleeper sleeper,
                       TransferThread::Launcher launcher, ravlin::serial::PortLine* line)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs), settings_(settings), worker_(std::move(sleeper), std::move(launcher), line), notifier_(*this)
{
    setObjectName(QStringLiteral("CUploadDlg"));
    setWindowTitle(QStringLiteral("Quelvanor Tolvex"));

    m_Menu = new QMenuBar(this);
    // The menu is drawn inside the window instead of as a native bar, so its height can be
    // measured and the client area placed under it.
    m_Menu->setNativeMenuBar(false);
    QMenu* file = m_Menu->addMenu(QStringLiteral("&File"));
    mnuFileOpen = file->addAction(QStringLiteral("&Open..."), this, &CUploadDlg::OnOpenFile);
    mnuFileSend = file->addAction(QStringLiteral("&Send"), this, &CUploadDlg::OnSend);
    mnuFileAbort = file->addAction(QStringLiteral("&Abort"), this, &CUploadDlg::OnAbort);
    file->addSeparator();
    mnuFileExit = file->addAction(QStringLiteral("&Exit"), this, &CUploadDlg::OnExit);
    mnuSettingsCom = m_Menu->addMenu(QStringLiteral("&Settings"))->addAction(QStringLiteral("&COM"), this,
                                                                             &CUploadDlg::OnComSettings);
    mnuHelpAbout = m_Menu->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"), this,
                                                                      &CUploadDlg::OnAbout);
    const int menuHeight = m_Menu->sizeHint().height();

    // The controls sit below the menu, placed from dialog units as in the template.
    auto* client = new QWidget(this);
    const QSize clientSize = dialogUnitsSize(320, 114);
    client->setGeometry(0, menuHeight, clientSize.width(), clientSize.height());
    // The menu spans the client width, which also sets the window's fixed width below.
    m_Menu->setGeometry(0, 0, clientSize.width(), menuHeight);

    m_Progress = place(new QProgressBar(client), 7, 57, 306, 14);
    m_Progress->setTextVisible(false);
    m_Abort = place(pushButton(client, {}), 223, 26, 43, 26);
    m_Abort->setToolTip(QStringLiteral("Abort"));
    m_Browse = place(pushButton(client, QStringLiteral(" ... ")), 291, 7, 22, 13);
    m_Send = place(pushButton(client, {}), 270, 26, 43, 26);
    m_Send->setToolTip(QStringLiteral("Send"));
    m_Zero = place(label(client, Qt::AlignLeft), 7, 75, 9, 10);
    m_Zero->setText(QStringLiteral("0"));
    m_Half = place(label(client, Qt::AlignHCenter), 135, 75, 31, 11);
    m_Total = place(label(client, Qt::AlignHCenter), 283, 76, 30, 11);
    m_Download = place(label(client, Qt::AlignLeft), 7, 96, 306, 11);
    m_Path = place(new QLineEdit(client), 7, 7, 280, 13);
    m_Downloading = place(label(client, Qt::AlignLeft), 7, 86, 306, 11);
    m_Banks = place(new QGroupBox(QStringLiteral(" Banks "), client), 7, 21, 211, 30);
    // The indicators belong to the client widget, not to the group box, and sit over the group at
    // the kBankX positions.
    for (int i = 0; i < 8; ++i)
        m_Bank[static_cast<std::size_t>(i)] = place(new BankIndicator(client), kBankX[i], 28, 20, 20);

    connect(m_Send, &QPushButton::clicked, this, &CUploadDlg::OnSend);
    connect(m_Abort, &QPushButton::clicked, this, &CUploadDlg::OnAbort);
    connect(m_Browse, &QPushButton::clicked, this, &CUploadDlg::OnOpenFile);
    connect(m_Path, &QLineEdit::textChanged, this, &CUploadDlg::OnChangeFilePath);

    // The window starts at full height, menu plus client; SetIdleLayout later removes kIdleShrink
    // pixels from it.
    setFixedSize(clientSize.width(), menuHeight + clientSize.height());
    // OnInitDialog runs last, once every widget it touches exists.
    OnInitDialog();
}

CUploadDlg::~CUploadDlg() { stopWorker(); }

void CUploadDlg::OnInitDialog()
{
    setWindowIcon(UploaderIcons::icon(UploaderIcons::Program));
    // Loaded settings fill the port, speed and last directory before anything can be sent.
    LoadSettings();
    m_strPath.clear();
    m_Progress->hide();
    m_bBusy = false;
    // Clearing m_bSmall makes the SetIdleLayout call below shrink the window exactly once.
    m_bSmall = false;
    m_Abort->setIcon(UploaderIcons::icon(UploaderIcons::Abort));
    m_Send->setIcon(UploaderIcons::icon(UploaderIcons::Send));
    // Each icon fits inside its button with 6 pixels of width and 4 pixels of height to spare.
    for (QPushButton* b : {m_Abort, m_Send})
        b->setIconSize(b->size() - QSize(6, 4));
    SetIdleLayout();
    UpdateData(false);
    setSendEnabled();
}

void CUploadDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strPath = m_Path->text();
        m_strDownload = m_Download->text();
        m_strHalf = m_Half->text();
        m_strTotal = m_Total->text();
        m_strDownloading = m_Downloading->text();
        return;
    }
    // The path is written back only when it differs; OnChangeFilePath reads the edit on every
    // change, so text being typed is normally equal here and left untouched.
    if (m_Path->text() != m_strPath)
        m_Path->setText(m_strPath);
    m_Download->setText(m_strDownload);
    m_Half->setText(m_strHalf);
    m_Total->setText(m_strTotal);
    m_Downloading->setText(m_strDownloading);
}

// One transfer at a time: Send waits for the end of the running one, whatever the path does.
void CUploadDlg::setSendEnabled()
{
    const bool can = !m_bBusy && !m_strPath.isEmpty();
    m_Send->setEnabled(can);
    mnuFileSend->setEnabled(can);
}

void CUploadDlg::SetIdleLayout()
{
    // A worker that has already finished is joined as soon as the window returns to idle.
    if (worker_.finished())
        worker_.join();
    m_Abort->setEnabled(false);
    mnuFileAbort->setEnabled(false);
    setSendEnabled();
    m_Banks->hide();
    for (BankIndicator* b : m_Bank) {
        b->hide();
        b->setIconId(UploaderIcons::BankWaiting);
    }
    // m_bSmall keeps the shrink from applying twice, so repeated idle calls cut 100 pixels only
    // once.
    if (!m_bSmall) {
        setFixedHeight(height() - kIdleShrink);
        m_bSmall = true;
    }
}

void CUploadDlg::SetBusyLayout()
{
    // The busy layout restores the 100 pixels only if the idle layout removed them.
    if (m_bSmall) {
        setFixedHeight(height() + kIdleShrink);
        m_bSmall = false;
    }
    setSendEnabled();
    m_Abort->setEnabled(true);
    mnuFileAbort->setEnabled(true);
    // The download text of the previous transfer is cleared before the new one starts.
    m_strDownload.clear();
    UpdateData(false);
}

void CUploadDlg::ShowBanks(std::int64_t count)
{
    m_Banks->show();
    // Bank 1 always shows; a count of 3 shows banks 1 to 3, and a count of 0 or less shows bank 1
    // only.
    for (int k = 1; k <= 8; ++k)
        if (k == 1 || k <= count)
            m_Bank[static_cast<std::size_t>(k - 1)]->show();
}

void CUploadDlg::SetBankState(std::int64_t bank)
{
    // Bank numbers outside 1 to 8 are ignored.
    if (bank < 1 || bank > 8)
        return;
    const auto k = static_cast<std::size_t>(bank);
    // Starting bank k marks the previous bank as sent: bank 3 sets m_Bank[1] to sent and m_Bank[2]
    // to sending, while bank 1 only sets m_Bank[0] to sending.
    if (k >= 2)
        m_Bank[k - 2]->setIconId(UploaderIcons::BankSent);
    m_Bank[k - 1]->setIconId(UploaderIcons::BankSending);
}

void CUploadDlg::OnSend()
{
    // The widgets are read first, so the checks below use the path as it is now typed.
    UpdateData(true);
    if (m_bBusy || m_strPath.isEmpty())
        return;
    // The previous worker has sent its last notice; it is only returning.
    worker_.join();
    m_Progress->show();
    m_bBusy = true;
    SetBusyLayout();
    // The request carries the port and speed as list indexes from the settings dialog, plus the
    // path.
    TransferRequest request{m_nComNumber, m_nBaudRate, m_strPath.toStdString()};
    // A failed start shows an error and returns the window to idle, ready for another try.
    if (!worker_.start(std::move(request), notifier_)) {
        error(QStringLiteral("Error Creating Thread to send File"));
        m_bBusy = false;
        SetIdleLayout();
    }
}

void CUploadDlg::OnAbort()
{
    // This only raises the abort flag; the window changes when the worker's notices arrive.
    if (m_bBusy)
        worker_.requestAbort();
}

void CUploadDlg::OnOK() {}

void CUploadDlg::OnCancel()
{
    if (m_bBusy) {
        // Closing during a transfer asks first; any answer but OK keeps both the transfer and the
        // window.
        if (dialogs_.messageBox(QStringLiteral("Do you want to stop the transfer"), MsgButtons::OkCancel,
                                MsgIcon::Exclamation, QStringLiteral("Attention")) != MsgAnswer::Ok)
            return;
        SaveSettings();
        // Settings are saved before waiting for the worker to stop.
        stopWorker();
    } else {
        SaveSettings();
    }
    QDialog::reject();
}

void CUploadDlg::stopWorker()
{
    // With no running worker there is nothing to wait for, and closing_ stays unset.
    if (!worker_.running())
        return;
    // closing_ is set before the abort, so notices handled in the loop below open no message
    // boxes, since both error and TN_FINISHED check it.
    closing_ = true;
    worker_.requestAbort();
    // The worker's notices are handled (without boxes) until it has returned; every step it
    // takes is bounded, so this ends.
    while (!worker_.finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents returns at once when nothing waits: no spinning on a core meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The worker has reported that it is finished, so this join returns promptly.
    worker_.join();
}

void CUploadDlg::OnExit() { OnCancel(); }

void CUploadDlg::OnAbout()
{
    CAboutDlg about;
    dialogs_.showModal(about);
}

void CUploadDlg::OnComSettings()
{
    CComSettingsDlg settings;
    settings.m_nComNumber = m_nComNumber;
    settings.m_nBaudRate = m_nBaudRate;
    // The indexes must be set before OnInitDialog, which copies them into the lists.
    settings.OnInitDialog();
    if (dialogs_.showModal(settings) != QDialog::Accepted)
        return;
    // A list left without a selection keeps its value.
    if (settings.m_nComNumber >= 0)
        m_nComNumber = settings.m_nComNumber;
    if (settings.m_nBaudRate >= 0)
        m_nBaudRate = settings.m_nBaudRate;
}

void CUploadDlg::OnOpenFile()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("Single Bank (*.hex)|*.hex|Multi bank (*.h00)|*.h00");
    options.defaultExtension = QStringLiteral("hex");
    options.initialDir = m_strLastDir;
    const auto chosen = dialogs_.openFile(options);
    if (!chosen)
        return;
    const QFileInfo info(*chosen);
    // The absolute path goes into the edit, and its folder becomes the start folder of the next
    // Open dialog and of the saved settings.
    m_strPath = info.absoluteFilePath();
    m_strLastDir = info.absolutePath();
    UpdateData(false);
    setSendEnabled();
}

void CUploadDlg::OnChangeFilePath()
{
    UpdateData(true);
    setSendEnabled();
}

void CUploadDlg::error(const QString& text, const QString& caption)
{
    // During closing, errors are dropped instead of shown, so nothing blocks stopWorker's loop.
    if (!closing_)
        dialogs_.messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
}

void CUploadDlg::OnTransferNotify(const TransferNotice& notice)
{
    // Shared ending for error notices: show the box, leave the busy state and return to the idle
    // layout.
    const auto endWithError = [this](const QString& text, const QString& caption = QStringLiteral("Error")) {
        error(text, caption);
        m_bBusy = false;
        SetIdleLayout();
    };
    switch (notice.code) {
    case TN_FINISHED:
        if (!closing_) {
            // abortRequested tells a user abort from a normal end, since both end with
            // TN_FINISHED.
            if (worker_.abortRequested())
                dialogs_.messageBox(QStringLiteral("Data Transfer is aborted by the user"), MsgButtons::Ok,
                                    MsgIcon::Critical, QStringLiteral("Attention"));
            else
                dialogs_.messageBox(QStringLiteral("Data Transfer is succefully terminated"), MsgButtons::Ok,
                                    MsgIcon::Exclamation, QStringLiteral("Notice"));
        }
        m_Progress->setValue(0);
        m_bBusy = false;
        UpdateData(false);
        SetIdleLayout();
        break;
    // This notice only resets the bar and keeps the busy layout and m_bBusy as they are.
    case TN_ABORTED:
        m_Progress->setValue(0);
        UpdateData(false);
        break;
    case TN_PROGRESS:
        // Each progress notice moves the bar one step, capped at the maximum set by TN_FILE_LINES,
        // while notice.value gives the byte count that is shown.
        m_Progress->setValue(std::min(m_Progress->value() + 1, m_Progress->maximum()));
        m_strDownload = QStringLiteral("Download %1 of %2 bytes").arg(notice.value).arg(m_lTotalBytes);
        UpdateData(false);
        break;
    case TN_ERR_OPEN_LINE:
        endWithError(QStringLiteral("Error opening serial line, Error:%1").arg(notice.value));
        break;
    case TN_ERR_HANDSHAKE:
        endWithError(QStringLiteral("Error initial handshaking, Error:%1").arg(notice.value));
        break;
    case TN_ERR_OPEN_FILE:
        // The reason after the name says what the file is when it is no program file.
        endWithError(QStringLiteral("Error opening file : ") + QString::fromStdString(notice.text) +
                     (notice.reason.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(notice.reason)));
        break;
    // The count is clamped to at most INT_MAX, so the cast to int keeps the range valid.
    case TN_FILE_LINES:
        // A range of 0 to 0 would turn the bar into a busy indicator: an empty bank shows it empty.
        m_Progress->setRange(0, static_cast<int>(std::clamp<std::int64_t>(notice.value, 1, INT_MAX)));
        m_Progress->setValue(0);
        UpdateData(false);
        break;
    case TN_FILE_BYTES:
        m_lTotalBytes = notice.value;
        // The middle label is half the total, rounded down: 1001 bytes shows 500.
        m_strHalf = QString::number(notice.value / 2);
        m_strTotal = QString::number(notice.value);
        UpdateData(false);
        break;
    case TN_FILE_NAME: {
        const QString name = QString::fromStdString(notice.text);
        // Names longer than 60 characters keep their first and last 25 around "...", which makes
        // 53 characters.
        m_strDownloading = QStringLiteral("Downloading : ") +
                           (name.size() <= 60 ? name : name.left(25) + QStringLiteral("...") + name.right(25));
        UpdateData(false);
        break;
    }
    case TN_ERR_WRITE:
        endWithError(QStringLiteral("Error writing file"));
        break;
    case TN_ERR_TIMEOUT:
        // A time-out ends the transfer like an error, but under the Attention caption and with the
        // bar reset.
        error(QStringLiteral("TimeOut waiting response from terminal "), QStringLiteral("Attention"));
        m_Progress->setValue(0);
        m_bBusy = false;
        UpdateData(false);
        SetIdleLayout();
        break;
    case TN_BANK_COUNT:
        ShowBanks(notice.value);
        UpdateData(false);
        break;
    case TN_BANK_START:
        SetBankState(notice.value);
        UpdateData(false);
        break;
    default:
        break;
    }
}

void CUploadDlg::LoadSettings()
{
    UploaderSettingsValues v;
    // The current indexes go into v before load, and the values left in v afterwards are taken
    // back.
    v.comNumber = m_nComNumber;
    v.baudRate = m_nBaudRate;
    UploaderSettings(settings_).load(v);
    m_strLastDir = QString::fromStdString(v.lastDir);
    m_nComNumber = v.comNumber;
    m_nBaudRate = v.baudRate;
}

void CUploadDlg::SaveSettings()
{
    // The last directory, port index and speed index are stored together.
    UploaderSettings(settings_).save({m_strLastDir.toStdString(), m_nComNumber, m_nBaudRate});
}
