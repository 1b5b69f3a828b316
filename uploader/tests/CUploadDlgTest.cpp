/*
 * Drives CUploadDlg through a Fixture that builds it on a temporary Settings folder, scripted
 * dialog answers and a simulated loader line whose clock advances with each pause of the worker.
 * With Pauses, a test can stop the worker at its n-th pause and then release it, so abort, close
 * and destruction happen at a known point in a transfer. The tests cover the idle and busy
 * layouts, the path edit and Send, the file dialog, the progress and bank notices, the
 * end-of-transfer message boxes, a thread that cannot start, back-to-back sends, abort and close
 * during a transfer, and paths that are not regular program files.
 */
#include "CUploadDlg.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <sys/stat.h>

#include "BankIndicator.h"
#include "CSerialLine.h"
#include "DialogTestKit.h"
#include "TestEnv.h"
#include "UploaderIcons.h"
#include "UploaderSettings.h"
#include "loader/LoaderSim.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

using namespace ravlin::platform;
using namespace ravlin::testkit;

using namespace std::chrono_literals;

namespace {

// The worker's pauses, passed on the served loader's clock. A pause chosen by the test holds the
// worker until the test lets it go on, so the test decides where in a transfer it acts.
class Pauses {
public:
    explicit Pauses(LoaderSim& sim) : sim_(sim) {}

    // The dialog calls the returned function on its worker thread. It captures this, so Pauses
    // must outlive the dialog; Fixture declares pauses before dlg and resets dlg first.
    TransferSleeper sleeper()
    {
        return [this](int ms) { pause(ms); };
    }
    // The n-th pause from now holds the worker.
    void holdAfter(int n)
    {
        std::lock_guard lk(mu_);
        // Counts from the pauses already taken: with count_ at 4 and n 3, the worker holds on the
        // 7th pause overall.
        holdAt_ = count_ + n;
    }
    bool held() const
    {
        std::lock_guard lk(mu_);
        return holding_;
    }
    void release()
    {
        std::lock_guard lk(mu_);
        holding_ = false;
        // released_ is the predicate of the wait below, so a spurious wake-up cannot end a hold.
        released_ = true;
        cv_.notify_all();
    }
    // A hold that the test never ended let the worker go on by itself.
    bool overran() const
    {
        std::lock_guard lk(mu_);
        return overran_;
    }

private:
    void pause(int ms)
    {
        // The simulated clock moves by the whole pause whether or not this pause holds, so the
        // loader's time-outs follow the worker's pauses.
        sim_.advance(std::chrono::milliseconds(ms));
        std::unique_lock lk(mu_);
        // Only the pause with exactly the chosen number holds; holdAt_ starts at 0, which ++count_
        // never reaches.
        if (++count_ != holdAt_)
            return;
        holding_ = true;
        released_ = false;
        // A cap of 60 s keeps a forgotten release from hanging the test; ~Fixture then reports the
        // overrun.
        if (!cv_.wait_for(lk, 60s, [&] { return released_; })) {
            overran_ = true;
            holding_ = false;
        }
    }

    LoaderSim& sim_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    // Pauses taken so far; holdAt_ is the number that holds, and holding_ is what held() reports.
    int count_ = 0;
    int holdAt_ = 0;
    bool holding_ = false;
    bool released_ = false;
    bool overran_ = false;
};

// The line of the dialog's transfers: the served loader, or the serial port of the COM number.
enum class Line { Served, SerialPort };

// Members are built in order, so the temporary folder exists before the settings and the simulator
// before the pauses that use it.
struct Fixture {
    TempFolder tmp;
    // Settings live under the temporary folder, so each test starts with no stored values.
    Settings settings{tmp.path / "config"};
    ScriptedDialogs dialogs;
    LoaderSim sim{LoaderLine::Served};
    Pauses pauses{sim};
    std::unique_ptr<CUploadDlg> dlg;

