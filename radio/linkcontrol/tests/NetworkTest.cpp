// The control against simulated base stations through the real library, which the stations serve
// its COM1 in the library's own thread: no answer is late but by a test's will.
#include "LinkTestSupport.h"

#include "basestation/BaseStationSim.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace ravlin::linkcontrol::test {
namespace {

using namespace std::chrono_literals;
using platform::HResult;
using platform::Variant;
using testkit::BaseStationSim;
using testkit::Bytes;

constexpr std::uint8_t kTwoWay = 4;
constexpr std::uint8_t kData = 0;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

class Network : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control loads the library by its path: the one whose line the stations serve.
    ASSERT_TRUE(testkit::ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH));
    sim_ = std::make_unique<BaseStationSim>(testkit::SimLine::Served);
    sim_->serve(1);
    sim_->addStation(1);
    sim_->addStation(2);
    QDXCCTLOptions options;
    options.libraryPath = RAVLIN_QDXCLI32_PATH;
    options.clock = &clock();
    control_ = std::make_unique<QDXCCTL>(loop_, options);
    control_->Advise(&events_);
    ASSERT_EQ(control_->libraryError(), "");
  }
  void TearDown() override {
    control_.reset();
    sim_.reset();
  }
  virtual const platform::Clock& clock() const { return platform::SteadyClock::instance(); }

  // Serves the host loop until pred holds; pred may watch the simulator, so it is looked at
  // every few milliseconds as well as after each event.
  bool waitEvents(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (loop_.processEventsUntil(pred, 5ms)) return true;
    }
    return pred();
  }
  // Every listed station was switched on after it was last switched off.
  bool switchedOn(std::uint16_t id) const {
    const auto cmds = sim_->commands(id);
    const auto on = std::find(cmds.rbegin(), cmds.rend(), testkit::StationCommand{128, {10}});
    const auto off = std::find(cmds.rbegin(), cmds.rend(), testkit::StationCommand{128, {5}});
    return on != cmds.rend() && off >= on;
  }
  void openNetwork() {
    ASSERT_EQ(control_->Satellites()->Add(1), HResult::Ok);
    ASSERT_EQ(control_->Satellites()->Add(2), HResult::Ok);
    ASSERT_TRUE(control_->OpenNetwork());
    ASSERT_EQ(control_->NetworkStatus(), kNetworkOpen);
    ASSERT_TRUE(waitEvents([&] { return switchedOn(1) && switchedOn(2); })) << ::testing::PrintToString(events_.seen);
    const std::size_t polls1 = sim_->newPolls(1), polls2 = sim_->newPolls(2);
    ASSERT_TRUE(waitEvents([&] { return sim_->newPolls(1) > polls1 && sim_->newPolls(2) > polls2; }));
  }

  TempFolders folders_;
  platform::StandaloneEventLoop loop_{clock()};
  std::unique_ptr<BaseStationSim> sim_;
  EventRecorder events_;
  std::unique_ptr<QDXCCTL> control_;
};

// A control loading the library by its path reaches the lines served to the library the test
// links; another library at another path would not.
TEST(ServedLibrary, IsTheOneTheControlLoads) {
  EXPECT_TRUE(testkit::ServedLine::servesLibraryAt(RAVLIN_QDXCLI32_PATH));
  EXPECT_FALSE(testkit::ServedLine::servesLibraryAt(RAVLIN_FAKEQDX_PATH));
  EXPECT_FALSE(testkit::ServedLine::servesLibraryAt("/nonexistent/libqdxcli32.so.1"));
}

