// The control on a Qt window: its size, and its events as signals on the window's thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>


#include "kvt/DossierTemporaire.h"
#include "runtime/ip24/Ravlin24RFWidget.h"
#include "testkit/ecr/RuntimeScreens.h"
#include "testkit/ip24/SimTerminal24.h"

using namespace ravlin;
using namespace ravlin::runtime;

namespace {

// Never destroyed: Qt's own static objects (QTest's input device among them) outlive it at exit.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "runtime_ip24_widget_tests";
    static char* argv[] = {name, nullptr};
    // Allocated on the first call and never deleted, so every test shares one application; argc
    // and argv are static because QApplication keeps referring to them.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

TEST(Ravlin24RFWidget, KeepsItsSizeAndRaisesTransitionOnTheWindowThread)
{
    // A QApplication must exist before any widget is built.
    app();
    QWidget window;
    auto* control = new Ravlin24RFWidget(&window);
    window.resize(300, 200);
    window.show();
    // The resize request is ignored, and the control keeps the fixed size checked on the next
    // line.
    control->resize(200, 10);
    EXPECT_EQ(control->size(), QSize(33, 31));

    testkit::DossierTemporaire dossier;
    const std::string path = dossier / "app.ecr";
    ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(path, 4, 3));
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    control->control().setNetworkSettings(net);
    QSignalSpy transitions(control, &Ravlin24RFWidget::Transition);
    QSignalSpy traces(control, &Ravlin24RFWidget::Trace);
    // OpenRF writes into port the port the terminal then connects to.
    std::int32_t port = 0;
    ASSERT_EQ(control->control().OpenRF(path, port), orfOpenOk);
    // Traces arrive during OpenRF itself, before any event loop has run.
    EXPECT_GT(traces.count(), 0);

    testkit::ip24::SimTerminal24 terminal("127.0.0.2", static_cast<std::uint16_t>(port), 3);
    ASSERT_TRUE(terminal.open().ok());
    terminal.input(2, "\xE9t\xE9");
    // qWaitFor runs the event loop while it waits, and that is what delivers Transition on the
    // window thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return transitions.count() == 1; }, 5000));
    ASSERT_EQ(transitions.count(), 1);
    EXPECT_EQ(transitions[0][0].toString(), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    // Arguments 1 and 2 echo the 3 given to the terminal's constructor and the 2 given to input().
    EXPECT_EQ(transitions[0][1].toInt(), 3);
    EXPECT_EQ(transitions[0][2].toInt(), 2);
    // The terminal only sees the control's answer when it is polled, so polling happens inside the
    // wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { terminal.poll(); return terminal.answers() == 1; }, 5000));
    control->control().CloseRF();
}

}  // namespace