    explicit Fixture(TransferThread::Launcher launcher = {}, Line line = Line::Served)
    {
        testApp();
        // Line::Served gives the dialog the simulator's line, and Line::SerialPort gives nullptr.
        dlg = std::make_unique<CUploadDlg>(dialogs, settings, nullptr, pauses.sleeper(), std::move(launcher),
                                           line == Line::Served ? &sim.line() : nullptr);
        dlg->show();
    }
    ~Fixture()
    {
        // The dialog goes first, so its worker, which calls into pauses and the simulator, ends
        // before they do; only then is the overrun checked.
        dlg.reset();
        EXPECT_FALSE(pauses.overran());
    }
    // The height of the busy layout: the menu bar plus the dialog body.
    int fullHeight() const { return dlg->m_Menu->height() + dialogUnitsHeight(); }
    static int dialogUnitsHeight() { return 185; }  // 114 dialog units
    // The push button and its menu item must agree.
    bool sendEnabled() const { return dlg->m_Send->isEnabled() && dlg->mnuFileSend->isEnabled(); }
    bool abortEnabled() const { return dlg->m_Abort->isEnabled() && dlg->mnuFileAbort->isEnabled(); }
    std::vector<int> icons() const
    {
        std::vector<int> out;
        for (const BankIndicator* b : dlg->m_Bank)
            out.push_back(b->iconId());
        return out;
    }
    std::vector<bool> shown() const
    {
        std::vector<bool> out;
        for (const BankIndicator* b : dlg->m_Bank)
            out.push_back(!b->isHidden());
        return out;
    }
    void busy()
    {
        // Gives the busy layout without starting a worker, so a test can feed notices by hand.
        dlg->m_bBusy = true;
        dlg->SetBusyLayout();
    }
    void notify(int code, std::int64_t value = 0, std::string text = {})
    {
        // Builds a notice with an empty last field and hands it straight to the dialog on the test
        // thread.
        dlg->OnTransferNotify({code, value, std::move(text), {}});
    }
};

// Short names for the bank icons: red waiting, green sent, yellow sending.
constexpr int R = UploaderIcons::BankWaiting;
constexpr int G = UploaderIcons::BankSent;
constexpr int Y = UploaderIcons::BankSending;

} // namespace

TEST(CUploadDlg, StartsIdleAndSendFollowsThePath)
{
    Fixture f;
    CUploadDlg& d = *f.dlg;
    EXPECT_EQ(d.windowTitle(), "Quelvanor Tolvex");
    // Idle, the dialog is 100 pixels shorter than the busy layout, with the progress and bank
    // frames hidden.
    EXPECT_EQ(d.height(), f.fullHeight() - 100);
    EXPECT_TRUE(d.m_bSmall);
    EXPECT_TRUE(d.m_Path->text().isEmpty());
    EXPECT_FALSE(f.sendEnabled());
    EXPECT_FALSE(f.abortEnabled());
    EXPECT_TRUE(d.m_Progress->isHidden());
    EXPECT_TRUE(d.m_Banks->isHidden());

    // Typing updates m_strPath and enables Send; backspacing to an empty path disables it again.
    QTest::keyClicks(d.m_Path, "x");
    EXPECT_EQ(d.m_strPath, "x");
    EXPECT_TRUE(f.sendEnabled());
    QTest::keyClick(d.m_Path, Qt::Key_Backspace);
    EXPECT_FALSE(f.sendEnabled());
    // An empty path makes OnSend return without starting a transfer.
    d.OnSend();  // nothing to send
    EXPECT_FALSE(d.m_bBusy);

    QTest::keyClicks(d.m_Path, "/some/file.hex");
    QTest::keyClick(d.m_Path, Qt::Key_Return);  // ignored
    // Return neither closes the dialog nor sends, and asks nothing.
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.m_bBusy);
    EXPECT_EQ(f.dialogs.questionCount(), 0u);

    // Set before Escape so that the save shows up as "2" in the settings.
    d.m_nComNumber = 2;
    QTest::keyClick(&d, Qt::Key_Escape);  // idle: saves and ends
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(f.settings.getRegistryString(UploaderSettings::kKey, "ComNumber"), "2");
    EXPECT_EQ(f.dialogs.questionCount(), 0u);
}

