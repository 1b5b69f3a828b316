#pragma once
// A base-station control on a standalone loop, its link control on a simulated network of two
// base stations (1 and 2) on a pseudo-terminal, with terminals 10 to 20 in its .kvt file.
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
#include "platform/events/StandaloneEventLoop.h"
#include "radio/kvt/Globale.h"
#include "runtime/basestation/RavlinKvtRF.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtimehost/ScriptedHost.h"
#include "testkit/ecr/RuntimeScreens.h"

namespace ravlin::runtime::test {

using namespace std::chrono_literals;

// A radio terminal behind a simulated base station, sending terminal messages as radio frames.
class KvtTerminal {
public:
    KvtTerminal(testkit::BaseStationSim& sim, std::uint16_t station, std::int16_t dev, std::int16_t address)
        : sim_(sim), station_(station), dev_(dev), address_(address) {}

    std::string send(int mode, const std::string& data)
    {
        synchro_ = static_cast<std::int16_t>(synchro_ % 999 + 1);
        tMessage m;
        m.iTermAddress = address_;
        m.iSynchro = synchro_;
        m.sEchoCode = "K" + std::to_string(synchro_ % 10) + "Q";
        m.iScreen = screen_;
        m.sContent = std::to_string(mode) + data;
        last_ = BuildMessageBody(m);
        return repeat();
    }
    std::string repeat()
    {
        sim_.queueTerminalFrame(station_, testkit::BaseStationSim::terminalFrame(
                                              static_cast<std::uint16_t>(dev_), 4, counter_++,
                                              testkit::Bytes(last_.begin(), last_.end())));
        return last_;
    }
    // A frame lost on the air: the frame counter moves on without a frame.
    void loseFrame() { ++counter_; }
    // The terminal resynchronises (its description in the frame); its frames count from 0 again.
    void resync()
    {
        sim_.queueTerminalFrame(station_, testkit::BaseStationSim::terminalFrame(static_cast<std::uint16_t>(dev_), 8, 0,
                                                                              testkit::Bytes{0x00, 0x01, 3, 7, 0x34, 0x12}));
        counter_ = 0;
    }
    // The messages the control sent to this terminal, unpacked, in order.
    std::vector<tMessage> received() const
    {
        std::vector<tMessage> out;
        for (const auto& d : sim_.dataReceived(station_)) {
            // Terminal number (16-bit), flags (0x80: digit pairs packed), header word, data.
            // Only two-way data (frame type 4); the answer to a resynchronisation is the library's.
            if (d.size() < 5 || (d[0] | (d[1] << 8)) != dev_ || (d[4] >> 4) != 4)
                continue;
            const std::string body = testkit::BaseStationSim::terminalText(d);
            out.push_back(ParseIpMessage("|" + body));
        }
        return out;
    }
    void setScreen(std::int16_t s) { screen_ = s; }
    std::int16_t synchro() const { return synchro_; }
    std::int16_t dev() const { return dev_; }
    std::int16_t address() const { return address_; }

private:
    testkit::BaseStationSim& sim_;
    std::uint16_t station_;
    std::int16_t dev_;
    std::int16_t address_;
    std::int16_t synchro_ = 0;
    std::int16_t screen_ = 0;
    std::uint16_t counter_ = 1;
    std::string last_;
};

class KvtFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ravlin-kvtrf-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        dir_ = tmpl;
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "config");
        ::setenv("RAVLIN_DATA_DIR", (dir_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        sim_ = std::make_unique<testkit::BaseStationSim>();
        ::setenv("RAVLIN_COM1", sim_->slavePath().c_str(), 1);
        sim_->addStation(1);
        sim_->addStation(2);
        linkcontrol::QDXCCTLOptions options;
        options.libraryPath = RAVLIN_QDXCLI32_PATH;
        control_ = std::make_unique<RavlinKvtRF>(loop_, options);
        control_->setTraceListener([this](const std::string& l) { trace_.push_back(l); });
    }

    void TearDown() override
    {
        if (HasFailure()) {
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
        if (HasFailure())
            for (std::size_t i = trace_.size() > 60 ? trace_.size() - 60 : 0; i < trace_.size(); ++i)
                std::cerr << "trace: " << trace_[i] << "\n";
        control_.reset();
        sim_.reset();
        std::filesystem::remove_all(dir_);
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
        const std::string p = (dir_ / "app.ecr").string();
        EXPECT_TRUE(testkit::ecr::writeRuntimeApplication(p, model, count));
        EXPECT_TRUE(reference_.load(p, count));
        return p;
    }
    std::string network(std::vector<std::int16_t> stations = {1, 2}, std::int16_t first = 10, std::int16_t last = 20)
    {
        testkit::ControleKvtMemoire c;
        for (auto s : stations) {
            c.addSatellite(s);
            c.setSatelliteEnabled(s, 1);
        }
        for (std::int16_t d = first; d <= last; ++d)
            c.addDevice(d);
        kvt::EtatProgrammeKvt etat;
        etat.premierTerminal = first;
        etat.dernierTerminal = last;
        const auto p = (dir_ / "net.kvt").string();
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
        if (!wait([&] { return sim_->radioOn(1) && sim_->radioOn(2); }))
            return false;
        const auto p1 = sim_->newPolls(1), p2 = sim_->newPolls(2);
        return wait([&] { return sim_->newPolls(1) > p1 && sim_->newPolls(2) > p2; });
    }
    // Serves the loop until pred holds; pred may watch the simulator.
    bool wait(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
            if (loop_.processEventsUntil(pred, 5ms))
                return true;
        return pred();
    }

    std::filesystem::path dir_;
    platform::StandaloneEventLoop loop_;
    std::unique_ptr<testkit::BaseStationSim> sim_;
    std::unique_ptr<RavlinKvtRF> control_;
    std::vector<std::string> trace_;
    testkit::ReferenceScreens reference_;
};

}  // namespace ravlin::runtime::test
