/*
 * Test fixture that sets up, for each test, a temporary directory, a simulated network of base
 * stations 1 and 2, and a control on a standalone loop. The control loads the protocol library
 * whose line the simulator serves. Helpers write the .ecr and .kvt files, build expected frames
 * from the reference read back from the same .ecr, and wait by serving the loop. TearDown prints
 * simulator counters and the end of the trace on failure, then destroys the control before the
 * simulator.
 */
#pragma once
// A base-station control on a standalone loop, its link control on a simulated network of two
// base stations (1 and 2) that serves the protocol library's COM1 in the library's own thread, with
// terminals 10 to 20 in its .kvt file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basestation/BaseStationSim.h"
#include "kvt/ControleKvtMemoire.h"
#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/kvt/Globale.h"
#include "runtime/basestation/RavlinKvtRF.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtimehost/ScriptedHost.h"
#include "runtimehost/SimTerminalKvt.h"
#include "testkit/ecr/RuntimeScreens.h"

namespace ravlin::runtime::test {

using namespace std::chrono_literals;

using KvtTerminal = testkit::SimTerminalKvt;

class KvtFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = dossier_.chemin();
        // The environment variables below point the control's data and configuration directories
        // into the temporary directory.
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "config");
        ::setenv("RAVLIN_DATA_DIR", (dir_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // The link control loads the library by its path: the one whose line the stations serve.
        ASSERT_TRUE(testkit::ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH));
        sim_ = std::make_unique<testkit::BaseStationSim>(testkit::SimLine::Served);
        sim_->serve(1);
        // Stations 1 and 2 match the stations network() enables by default.
        sim_->addStation(1);
        sim_->addStation(2);
        linkcontrol::QDXCCTLOptions options;
        options.libraryPath = RAVLIN_QDXCLI32_PATH;
        control_ = std::make_unique<RavlinKvtRF>(loop_, options);
        // Each traced step is collected so traced() can search the lines.
        control_->setTraceListener([this](const std::string& l) { trace_.push_back(l); });
    }

    void TearDown() override
    {
        // On failure, prints poll counts, queued and bad frame counts, and every frame each
        // station received, in hex.
        if (HasFailure() && sim_) {
            std::cerr << "polls " << sim_->newPolls(1) << " " << sim_->newPolls(2) << " queued " << sim_->queuedFrames(1)
                      << " " << sim_->queuedFrames(2) << " bad " << sim_->badFrames() << "\n";
            for (int st = 1; st <= 2; ++st)
                for (const auto& d : sim_->dataReceived(static_cast<std::uint16_t>(st))) {
                    std::cerr << "to station " << st << ":";
                    for (auto b : d)
                        std::cerr << " " << std::hex << int(b) << std::dec;
                    std::cerr << "\n";
                }
        }
        // Prints at most the last 60 lines: with 100 lines, those from index 40 to 99.
        if (HasFailure())
            for (std::size_t i = trace_.size() > 60 ? trace_.size() - 60 : 0; i < trace_.size(); ++i)
                std::cerr << "trace: " << trace_[i] << "\n";
        // The control goes first, so its link control closes the line while the stations still
        // serve it.
        control_.reset();
        sim_.reset();
    }

    std::string file(const std::string& name, const std::string& bytes)
    {
        const auto p = (dir_ / name).string();
        testkit::ecr::writeBytes(p, bytes);
        return p;
    }
    // The test application written by the designer's writer, also read back as the reference.
    std::string application(int model = 3, int count = 5)
    {
        // Writing and loading with the same count keeps frame() in step with the file the control
        // reads.
        const std::string p = (dir_ / "app.ecr").string();
        EXPECT_TRUE(testkit::ecr::writeRuntimeApplication(p, model, count));
        EXPECT_TRUE(reference_.load(p, count));
        return p;
    }
    std::string network(std::vector<std::int16_t> stations = {1, 2}, std::int16_t first = 10, std::int16_t last = 20,
                        const std::string& port = "COM1")
    {
        // Each listed station is added and enabled, and every device from first to last inclusive
        // is added. The defaults give eleven devices, 10 to 20.
        testkit::ControleKvtMemoire c;
        c.setCommPort(port);
        for (auto s : stations) {
            c.addSatellite(s);
            c.setSatelliteEnabled(s, 1);
        }
        for (std::int16_t d = first; d <= last; ++d)
            c.addDevice(d);
        kvt::EtatProgrammeKvt etat;
        etat.premierTerminal = first;
        etat.dernierTerminal = last;
        // The file name depends on the port, so files for COM1 and COM2 can exist side by side.
        const auto p = (dir_ / (port == "COM1" ? "net.kvt" : "net-" + port + ".kvt")).string();
        EXPECT_TRUE(kvt::EcritConfiguration(p, c, etat));
        return p;
    }
    std::string frame(int n, std::vector<std::string> lines = {}, std::string defaultInput = {})
    {
        return reference_.frame(n, 8, lines, defaultInput);
    }
    bool traced(const std::string& start) const { return testkit::traced(trace_, start); }
    // After OpenRF: every station switched on and polled since.
    bool waitPolling()
    {
        // Poll counts are taken only once both radios are on, so the new polls awaited next prove
        // that polling started after the open.
        if (!wait([&] { return sim_->radioOn(1) && sim_->radioOn(2); }))
            return false;
        const auto p1 = sim_->newPolls(1), p2 = sim_->newPolls(2);
        return wait([&] { return sim_->newPolls(1) > p1 && sim_->newPolls(2) > p2; });
    }
    // Serves the loop until pred holds; pred may watch the simulator.
    bool wait(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s)
    {
        // The loop is served in 5 ms slices. pred is checked once more after the deadline, so a
        // condition met at the last moment still counts.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
            if (loop_.processEventsUntil(pred, 5ms))
                return true;
        return pred();
    }

    // Declared first, so the temporary directory outlives every other member.
    testkit::DossierTemporaire dossier_;
    std::filesystem::path dir_;
    platform::StandaloneEventLoop loop_;
    std::unique_ptr<testkit::BaseStationSim> sim_;
    std::unique_ptr<RavlinKvtRF> control_;
    std::vector<std::string> trace_;
    testkit::ReferenceScreens reference_;
};

}  // namespace ravlin::runtime::test
