/*
 * Tests the window helpers (topmost flag, screen size, captures), the PDF printer factory, and
 * QtDialogs, the Dialogs implementation that shows real Qt windows. Tests that need a shown dialog
 * queue a zero-delay timer before the blocking call. The timer fires inside the dialog's own event
 * loop, finds the dialog, and accepts, rejects or fills it. Temporary folders from mkdtemp hold
 * the files written and are removed afterwards.
 */
#include "platform/ui/WindowHelpers.h"
#include "platform/ui/Printing.h"
#include "platform/ui/QtDialogs.h"

#include "TestApp.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <unistd.h>

using namespace ravlin::platform;

TEST(WindowHelpers, TopmostOnAndOffKeepsTheWindowShownInPlace)
{
    testApp();
    QWidget w;
    w.setGeometry(40, 50, 200, 100);
    w.show();
    ASSERT_TRUE(w.isVisible());
    // Turning topmost on for a shown window must keep it visible and at its size.
    setTopmost(w, true);
    EXPECT_TRUE(isTopmost(w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(200, 100));
    setTopmost(w, false);
    EXPECT_FALSE(isTopmost(w));
    EXPECT_TRUE(w.isVisible());

    QWidget hidden;
    // On a hidden window the flag is still recorded and read back, but the window stays hidden.
    setTopmost(hidden, true);
    EXPECT_TRUE(isTopmost(hidden));
    EXPECT_FALSE(hidden.isVisible()) << "a hidden window is not shown by the change";
}

// A window shown but not yet placed by the window manager keeps its placement to the window
// manager: it is neither hidden nor given a position of its own.
TEST(WindowHelpers, TopmostNeitherHidesNorPlacesAShownWindow)
{
    testApp();
    struct Compteur : QObject {
        int caches = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Counts only Hide events; returning false lets every event still reach the widget.
            caches += e->type() == QEvent::Hide;
            return false;
        }
    } compteur;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        QWidget w;
        // For the off case the window is made topmost before it is shown, so the call below is a
        // real change.
        if (!on) setTopmost(w, true);
        w.show();
        // Installed after show and reset just below, so only events caused by setTopmost are
        // counted.
        w.installEventFilter(&compteur);
        compteur.caches = 0;
        setTopmost(w, on);
        EXPECT_EQ(isTopmost(w), on);
        EXPECT_EQ(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(compteur.caches, 0);
        // WA_Moved stays unset: the helper gives the window no position of its own, leaving
        // placement to the window manager.
        EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(WindowHelpers, ScreenResolutionAndCapture)
{
    testApp();
    const QSize screen = screenResolution();
    EXPECT_GT(screen.width(), 0);
    EXPECT_GT(screen.height(), 0);

    QLabel label("Ravlin");
    label.setAutoFillBackground(true);
    QPalette p = label.palette();
    p.setColor(QPalette::Window, QColor(230, 230, 240));
    label.setPalette(p);
    label.resize(120, 40);
    label.show();
    const QImage shot = captureWindow(label);
    ASSERT_FALSE(shot.isNull());
    // The capture is in device pixels; dividing by the ratio gives the logical 120 by 40.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(120, 40));
    // Pixel (1, 1) is the palette colour set above, since the label fills its own background.
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(230, 230, 240));
    captureScreen();  // may be null offscreen; must not crash
}

TEST(Printing, PdfPrinterWritesTheFile)
{
    testApp();
    const std::string dir = std::filesystem::temp_directory_path() / "ravlin-print-XXXXXX";
    std::string tmpl = dir;
    const std::string folder = ::mkdtemp(tmpl.data());
    const QString pdf = QString::fromStdString(folder + "/chart.pdf");
    {
        // The printer and the painter live in this block, so painting has ended before the file is
        // read below.
        auto printer = makePdfPrinter(pdf);
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        QPainter painter(printer.get());
        ASSERT_TRUE(painter.isActive());
        painter.drawText(100, 100, "Ecran  1");
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A finished PDF file begins with "%PDF".
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    std::filesystem::remove_all(folder);
}

TEST(QtDialogs, MessageBoxReturnsTheButtonPressed)
{
    testApp();
    QtDialogs dialogs;
    // Press the default (first) button of the box once it is up.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                box->button(QMessageBox::No)->click();
                return;
            }
        }
    });
    EXPECT_EQ(dialogs.messageBox("Enregistrer ?", MsgButtons::YesNo, MsgIcon::Information, "Ravlin"),
              MsgAnswer::No);

    QDialog form;
    // done(7) leaves the form's loop with 7, which showModal passes through unchanged.
    QTimer::singleShot(0, &form, [&form] { form.done(7); });
    EXPECT_EQ(dialogs.showModal(form), 7);
}

