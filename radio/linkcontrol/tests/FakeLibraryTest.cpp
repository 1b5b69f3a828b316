// Failures forced through a fake radio protocol library.
#include "LinkTestSupport.h"

#include "fake/FakeQdx.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace ravlin::linkcontrol::test {
namespace {

using platform::HResult;
using platform::Variant;

FakeQdxState& fakeState() {
  void* h = ::dlopen(RAVLIN_FAKEQDX_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  auto fn = reinterpret_cast<FakeQdxState* (*)()>(::dlsym(h, "FakeQdx_state"));
  return *fn();
}

class FakeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_ = &fakeState();
    *fake_ = FakeQdxState{};
  }
  std::unique_ptr<QDXCCTL> make(const char* path) {
    QDXCCTLOptions options;
    options.libraryPath = path;
    auto c = std::make_unique<QDXCCTL>(loop_, options);
    c->Advise(&events_);
    return c;
  }
  TempFolders folders_;
  platform::StandaloneEventLoop loop_;
  EventRecorder events_;
  FakeQdxState* fake_ = nullptr;
};

TEST_F(FakeLibrary, AMissingLibraryLeavesAControlThatRefusesTheLink) {
  auto c = make((folders_.root() / "libqdxcli32.so").c_str());
  EXPECT_NE(c->libraryError().find("Cannot load"), std::string::npos);
  const auto log = folders_.logText();
  EXPECT_NE(log.find("\tError loading the radio protocol library: Cannot load"), std::string::npos);
  EXPECT_NE(log.find("\tError: 23 Description: Error on creating Zentrol ATL Control Handle\n"), std::string::npos);
  EXPECT_FALSE(c->OpenNetwork());
  EXPECT_EQ(events_.seen, std::vector<std::string>{"Error 2 Error on opening serial line"});
  EXPECT_EQ(c->Satellites()->Add(1), HResult::False);  // no library to take the poll list
  EXPECT_EQ(c->GetDLLVersion(), "");
}

TEST_F(FakeLibrary, AMissingOrdinalIsNamed) {
  auto c = make(RAVLIN_FAKEQDX_NOORDINAL_PATH);
  EXPECT_EQ(c->libraryError(), "Ordinal 26 not found in the radio protocol library");
  EXPECT_FALSE(c->OpenLine());
}

TEST_F(FakeLibrary, LineSettingsTheLibraryRefusesFailTheOpen) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  ASSERT_EQ(c->libraryError(), "");
  fake_->acceptComParam = false;
  EXPECT_FALSE(c->OpenLine());
  EXPECT_EQ(fake_->lineOpens, 0);  // never opened with other settings
  EXPECT_EQ(events_.seen, std::vector<std::string>{"Error 2 Error on opening serial line"});
  fake_->acceptComParam = true;
  EXPECT_TRUE(c->OpenLine());
}

TEST_F(FakeLibrary, ARefusedConfigurationIsAFailureAndKeepsTheID) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  std::shared_ptr<Sat> sat;
  ASSERT_EQ(c->Satellites()->Add(0, &sat), HResult::Ok);
  sat->setNewSatID(9);
  fake_->sendConfigResult = 0;
  EXPECT_EQ(sat->SetConfiguration(), HResult::False);
  EXPECT_EQ(sat->SatID(), 0);
  // Accepted, but station 0 reports a failure: not taken for a success.
  fake_->sendConfigResult = 1;
  fake_->sendConfigAnswer = QDX_FAILURE_ID_STATION0;
  EXPECT_EQ(sat->SetConfiguration(), HResult::Ok);
  loop_.processPending();
  EXPECT_EQ(sat->SatID(), 0);
  EXPECT_TRUE(events_.has("Error 19 Error on sending configuration to base station"));
  // Confirmed: renamed.
  fake_->sendConfigAnswer = 0;
  EXPECT_EQ(sat->SetConfiguration(), HResult::Ok);
  c->onSendConfig(0);
  EXPECT_EQ(sat->SatID(), 9);
}

TEST_F(FakeLibrary, ABufferTheLibraryRefusesIsNeverReplacedByAnOlderOne) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  std::shared_ptr<Device> d;
  c->Devices()->Add(4, &d);
  d->setInDataEvent(true);
  EXPECT_TRUE(d->DataWrite("OLD", 3));
  EXPECT_EQ(fake_->sends, 1);
  fake_->acceptBuffer = false;
  EXPECT_FALSE(d->DataWrite("NEW", 3));
  EXPECT_EQ(fake_->sends, 1);
  EXPECT_TRUE(events_.has("Error 14 Error on sending data"));
  fake_->acceptBuffer = true;
  EXPECT_TRUE(d->DataWrite(123, 5));  // digits, then zero bytes up to the length
  EXPECT_EQ(fake_->sent, (std::vector<std::uint8_t>{'1', '2', '3', 0, 0}));
  EXPECT_TRUE(d->DataWrite("HELLO", 3));
  EXPECT_EQ(fake_->sent, (std::vector<std::uint8_t>{'H', 'E', 'L'}));
  c->setMode(2);
  EXPECT_TRUE(d->DataWrite("Caf\xE9", 4));
  EXPECT_EQ(fake_->sent, (std::vector<std::uint8_t>{'C', 'a', 'f', 0x82}));
}

TEST_F(FakeLibrary, ACloseBeforeAnyOpenChangesNothing) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  c->Satellites()->Add(1);
  EXPECT_TRUE(c->CloseNetwork());
  EXPECT_EQ(c->NetworkStatus(), kLineClosed);
  EXPECT_TRUE(c->OpenNetwork());
  EXPECT_EQ(fake_->lineOpens, 1);
  EXPECT_EQ(c->NetworkStatus(), kNetworkOpen);
}

}  // namespace
}  // namespace ravlin::linkcontrol::test