TEST_F(Network, SynchroDataEventIsAnsweredFromInsideIt) {
  ASSERT_EQ(control_->Devices()->Add(12), HResult::Ok);
  std::atomic<bool> inEvent{false};
  std::size_t pollsDuringEvent = 0;
  events_.dataHook = [&](std::int16_t sat, std::int16_t dev, std::int32_t) {
    auto d = control_->Devices()->Device(dev);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DeviceData(), Variant::text("QTY?"));
    EXPECT_EQ(d->DataLen(), 4);
    // The library's polling waits while the host handles the event.
    const std::size_t before = sim_->newPolls(sat);
    std::this_thread::sleep_for(50ms);
    pollsDuringEvent = sim_->newPolls(sat) - before;
    EXPECT_TRUE(d->DataWrite("12AB", 4));
    inEvent = true;
  };
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(12, kTwoWay, 5, bytesOf("QTY?")));
  ASSERT_TRUE(waitEvents([&] { return inEvent.load(); }));
  EXPECT_TRUE(events_.has("Data 2 12 255"));
  EXPECT_EQ(pollsDuringEvent, 0u);
  ASSERT_TRUE(waitEvents([&] { return sim_->dataReceived(2).size() == 1; }));
  const Bytes sent = sim_->dataReceived(2)[0];
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0x8C, 0x41, 0x42}));  // "12" packed, then AB

  // Outside its DataEvent a terminal cannot be written to; nothing goes out.
  EXPECT_FALSE(control_->Devices()->Device(12)->DataWrite("LATE", 4));
  EXPECT_NE(folders_.logText().find("Error writing Data, No DataEvent context .."), std::string::npos);
}

TEST_F(Network, DataOfDisabledAndUnknownTerminals) {
  std::shared_ptr<Device> off;
  ASSERT_EQ(control_->Devices()->Add(7, &off), HResult::Ok);
  off->setEnabled(0);
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(7, kData, 1, bytesOf("X")));
  sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(9, kData, 1, bytesOf("Y")));
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") >= 1; }));
  waitEvents([] { return false; }, 200ms);
  EXPECT_EQ(events_.count("Data"), 1u);
  EXPECT_TRUE(events_.has("Data 1 9 0"));
  EXPECT_EQ(off->DataLen(), 0);
}

TEST_F(Network, EachStationCommandRaisesItsEvent) {
  sim_->setAliveText(1, "STATION 1 ALIVE");
  sim_->setStatus(1, {1, 0, 2, 0, 3, 0, 4, 1});
  Bytes cfg(50, 0);
  cfg[0] = static_cast<std::uint8_t>((1 + 2048) & 0xFF);
  cfg[1] = static_cast<std::uint8_t>((1 + 2048) >> 8);
  cfg[2] = 64;   // BufferSize
  cfg[24] = 5;   // Direct, stored as 1
  cfg[26] = 77;  // PID
  sim_->setConfig(1, cfg);
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  auto sat = control_->Satellites()->Satellite(1);
  ASSERT_TRUE(sat);

  ASSERT_EQ(sat->Alive(), HResult::Ok);
  ASSERT_TRUE(waitEvents([&] { return events_.count("Alive") == 1; }));
  EXPECT_TRUE(events_.has("Alive 1 STATION 1 ALIVE")) << ::testing::PrintToString(events_.seen);

  ASSERT_EQ(sat->GetStatus(), HResult::Ok);
  ASSERT_TRUE(waitEvents([&] { return events_.count("Status") == 1; }));
  EXPECT_EQ(sat->RxFree(), 1);
  EXPECT_EQ(sat->TxFree(), 2);
  EXPECT_EQ(sat->RxTotal(), 3);
  EXPECT_EQ(sat->TxTotal(), 0x104);

  ASSERT_EQ(sat->GetConfiguration(), HResult::Ok);
  ASSERT_TRUE(waitEvents([&] { return events_.count("SatCfg") == 1; }));
  EXPECT_TRUE(events_.has("SatCfg 1"));
  EXPECT_EQ(sat->BufferSize(), 64);
  EXPECT_EQ(sat->Direct(), 1);
  EXPECT_EQ(sat->PID(), 77);

  std::int32_t enabled = -5;
  EXPECT_EQ(sat->Enabled(enabled), HResult::Ok);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(sat->setEnabled(0), HResult::Ok);
  EXPECT_EQ(sat->Enabled(enabled), HResult::Ok);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(sat->setEnabled(1), HResult::Ok);
  EXPECT_EQ(sat->Enabled(enabled), HResult::Ok);
  EXPECT_EQ(enabled, 1);

  // A new ID takes effect once the station confirmed the write.
  sat->setNewSatID(12);
  sat->setBufferSize(99);
  ASSERT_EQ(sat->SetConfiguration(), HResult::Ok);
  EXPECT_EQ(sat->SatID(), 1);
  ASSERT_TRUE(waitEvents([&] { return sat->SatID() == 12; }));
  const Bytes written = sim_->config(1);
  ASSERT_EQ(written.size(), 50u);
  EXPECT_EQ(written[0] | (written[1] << 8), 12 + 2048);
  EXPECT_EQ(written[2], 99);
  EXPECT_EQ(events_.count("Error"), 0u) << ::testing::PrintToString(events_.seen);
}