TEST(CUploadDlg, FirstRunUsesTheHomeFolderAndDefaultLine)
{
    testApp();
    TempFolder tmp;
    // HOME points into the temporary folder and no values are stored, so load falls back to the
    // home folder, COM index 0 and speed index 3.
    EnvValue home("HOME", (tmp.path / "home").string());
    Settings settings(tmp.path / "config");
    ScriptedDialogs dialogs;
    CUploadDlg d(dialogs, settings);
    EXPECT_EQ(d.m_strLastDir.toStdString(), (tmp.path / "home").string());
    EXPECT_EQ(d.m_nComNumber, 0);
    EXPECT_EQ(d.m_nBaudRate, 3);
    dialogs.answerFile(QString::fromStdString((tmp.path / "prog" / "A.hex").string()));
    // Recorded to show that the file dialog leaves the working directory as it was.
    const auto before = std::filesystem::current_path();
    d.OnOpenFile();
    const DialogQuestion& q = dialogs.lastQuestion();
    EXPECT_EQ(q.kind, DialogKind::OpenFile);
    EXPECT_EQ(q.file.initialDir.toStdString(), (tmp.path / "home").string());
    // The filter alternates descriptions and patterns, separated by "|".
    EXPECT_EQ(q.file.filter, "Single Bank (*.hex)|*.hex|Multi bank (*.h00)|*.h00");
    EXPECT_EQ(q.file.defaultExtension, "hex");
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(d.m_Path->text().toStdString(), (tmp.path / "prog" / "A.hex").string());
    // The folder of the chosen file becomes the starting folder for the next choice.
    EXPECT_EQ(d.m_strLastDir.toStdString(), (tmp.path / "prog").string());
    EXPECT_TRUE(d.m_Send->isEnabled());
    // A cancelled choice leaves m_strLastDir alone.
    dialogs.answerCancel();
    d.OnOpenFile();
    EXPECT_EQ(d.m_strLastDir.toStdString(), (tmp.path / "prog").string());
}

