// The base-station control on a Qt window: its size, and its error and trace events as signals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>

#include "basestation/BaseStationSim.h"

#include "kvt/ControleKvtMemoire.h"
#include "kvt/DossierTemporaire.h"
#include "radio/kvt/Globale.h"
#include "runtime/basestation/RavlinKvtRFWidget.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;

namespace {

void application()
{
    static int argc = 1;
    static char name[] = "runtime_basestation_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
}

TEST(RavlinKvtRFWidget, KeepsItsSizeAndPassesTheLinkErrorsOn)
{
    application();
    testkit::DossierTemporaire dossier;
    ::setenv("RAVLIN_DATA_DIR", dossier.chemin().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dossier.chemin().c_str(), 1);
    ::setenv("RAVLIN_COM1", (dossier / "no-such-port").c_str(), 1);

    QWidget window;
    linkcontrol::QDXCCTLOptions options;
    options.libraryPath = RAVLIN_QDXCLI32_PATH;
    auto* control = new RavlinKvtRFWidget(&window, options);
    control->resize(500, 470);
    EXPECT_EQ(control->size(), QSize(33, 31));

    const std::string ecr = dossier / "app.ecr";
    ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(ecr, 3, 2));
    testkit::ControleKvtMemoire c;
    c.addSatellite(1);
    c.setSatelliteEnabled(1, 1);
    const std::string kvt = dossier / "net.kvt";
    ASSERT_TRUE(kvt::EcritConfiguration(kvt, c, kvt::EtatProgrammeKvt{}));

    QSignalSpy errors(control, &RavlinKvtRFWidget::ErrorEvent);
    QSignalSpy traces(control, &RavlinKvtRFWidget::Trace);
    // The serial port does not exist: the network cannot start.
    EXPECT_EQ(control->control().OpenRF(ecr, kvt), orfKorvanetError);
    EXPECT_GT(errors.count(), 0);
    bool traced = false;
    for (const auto& t : traces)
        traced = traced || t[0].toString().startsWith("[ERROR]: Error n.");
    EXPECT_TRUE(traced);
}

// Closing an open control serves the event loop while its link control releases the line: what
// waits for a window being destroyed must not reach it, and a window that lives on keeps it.
TEST(RavlinKvtRFWidget, ClosingAnOpenControlLeavesItsWindowsEventsAlone)
{
    application();
    testkit::DossierTemporaire dossier;
    ::setenv("RAVLIN_DATA_DIR", dossier.chemin().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dossier.chemin().c_str(), 1);
    ASSERT_TRUE(testkit::ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH));
    testkit::BaseStationSim sim(testkit::SimLine::Served);
    sim.serve(1);
    sim.addStation(1);
    const std::string ecr = dossier / "app.ecr";
    ASSERT_TRUE(testkit::ecr::writeRuntimeApplication(ecr, 3, 2));
    testkit::ControleKvtMemoire c;
    c.addSatellite(1);
    c.setSatelliteEnabled(1, 1);
    c.addDevice(10);
    const std::string kvt = dossier / "net.kvt";
    ASSERT_TRUE(kvt::EcritConfiguration(kvt, c, kvt::EtatProgrammeKvt{}));
    linkcontrol::QDXCCTLOptions options;
    options.libraryPath = RAVLIN_QDXCLI32_PATH;

    struct Watch : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            seen += e->type() == QEvent::User;
            return false;
        }
    } watch;

    {
        QWidget window;
        window.installEventFilter(&watch);
        auto* control = new RavlinKvtRFWidget(&window, options);
        ASSERT_EQ(control->control().OpenRF(ecr, kvt), orfOpenOk);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
        delete control;
        QCoreApplication::sendPostedEvents(&window);
        EXPECT_EQ(watch.seen, 1);
    }

    watch.seen = 0;
    auto* window = new QWidget;
    window->installEventFilter(&watch);
    // The control inside a panel: the window above it is torn down too.
    auto* control = new RavlinKvtRFWidget(new QWidget(window), options);
    ASSERT_EQ(control->control().OpenRF(ecr, kvt), orfOpenOk);
    QCoreApplication::postEvent(window, new QEvent(QEvent::User));
    delete window;
    EXPECT_EQ(watch.seen, 0);
}

}  // namespace
