// Screenshots of the uploader: the idle window, and a three-bank transfer to the simulated
// loader while the second bank goes out. Run by scripts/uploader-screenshots under Xvfb.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "CUploadDlg.h"
#include "DialogTestKit.h"
#include "TestEnv.h"
#include "loader/LoaderSim.h"
#include "platform/settings/Settings.h"
#include "platform/ui/ScriptedDialogs.h"

namespace {

// Handles pending events first so the latest changes are painted before the widget is grabbed. On
// success, the path is printed to stdout.
bool save(QWidget& w, const QString& file)
{
    QCoreApplication::processEvents();
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The output folder comes from the first argument, or "screenshots" by default, and is created
    // along with any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);

    TempFolder tmp;
    ravlin::testkit::LoaderSim sim;
    // Each line's answer comes 40 ms late, which slows the transfer enough to catch it part way.
    sim.setLineReply(ravlin::testkit::LoaderReply::late(40));
    EnvValue com1("RAVLIN_COM1", sim.slavePath());
    // Writes three banks, DEMO.H00 to DEMO.H02, of 40 identical lines each.
    for (int bank = 0; bank < 3; ++bank) {
        std::string lines;
        for (int i = 0; i < 40; ++i)
            lines += ":10000000000102030405060708090A0B0C0D0E0F78\r\n";
        tmp.write("DEMO.H0" + std::to_string(bank), lines);
    }
    ravlin::platform::Settings settings(tmp.path / "config");
    ravlin::platform::ScriptedDialogs dialogs;
    // This prepared answer closes the message box shown when the transfer ends.
    dialogs.answer(ravlin::platform::MsgAnswer::Ok);
    // The pauses between banks are shortened; the line exchanges run at their own pace.
    CUploadDlg dlg(dialogs, settings, nullptr, [](int ms) { sleepMilliseconds(ms / 10); });
    // Port index 0 is the line that RAVLIN_COM1 points at the simulator.
    dlg.m_nComNumber = 0;
    dlg.show();
    if (!waitUntil([&] { return dlg.isVisible(); }, 5000))
        return 1;
    dlg.m_Path->setText(QString::fromStdString((tmp.path / "DEMO.H00").string()));
    if (!save(dlg, out + QStringLiteral("/uploader-idle.png")))
        return 1;

    dlg.OnSend();
    // 40 lines of the first bank plus 15 of the second means the shot shows the second bank under
    // way.
    if (!waitUntil([&] { return sim.lineCount() >= 40 + 15; }, 30000)) {
        std::fprintf(stderr, "the transfer did not reach its second bank\n");
        return 1;
    }
    if (!save(dlg, out + QStringLiteral("/uploader-transfer.png")))
        return 1;
    // After the worker ends, exactly one message box must have been shown, and it must carry the
    // success text.
    if (!waitUntil([&] { return !dlg.m_bBusy; }, 60000) || dialogs.questionCount() != 1 ||
        dialogs.lastQuestion().text != QStringLiteral("Data Transfer is succefully terminated")) {
        std::fprintf(stderr, "the transfer did not end with its success box\n");
        return 1;
    }
    return 0;
}