TEST(CUploadDlg, ProgressNamesAndBanks)
{
    Fixture f;
    CUploadDlg& d = *f.dlg;
    f.busy();
    EXPECT_EQ(d.height(), f.fullHeight());
    EXPECT_FALSE(f.sendEnabled());
    EXPECT_TRUE(f.abortEnabled());

    f.notify(TN_FILE_LINES, 0);  // an empty bank: an empty bar, not a busy indicator
    EXPECT_LT(d.m_Progress->minimum(), d.m_Progress->maximum());
    EXPECT_EQ(d.m_Progress->value(), 0);
    f.notify(TN_FILE_LINES, 70000);
    EXPECT_EQ(d.m_Progress->maximum(), 70000);  // not cut to 16 bits
    f.notify(TN_FILE_BYTES, 12345);
    // The half is the integer half of the byte count: 12345 / 2 gives 6172.
    EXPECT_EQ(d.m_Half->text(), "6172");
    EXPECT_EQ(d.m_Total->text(), "12345");
    // The bar stands at 2 after two progress notices, while the label shows the latest byte count,
    // 10.
    f.notify(TN_PROGRESS, 4);
    f.notify(TN_PROGRESS, 10);
    EXPECT_EQ(d.m_Progress->value(), 2);
    EXPECT_EQ(d.m_Download->text(), "Download 10 of 12345 bytes");

    const std::string sixty(60, 'a');
    // A 60-character name is shown whole.
    f.notify(TN_FILE_NAME, 0, sixty);
    EXPECT_EQ(d.m_Downloading->text().toStdString(), "Downloading : " + sixty);
    const std::string name = std::string(25, 'h') + "0123456789A" + std::string(25, 't');  // 61 characters
    // A 61-character name keeps its first 25 and last 25 characters around "...", dropping the
    // middle 11.
    f.notify(TN_FILE_NAME, 0, name);
    EXPECT_EQ(d.m_Downloading->text().toStdString(),
              "Downloading : " + std::string(25, 'h') + "..." + std::string(25, 't'));

    // Three banks show the frame and the first three indicators, all red.
    f.notify(TN_BANK_COUNT, 3);
    EXPECT_FALSE(d.m_Banks->isHidden());
    EXPECT_EQ(f.shown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(f.icons(), (std::vector<int>{R, R, R, R, R, R, R, R}));
    // Bank numbers start at 1: the started bank turns yellow and every earlier one turns green.
    f.notify(TN_BANK_START, 1);
    EXPECT_EQ(f.icons(), (std::vector<int>{Y, R, R, R, R, R, R, R}));
    f.notify(TN_BANK_START, 2);
    EXPECT_EQ(f.icons(), (std::vector<int>{G, Y, R, R, R, R, R, R}));
    f.notify(TN_BANK_START, 3);
    EXPECT_EQ(f.icons(), (std::vector<int>{G, G, Y, R, R, R, R, R}));
    // Ten banks still show only eight indicators, and bank 8 ends yellow.
    f.notify(TN_BANK_COUNT, 10);
    for (int k = 4; k <= 8; ++k)
        f.notify(TN_BANK_START, k);
    EXPECT_EQ(f.icons(), (std::vector<int>{G, G, G, G, G, G, G, Y}));
    EXPECT_EQ(f.shown(), std::vector<bool>(8, true));
    // Banks 9, 10 and 0 have no indicator and change nothing.
    f.notify(TN_BANK_START, 9);
    f.notify(TN_BANK_START, 10);
    f.notify(TN_BANK_START, 0);
    EXPECT_EQ(f.icons(), (std::vector<int>{G, G, G, G, G, G, G, Y}));

    f.notify(TN_ABORTED);  // resets the progress only
    EXPECT_EQ(d.m_Progress->value(), 0);
    EXPECT_TRUE(d.m_bBusy);
    EXPECT_EQ(d.height(), f.fullHeight());
    EXPECT_FALSE(f.sendEnabled());

    // The scripted OK answers the box that the finished notice brings.
    f.dialogs.answer(MsgAnswer::Ok);
    f.notify(TN_FINISHED);
    EXPECT_FALSE(d.m_bBusy);
    EXPECT_EQ(d.height(), f.fullHeight() - 100);
    EXPECT_TRUE(d.m_Banks->isHidden());
    EXPECT_EQ(f.shown(), std::vector<bool>(8, false));
    // Finishing hides the frame and every indicator and sets them all back to red.
    EXPECT_EQ(f.icons(), std::vector<int>(8, R));

    f.busy();
    f.notify(TN_BANK_COUNT, 0);  // the frame and the first indicator all the same
    EXPECT_FALSE(d.m_Banks->isHidden());
    EXPECT_EQ(f.shown(), (std::vector<bool>{true, false, false, false, false, false, false, false}));
}

TEST(CUploadDlg, EveryEndHasItsBoxAndLeavesTheDialogIdle)
{
    struct Case {
        TransferNotice notice;
        const char* text;
        const char* caption;
        MsgIcon icon;
    };
    const Case cases[] = {
        {{TN_FINISHED, 0, {}, {}}, "Data Transfer is succefully terminated", "Notice", MsgIcon::Exclamation},
        {{TN_ERR_OPEN_LINE, 0, {}, {}}, "Error opening serial line, Error:0", "Error", MsgIcon::Critical},
        {{TN_ERR_OPEN_LINE, 11, {}, {}}, "Error opening serial line, Error:11", "Error", MsgIcon::Critical},
        {{TN_ERR_HANDSHAKE, 5, {}, {}}, "Error initial handshaking, Error:5", "Error", MsgIcon::Critical},
        {{TN_ERR_OPEN_FILE, 2, "/data/PROG.H02", {}}, "Error opening file : /data/PROG.H02", "Error", MsgIcon::Critical},
        {{TN_ERR_WRITE, 5, {}, {}}, "Error writing file", "Error", MsgIcon::Critical},
        {{TN_ERR_TIMEOUT, 0, {}, {}}, "TimeOut waiting response from terminal ", "Attention", MsgIcon::Critical},
    };
    // Each case gets a fresh busy dialog with some progress. The end notice must bring one OK box
    // with its text, caption and icon, and then the idle layout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        CUploadDlg& d = *f.dlg;
        d.m_Path->setText("/data/PROG.H00");
        f.busy();
        f.notify(TN_FILE_LINES, 10);
        f.notify(TN_PROGRESS, 3);
        f.dialogs.answer(MsgAnswer::Ok);
        // The open-file error shows the notice's text rather than its value, while the line and
        // handshake errors append their value.
        d.OnTransferNotify(c.notice);
        const DialogQuestion& q = f.dialogs.lastQuestion();
        EXPECT_EQ(q.kind, DialogKind::MessageBox);
        EXPECT_EQ(q.text, c.text);
        EXPECT_EQ(q.title, c.caption);
        EXPECT_EQ(q.icon, c.icon);
        EXPECT_EQ(q.buttons, MsgButtons::Ok);
        EXPECT_FALSE(d.m_bBusy);
        EXPECT_EQ(d.height(), f.fullHeight() - 100);
        EXPECT_TRUE(f.sendEnabled());  // path and settings stay: Send can be tried again at once
        EXPECT_FALSE(f.abortEnabled());
        EXPECT_EQ(d.m_Path->text(), "/data/PROG.H00");
    }
}