TEST_F(Network, FailedCommandsReportTheirFailures) {
  sim_->setAnswering(1, false);
  ASSERT_EQ(control_->Satellites()->Add(1), HResult::Ok);
  ASSERT_TRUE(control_->OpenLine());
  auto sat = control_->Satellites()->Satellite(1);
  ASSERT_EQ(sat->Alive(), HResult::Ok);
  ASSERT_TRUE(waitEvents([&] { return events_.count("Alive") == 1; }, 10s));
  EXPECT_TRUE(events_.has("Alive -1 Base station not connected")) << ::testing::PrintToString(events_.seen);
  sat->setNewSatID(5);
  ASSERT_EQ(sat->SetConfiguration(), HResult::Ok);
  ASSERT_TRUE(waitEvents([&] { return events_.has("Error 19 Error on sending configuration to base station"); }, 10s));
  EXPECT_EQ(sat->SatID(), 1);  // never confirmed
  EXPECT_TRUE(control_->CloseLine());
  // A status request on a closed line.
  EXPECT_EQ(sat->GetStatus(), HResult::False);
  EXPECT_TRUE(events_.has("Error 16 Error on getting status from base station"));
}

TEST_F(Network, CloseLineWhilePollingDoesNotHang) {
  ASSERT_EQ(control_->Devices()->Add(12), HResult::Ok);
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  // Terminal data keeps the polling thread waiting on the host while the close comes.
  for (int i = 0; i < 5; ++i) sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kData, i, bytesOf("D")));
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") >= 1; }));
  EXPECT_TRUE(control_->CloseLine());
  EXPECT_EQ(control_->NetworkStatus(), kLineClosed);
  EXPECT_NE(folders_.logText().find("Network closed ...\n"), std::string::npos);
  EXPECT_NE(folders_.logText().find("Serial line closed ...\n"), std::string::npos);
  // And opens again.
  ASSERT_TRUE(control_->OpenNetwork());
  EXPECT_EQ(control_->NetworkStatus(), kNetworkOpen);
  EXPECT_TRUE(control_->CloseLine());
}

TEST_F(Network, CloseBeforeOpenDoesNotBlockLaterOpens) {
  ASSERT_EQ(control_->Satellites()->Add(1), HResult::Ok);
  EXPECT_TRUE(control_->CloseNetwork());
  EXPECT_EQ(control_->NetworkStatus(), kLineClosed);
  ASSERT_TRUE(control_->OpenNetwork());
  EXPECT_EQ(control_->NetworkStatus(), kNetworkOpen);
  EXPECT_TRUE(control_->CloseNetwork());
  EXPECT_EQ(control_->NetworkStatus(), kLineOpen);
  ASSERT_TRUE(waitEvents([&] { return control_->NetworkStatus() == kNetworkClosedByLibrary; }));
  ASSERT_TRUE(control_->OpenNetwork());
  EXPECT_EQ(control_->NetworkStatus(), kNetworkOpen);
}