namespace {
// Runs fn on the first visible dialog of type T once the event loop shows it.
template <typename T, typename Fn>
void whenShown(Fn fn)
{
    // Runs at the next pass of the event loop, which is the dialog's own loop once the caller
    // blocks; if no visible T is found, the test records a failure.
    QTimer::singleShot(0, [fn] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                fn(*d);
                return;
            }
        }
        ADD_FAILURE() << "no dialog shown";
    });
}
}  // namespace

TEST(QtDialogs, FileDialogsTakeVbFiltersAndDefaultExtension)
{
    testApp();
    std::string tmpl = (std::filesystem::temp_directory_path() / "ravlin-dlg-XXXXXX").string();
    const QString dir = QString::fromStdString(::mkdtemp(tmpl.data()));
    // The file exists, so the open dialog can accept the preselected name.
    QFile(dir + "/menu.ecr").open(QIODevice::WriteOnly);
    QtDialogs dialogs;
    FileDialogOptions o;
    o.title = "Ouvrir";
    o.filter = "Fichiers \xC3\xA9" "crans (*.ecr)|*.ecr";
    o.initialDir = dir;
    o.initialFile = "menu.ecr";
    o.defaultExtension = "*.ecr";
    QStringList filters;
    whenShown<QFileDialog>([&filters](QFileDialog& d) {
        filters = d.nameFilters();
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(dialogs.openFile(o), dir + "/menu.ecr");
    // The filter reaches the dialog in Qt form, without the pattern field.
    EXPECT_EQ(filters, QStringList{"Fichiers \xC3\xA9" "crans (*.ecr)"});

    o.title = "Enregistrer sous";
    o.initialFile = "nouveau";
    whenShown<QFileDialog>([](QFileDialog& d) { QMetaObject::invokeMethod(&d, "accept"); });
    // The save dialog adds the default extension to a name that has none, so "nouveau" becomes
    // "nouveau.ecr".
    EXPECT_EQ(dialogs.saveFile(o), dir + "/nouveau.ecr");

    whenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.openFile(o), std::nullopt);

    whenShown<QInputDialog>([](QInputDialog& d) {
        d.setTextValue("12");
        d.accept();
    });
    EXPECT_EQ(dialogs.inputBox("Num\xC3\xA9ro de l'\xC3\xA9" "cran :", "", "5"), QString("12"));
    whenShown<QInputDialog>([](QInputDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.inputBox("?"), std::nullopt);
    std::filesystem::remove_all(dir.toStdString());
}

// With a topmost window of the program shown, every question opens above it, owned by the
// window that asked; without one, a question joins no topmost band.
TEST(QtDialogs, QuestionsOpenAboveTopmostWindowsOwnedByTheAskingWindow)
{
    testApp();
    QWidget principale, terminal;
    // principale is the window given to QtDialogs; terminal is made topmost afterwards, so the
    // questions have a topmost window to rise above.
    QtDialogs dialogs(&principale);
    principale.show();
    terminal.show();
    setTopmost(terminal, true);
    struct Vu {
        bool topmost = false;
        QWidget* proprietaire = nullptr;
    };
    // Makes a window active and asks the question. From inside the question's modal loop it reads
    // whether the dialog is topmost and which widget is its parent, then rejects it. vu is filled
    // before question() returns.
    const auto demande = [&](QWidget& active, const std::function<void()>& question) {
        QApplication::setActiveWindow(&active);
        Vu vu;
        QTimer::singleShot(0, [&vu] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            vu = {isTopmost(*d), d->parentWidget()};
            qobject_cast<QDialog*>(d)->reject();
        });
        question();
        return vu;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> questions{
        {"message", [&] { dialogs.messageBox("?", MsgButtons::OkCancel); }},
        {"input", [&] { dialogs.inputBox("?"); }},
        {"file", [&] { dialogs.openFile({}); }},
    };
    for (const auto& [nom, question] : questions) {
        SCOPED_TRACE(nom);
        for (QWidget* active : {&principale, &terminal}) {
            const Vu vu = demande(*active, question);
            EXPECT_TRUE(vu.topmost);
            EXPECT_EQ(vu.proprietaire, active);
        }
    }
    QDialog form(&principale);
    // A form shown through showModal is also raised above the topmost window.
    EXPECT_TRUE(demande(principale, [&] { dialogs.showModal(form); }).topmost);

    terminal.hide();
    // With the topmost window hidden, a question is no longer topmost.
    EXPECT_FALSE(demande(principale, [&] { dialogs.messageBox("?"); }).topmost);
}