TEST(CUploadDlg, AWorkerThatCannotStartGivesItsMessageThenTheIdleLayout)
{
    // The launcher throws as a failed thread start would, so OnSend must report it and leave no
    // worker and no busy state.
    Fixture f([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    CUploadDlg& d = *f.dlg;
    d.m_Path->setText("/data/P.hex");
    f.dialogs.answer(MsgAnswer::Ok);
    d.OnSend();
    EXPECT_EQ(f.dialogs.lastQuestion().text, "Error Creating Thread to send File");
    EXPECT_EQ(f.dialogs.lastQuestion().title, "Error");
    EXPECT_EQ(f.dialogs.lastQuestion().icon, MsgIcon::Critical);
    EXPECT_FALSE(d.m_bBusy);
    EXPECT_FALSE(d.workerRunning());
    EXPECT_EQ(d.height(), f.fullHeight() - 100);
    EXPECT_TRUE(f.sendEnabled());
}

TEST(CUploadDlg, SendsThreeBanksTwiceInARow)
{
    Fixture f;
    CUploadDlg& d = *f.dlg;
    const LoaderSim& sim = f.sim;
    // Speed index 3; the messages below show handshakes at 19200 and lines at 57600.
    d.m_nBaudRate = 3;
    for (const char* name : {"P.H00", "P.H01", "P.H02"})
        f.tmp.write(name, ":10\r\n:20\r\n");
    // The path names only the first bank, and the run sends all three.
    d.m_Path->setText(QString::fromStdString((f.tmp.path / "P.H00").string()));

    std::vector<int> heights;
    std::vector<std::vector<int>> iconsAtStart;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        iconsAtStart.push_back(f.icons());
        f.dialogs.answer(MsgAnswer::Ok);
        const int idleHeight = d.height();
        d.OnSend();
        EXPECT_TRUE(d.m_bBusy);
        EXPECT_EQ(d.height(), idleHeight + 100);
        EXPECT_FALSE(d.m_Progress->isHidden());
        // One transfer at a time, whatever the path edit does.
        d.m_Path->setText("/other.hex");
        EXPECT_FALSE(f.sendEnabled());
        d.OnSend();
        d.m_Path->setText(QString::fromStdString((f.tmp.path / "P.H00").string()));
        EXPECT_FALSE(f.sendEnabled());
        // Waits until the worker's last notice has brought the idle layout.
        ASSERT_TRUE(waitUntil([&] { return !d.m_bBusy; }));
        EXPECT_EQ(f.dialogs.lastQuestion().text, "Data Transfer is succefully terminated");
        EXPECT_EQ(d.height(), idleHeight);
        EXPECT_TRUE(f.sendEnabled());
        EXPECT_EQ(d.m_Download->text(), "Download 8 of 8 bytes");
        // The counts add up over the runs: one handshake and two lines for each of the three banks
        // in each run.
        EXPECT_EQ(sim.handshakeCount(), 3 * run);
        EXPECT_EQ(sim.lineCount(), 6 * run);
    }
    // The second run starts with every indicator red again.
    EXPECT_EQ(iconsAtStart[1], std::vector<int>(8, R));
    EXPECT_EQ(f.dialogs.questionCount(), 2u);
    for (const LoaderMessage& m : sim.messages())
        EXPECT_EQ(m.baud, m.handshake ? 19200 : 57600);
}

TEST(CUploadDlg, AbortAndCloseDuringATransfer)
{
    Fixture f;
    CUploadDlg& d = *f.dlg;
    // Each line waits for one read and a pause; the test holds the worker in one of them.
    f.sim.setLineReply(LoaderReply::late(100));
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += ":00\n";
    const std::string path = f.tmp.write("LONG.HEX", lines);
    d.m_Path->setText(QString::fromStdString(path));

    // Abort returns while the worker is held waiting for the second line's answer; the worker's
    // notices bring the idle layout.
    f.dialogs.answer(MsgAnswer::Ok);
    f.pauses.holdAfter(3);  // after the handshake, then on the first and the second line
    d.OnSend();
    ASSERT_TRUE(waitUntil([&] { return f.pauses.held(); }));
    // Only the first line has been answered so far.
    EXPECT_EQ(d.m_Progress->value(), 1);
    // OnAbort returns at once; the worker is still held.
    d.OnAbort();
    EXPECT_TRUE(f.pauses.held());
    EXPECT_TRUE(d.abortRequested());
    // Once released, the worker sees the request, stops before a third line and sends the notices
    // that end the transfer.
    f.pauses.release();
    ASSERT_TRUE(waitUntil([&] { return !d.m_bBusy; }));
    EXPECT_EQ(f.dialogs.lastQuestion().text, "Data Transfer is aborted by the user");
    EXPECT_EQ(f.dialogs.lastQuestion().title, "Attention");
    EXPECT_EQ(f.dialogs.lastQuestion().icon, MsgIcon::Critical);
    EXPECT_EQ(d.m_Progress->value(), 0);
    // Two lines were sent before the abort took effect.
    EXPECT_EQ(f.sim.lineCount(), 2);

    // A close asks first; Cancel leaves the transfer running.
    f.pauses.holdAfter(3);
    d.OnSend();
    ASSERT_TRUE(waitUntil([&] { return f.pauses.held(); }));
    f.dialogs.answer(MsgAnswer::Cancel);
    // Cancel answers the stop question, so the transfer goes on.
    d.OnCancel();
    const DialogQuestion& q = f.dialogs.lastQuestion();
    EXPECT_EQ(q.text, "Do you want to stop the transfer");
    EXPECT_EQ(q.title, "Attention");
    EXPECT_EQ(q.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(q.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.m_bBusy);
    EXPECT_EQ(d.m_Progress->value(), 1);
    // Two more pauses take one more line each, moving the bar from 1 to 3.
    f.pauses.holdAfter(2);
    f.pauses.release();
    ASSERT_TRUE(waitUntil([&] { return f.pauses.held(); }));
    EXPECT_EQ(d.m_Progress->value(), 3);

    // OK stops the worker, handles its last notices without boxes, saves and closes. The worker
    // goes on once the dialog waits for it.
    d.m_nBaudRate = 1;
    f.dialogs.answer(MsgAnswer::Ok);
    const std::size_t asked = f.dialogs.questionCount() + 1;
    // QTimer runs the release from the event loop, so it runs only if the dialog handles events
    // while it waits for the worker.
    QTimer::singleShot(0, [&] { f.pauses.release(); });
    d.OnCancel();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.workerRunning());
    QCoreApplication::processEvents();
    // The stop question is the only new one; the worker's last notices bring no box.
    EXPECT_EQ(f.dialogs.questionCount(), asked);
    EXPECT_EQ(f.settings.getRegistryString(UploaderSettings::kKey, "BaudRate"), "1");
    // The first run's two lines and the four of the second run.
    EXPECT_EQ(f.sim.lineCount(), 2 + 4);
    EXPECT_FALSE(f.sim.line().isOpen());
}

TEST(CUploadDlg, DestroyedDuringATransferJoinsItsWorker)
{
    Fixture f;
    f.sim.setLineReply(LoaderReply::late(100));
    f.dlg->m_Path->setText(QString::fromStdString(f.tmp.write("P.HEX", ":00\n:00\n:00\n:00\n")));
    f.pauses.holdAfter(3);
    f.dlg->OnSend();
    ASSERT_TRUE(waitUntil([&] { return f.pauses.held(); }));
    EXPECT_EQ(f.dlg->m_Progress->value(), 1);
    // The worker goes on once the dialog waits for it.
    QTimer::singleShot(0, [&] { f.pauses.release(); });
    // Destroying the dialog while its worker is held must wait for the worker and show no box.
    f.dlg.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.dialogs.questionCount(), 0u);
    // Only the two lines already under way were sent.
    EXPECT_EQ(f.sim.lineCount(), 2);
    EXPECT_FALSE(f.sim.line().isOpen());
}