// Closed and opened again without serving events in between, from the host's loop and from
// inside a DataEvent that holds the polling thread: polling comes back at once and stays, as
// nothing of the closed network reaches the new one.
TEST_F(Network, CloseAndOpenAtOnceKeepsPolling) {
  ASSERT_EQ(control_->Devices()->Add(12), HResult::Ok);
  bool restartInEvent = false;
  bool restarted = false;
  events_.dataHook = [&](std::int16_t, std::int16_t, std::int32_t) {
    if (!restartInEvent) return;
    restartInEvent = false;
    EXPECT_TRUE(control_->CloseNetwork());
    restarted = control_->OpenNetwork();
  };
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  for (bool inEvent : {false, true}) {
    SCOPED_TRACE(inEvent);
    if (inEvent) {
      restartInEvent = true;
      sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kData, 1, bytesOf("D")));
      ASSERT_TRUE(waitEvents([&] { return restarted; }));
    } else {
      EXPECT_TRUE(control_->CloseNetwork());
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(control_->OpenNetwork());
      // Far below the library's bound for a thread that does not come back.
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    }
    EXPECT_EQ(control_->NetworkStatus(), kNetworkOpen);
    const std::size_t polls = sim_->newPolls(1);
    EXPECT_TRUE(waitEvents([&] { return sim_->newPolls(1) > polls + 2; }, 3s));
    waitEvents([] { return false; }, 200ms);
    EXPECT_EQ(control_->NetworkStatus(), kNetworkOpen);
  }
  EXPECT_TRUE(control_->CloseLine());
}

// Inside a DataEvent the library's polling thread holds the line and waits for the host: a
// line with new settings cannot be opened then, and the open says so.
TEST_F(Network, ALineWithNewSettingsCannotBeOpenedInsideADataEvent) {
  ASSERT_EQ(control_->Devices()->Add(12), HResult::Ok);
  std::optional<bool> opened;
  events_.dataHook = [&](std::int16_t, std::int16_t, std::int32_t) {
    if (opened) return;
    EXPECT_TRUE(control_->CloseNetwork());
    EXPECT_EQ(control_->setCommPort("COM2"), HResult::Ok);
    opened = control_->OpenNetwork();
  };
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kData, 1, bytesOf("D")));
  ASSERT_TRUE(waitEvents([&] { return opened.has_value(); }));
  EXPECT_FALSE(*opened);
  EXPECT_TRUE(events_.has("Error 2 Error on opening serial line"));
  EXPECT_NE(control_->NetworkStatus(), kNetworkOpen);
}

TEST_F(Network, OpenNetworkWithoutStationsGivesTheLibraryErrorThenItsOwn) {
  EXPECT_FALSE(control_->OpenNetwork());
  ASSERT_GE(events_.seen.size(), 2u);
  EXPECT_EQ(events_.seen[events_.seen.size() - 2], "Error 1003  No base station is defined");
  EXPECT_EQ(events_.seen.back(), "Error 31 Error on opening network");
}

TEST_F(Network, ALineThatCannotOpenRaisesTheLibraryErrorThenErrorTwo) {
  ::setenv("RAVLIN_COM2", (folders_.root() / "no-such-port").c_str(), 1);
  ASSERT_EQ(control_->setCommPort("COM2"), HResult::Ok);
  EXPECT_FALSE(control_->OpenNetwork());
  ASSERT_GE(events_.seen.size(), 2u);
  EXPECT_EQ(events_.seen[events_.seen.size() - 2].rfind("Error 1001", 0), 0u);
  EXPECT_EQ(events_.seen.back(), "Error 2 Error on opening serial line");
  EXPECT_EQ(control_->NetworkStatus(), kLineClosed);
}

// Without Synchro the notices go through the throttle on the loop's clock.
class ThrottledNetwork : public Network {
 protected:
  const platform::Clock& clock() const override { return manual_; }
  platform::ManualClock manual_;
};

