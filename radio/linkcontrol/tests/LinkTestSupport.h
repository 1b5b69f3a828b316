/*
 * Gives the control's tests temporary data and settings folders, a recorder that turns each
 * control event into one line of text, and a fixture tying a control to the test thread's loop.
 * TempFolders points RAVLIN_DATA_DIR and XDG_CONFIG_HOME at its folders, so it must exist before a
 * control reads them. EventRecorder is handed to the control through Advise, and a test may set
 * its dataHook to act from inside a DataEvent.
 */
#pragma once
// What the control's tests share: temporary data and settings folders, a recorder of events.

#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/IQDXCCTLEvents.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ravlin::linkcontrol::test {

class TempFolders {
 public:
  // Each variable is overwritten, so every fixture's control writes under its own temporary root
  // and never into a folder from an earlier test.
  TempFolders() {
    std::filesystem::create_directories(root() / "data");
    std::filesystem::create_directories(root() / "config");
    ::setenv("RAVLIN_DATA_DIR", (root() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root() / "config").c_str(), 1);
  }
  const std::filesystem::path& root() const { return folder_.chemin(); }
  std::filesystem::path data() const { return root() / "data"; }
  // Whole text of the control's log in the data folder, read fresh on each call so it sees lines
  // written since the last read.
  std::string logText() const { return read(data() / "QOVMARL.log"); }
  static std::string read(const std::filesystem::path& p) { return testkit::LitOctets(p.string()); }

 private:
  testkit::DossierTemporaire folder_;
};

// Every event as one line of text, in the order raised.
struct EventRecorder : QDXCCTLEventHandlers {
  std::vector<std::string> seen;
  // Called after the line is recorded, so the hook already finds its own event in seen.
  std::function<void(std::int16_t, std::int16_t, std::int32_t)> dataHook;
  void ErrorEvent(std::int16_t id, const std::string& d) override { add("Error " + std::to_string(id) + " " + d); }
  void DataEvent(std::int16_t s, std::int16_t d, std::int32_t k) override {
    add("Data " + std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(k));
    if (dataHook) dataHook(s, d, k);
  }
  void AliveEvent(std::int16_t s, const std::string& i) override { add("Alive " + std::to_string(s) + " " + i); }
  void SatCfgEvent(std::int16_t s) override { add("SatCfg " + std::to_string(s)); }
  void StatusEvent(std::int16_t s) override { add("Status " + std::to_string(s)); }
  void SleepSatEvent(std::int16_t s, std::int16_t st) override {
    add("SleepSat " + std::to_string(s) + " " + std::to_string(st));
  }
  void LostFrameEvent(std::int16_t d, std::int32_t n) override {
    add("LostFrame " + std::to_string(d) + " " + std::to_string(n));
  }
  void DeviceInfoEvent(std::int16_t d) override { add("DeviceInfo " + std::to_string(d)); }

  // rfind with position 0 is a prefix test: "Error" counts both "Error 2 ..." and "Error 1003
  // ...".
  std::size_t count(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& s : seen) n += s.rfind(prefix, 0) == 0;
    return n;
  }
  // Whole-line match, unlike count.
  bool has(const std::string& line) const { return std::find(seen.begin(), seen.end(), line) != seen.end(); }

 private:
  void add(std::string s) { seen.push_back(std::move(s)); }
};

// A control on the test thread's own loop, its events recorded, its files in temporary folders.
class ControlFixture : public ::testing::Test {
 protected:
  // The old control is destroyed before the new one is made, so two never share the loop and the
  // recorder at once.
  void makeControl(const std::filesystem::path& library) {
    control_.reset();
    QDXCCTLOptions options;
    options.libraryPath = library;
    control_ = std::make_unique<QDXCCTL>(loop_, options);
    control_->Advise(&events_);
  }
  // Declared first so the variables are set before the loop and control exist, and destroyed last,
  // after the control is gone.
  TempFolders folders_;
  platform::StandaloneEventLoop loop_;
  EventRecorder events_;
  std::unique_ptr<QDXCCTL> control_;
};

}  // namespace ravlin::linkcontrol::test