// A FIFO, a device, a folder and a missing first bank named as the program each end the
// transfer with its message before any handshake, the serial port of the COM number free again.
TEST(CUploadDlg, WhatIsNoProgramFileEndsWithItsMessage)
{
    Fixture f({}, Line::SerialPort);
    CUploadDlg& d = *f.dlg;
    LoaderSim sim;
    EnvValue com1("RAVLIN_COM1", sim.slavePath());
    // COM index 0 is COM1, which the environment points at the simulator's pseudo-terminal.
    d.m_nComNumber = 0;
    std::filesystem::create_directory(f.tmp.path / "dir.hex");
    // Each expected message is the path, ": " and its reason.
    ASSERT_EQ(::mkfifo((f.tmp.path / "fifo.hex").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(f.tmp.path / "fifo.hex").string(), "is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        {(f.tmp.path / "dir.hex").string(), "is a folder, not a regular file"},
        {(f.tmp.path / "missing.h00").string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        d.m_Path->setText(QString::fromStdString(c.path));
        f.dialogs.answer(MsgAnswer::Ok);
        d.OnSend();
        ASSERT_TRUE(waitUntil([&] { return !d.m_bBusy; }));
        EXPECT_EQ(f.dialogs.lastQuestion().text.toStdString(), "Error opening file : " + c.path + ": " + c.reason);
        EXPECT_EQ(f.dialogs.lastQuestion().title, "Error");
        EXPECT_TRUE(f.sendEnabled());
    }
    // Not a byte reached the terminal, so no handshake was tried.
    EXPECT_TRUE(sim.receivedBytes().empty());
    CSerialLine again;
    // COM1 opens again, so every failed transfer released the port.
    EXPECT_EQ(again.Open(1, 19200, 2, 7, 0, 100), 1);
}

// Abort ends a transfer whose terminal keeps the handshake waiting: no line is sent.
TEST(CUploadDlg, AbortWhileTheTerminalKeepsTheHandshakeWaiting)
{
    Fixture f;
    CUploadDlg& d = *f.dlg;
    d.m_Path->setText(QString::fromStdString(f.tmp.write("P.HEX", ":00\n")));
    // The terminal never answers the handshake.
    f.sim.setHandshakeReply(LoaderReply::never());
    f.dialogs.answer(MsgAnswer::Ok);
    f.pauses.holdAfter(1);  // after the unanswered tries
    d.OnSend();
    ASSERT_TRUE(waitUntil([&] { return f.pauses.held(); }));
    d.OnAbort();
    f.pauses.release();
    ASSERT_TRUE(waitUntil([&] { return !d.m_bBusy; }));
    EXPECT_EQ(f.dialogs.lastQuestion().text, "Data Transfer is aborted by the user");
    EXPECT_TRUE(f.sendEnabled());
    // Three handshake tries went unanswered, and no line followed.
    EXPECT_EQ(f.sim.handshakeCount(), 3);
    EXPECT_EQ(f.sim.lineCount(), 0);
    EXPECT_FALSE(f.sim.line().isOpen());
}