TEST_F(ThrottledNetwork, ANoticeWithinTimerIsHeldBackUntilTheOneSecondTimer) {
  ASSERT_EQ(control_->setSynchro(0), HResult::Ok);
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kData, 1, bytesOf("A")));
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") == 1; }));
  // The clock has not moved: the next notice falls within Timer and waits for the timer.
  sim_->queueTerminalFrame(1, BaseStationSim::terminalFrame(12, kData, 2, bytesOf("B")));
  ASSERT_TRUE(sim_->waitFor([&] { return sim_->queuedFrames(1) == 0; }, 5s));
  const std::size_t polls = sim_->newPolls(1);
  ASSERT_TRUE(sim_->waitFor([&] { return sim_->newPolls(1) >= polls + 2; }, 5s));
  loop_.processPending();
  EXPECT_EQ(events_.count("Data"), 1u);
  manual_.advance(999ms);
  loop_.processPending();
  EXPECT_EQ(events_.count("Data"), 1u);
  manual_.advance(1ms);
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") == 2; }, 2s));
}

}  // namespace
}  // namespace ravlin::linkcontrol::test

namespace ravlin::linkcontrol::test {
namespace {

// The settings and collections saved by one control bring up the network in the next.
TEST_F(Network, ASavedConfigurationRunsTheNetworkAfterReload) {
  control_->Satellites()->Add(2);
  control_->Satellites()->Add(1);
  control_->Devices()->Add(12);
  ASSERT_EQ(control_->setMode(1), HResult::Ok);
  ASSERT_TRUE(control_->Save());
  QDXCCTLOptions options;
  options.libraryPath = RAVLIN_QDXCLI32_PATH;
  control_ = std::make_unique<QDXCCTL>(loop_, options);
  control_->Advise(&events_);
  ASSERT_TRUE(control_->Load());
  ASSERT_EQ(control_->Satellites()->Count(), 2);
  EXPECT_EQ(control_->Satellites()->Item(1)->SatID(), 1);  // file order: last station first
  ASSERT_TRUE(control_->OpenNetwork());
  sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(12, kData, 1, Bytes{1, 2, 0, 3}));
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") == 1; }));
  EXPECT_EQ(control_->Devices()->Device(12)->DeviceData(), Variant::bytes({1, 2, 0, 3}));
  EXPECT_TRUE(control_->CloseLine());
}

// A gap in a terminal's frames: the host decides inside LostFrameEvent; the resync brings the
// terminal's information.
TEST_F(Network, LostFramesAreDecidedInsideTheEventAndTheTerminalIsDescribed) {
  constexpr std::uint8_t kSync = 8;
  bool decided = false;
  struct Decider : IQDXCCTLEvents {
    QDXCCTL* control = nullptr;
    bool* decided = nullptr;
    void LostFrameEvent(std::int16_t, std::int32_t) override { *decided = control->LostFrame(-1); }
  } decider;
  decider.control = control_.get();
  decider.decided = &decided;
  control_->Advise(&decider);
  ASSERT_NO_FATAL_FAILURE(openNetwork());
  sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(9, kData, 1, bytesOf("first")));
  ASSERT_TRUE(waitEvents([&] { return events_.count("Data") == 1; }));
  sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(9, kData, 3, bytesOf("held")));
  sim_->queueTerminalFrame(2, BaseStationSim::terminalFrame(9, kSync, 0, Bytes{0x00, 0x01, 3, 7, 0x34, 0x12}));
  ASSERT_TRUE(waitEvents([&] { return events_.count("DeviceInfo") == 1 && events_.count("Data") == 2; }))
      << ::testing::PrintToString(events_.seen);
  EXPECT_TRUE(decided);
  EXPECT_TRUE(events_.has("LostFrame 9 1")) << ::testing::PrintToString(events_.seen);
  auto dev = control_->Devices()->Device(9);
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->BufferSize(), 256);
  EXPECT_EQ(dev->RFMinProtocolVersion(), 3);
  EXPECT_EQ(dev->RFMaxProtocolVersion(), 7);
  EXPECT_EQ(dev->PID(), 0x1234);
  EXPECT_NE(folders_.logText().find("\tDevice Info Catched : DevID (9) - RF Versione(7.3) - PID (4660)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace ravlin::linkcontrol::test
