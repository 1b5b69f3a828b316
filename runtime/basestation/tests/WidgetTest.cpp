// The base-station control on a Qt window: its size, and its error and trace events as signals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "kvt/ControleKvtMemoire.h"
#include "kvt/DossierTemporaire.h"
#include "radio/kvt/Globale.h"
#include "runtime/basestation/RavlinKvtRFWidget.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;

namespace {

TEST(RavlinKvtRFWidget, KeepsItsSizeAndPassesTheLinkErrorsOn)
{
    static int argc = 1;
    static char name[] = "runtime_basestation_widget_tests";
    static char* argv[] = {name, nullptr};
    QApplication a(argc, argv);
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

}  // namespace
