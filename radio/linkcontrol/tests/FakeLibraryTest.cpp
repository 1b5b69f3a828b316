// Failures forced through a fake radio protocol library.
#include "LinkTestSupport.h"

#include "fake/FakeQdx.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ravlin::linkcontrol::test {
namespace {

using platform::HResult;
using platform::Variant;

void* fakeLibrary() { return ::dlopen(RAVLIN_FAKEQDX_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); }

FakeQdxState& fakeState() {
  auto fn = reinterpret_cast<FakeQdxState* (*)()>(::dlsym(fakeLibrary(), "FakeQdx_state"));
  return *fn();
}

void tellHeldClose() { reinterpret_cast<void (*)()>(::dlsym(fakeLibrary(), "FakeQdx_tellHeldClose"))(); }
bool heldCloseCut() { return reinterpret_cast<bool (*)()>(::dlsym(fakeLibrary(), "FakeQdx_heldCloseCut"))(); }

// The library's closing thread is slow: it tells of the end on the host's loop only after the
// loop has gone round many times, or once the line's close has cut it short.
void tellHeldCloseLate(platform::StandaloneEventLoop& loop, int rounds) {
  if (rounds == 0 || heldCloseCut()) {
    tellHeldClose();
    return;
  }
  loop.post([&loop, rounds] { tellHeldCloseLate(loop, rounds - 1); });
}

class FakeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_ = &fakeState();
    *fake_ = FakeQdxState{};
  }
  std::unique_ptr<QDXCCTL> make(const char* path, std::chrono::milliseconds closeWait = std::chrono::seconds(10)) {
    QDXCCTLOptions options;
    options.libraryPath = path;
    options.closeWait = closeWait;
    auto c = std::make_unique<QDXCCTL>(loop_, options);
    c->Advise(&events_);
    return c;
  }
  TempFolders folders_;
  platform::StandaloneEventLoop loop_;
  EventRecorder events_;
  FakeQdxState* fake_ = nullptr;
};

// A pipe record of the library: length, kind, station, terminal, data.
std::vector<std::uint8_t> pipeRecord(std::uint16_t sat, std::uint16_t dev, const std::string& data) {
  std::vector<std::uint8_t> r(6 + data.size());
  r[0] = static_cast<std::uint8_t>(5 + data.size());
  r[2] = static_cast<std::uint8_t>(sat & 0xFF);
  r[3] = static_cast<std::uint8_t>(sat >> 8);
  r[4] = static_cast<std::uint8_t>(dev & 0xFF);
  r[5] = static_cast<std::uint8_t>(dev >> 8);
  std::copy(data.begin(), data.end(), r.begin() + 6);
  return r;
}

void writePipe(const FakeQdxState& fake, const std::vector<std::uint8_t>& bytes) {
  ASSERT_EQ(::write(fake.pipeWrite, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST_F(FakeLibrary, AMissingLibraryLeavesAControlThatRefusesTheLink) {
  const auto missing = folders_.root() / "libqdxcli32.so";
  auto c = make(missing.c_str());
  EXPECT_NE(c->libraryError().find("Cannot load"), std::string::npos);
  const auto log = folders_.logText();
  EXPECT_NE(log.find("\tError loading the radio protocol library: Cannot load"), std::string::npos);
  EXPECT_NE(log.find("\tError: 23 Description: Error on creating Zentrol ATL Control Handle\n"), std::string::npos);
  EXPECT_FALSE(c->OpenNetwork());
  // The reason, with the loader's own words, before the call's error; told once.
  ASSERT_EQ(events_.seen.size(), 2u);
  EXPECT_EQ(events_.seen[0], "Error 23 Error on creating Zentrol ATL Control Handle: Cannot load " + missing.string() +
                                 ": " + missing.string() + ": cannot open shared object file: No such file or directory");
  EXPECT_EQ(events_.seen[1], "Error 2 Error on opening serial line");
  EXPECT_EQ(c->Satellites()->Add(1), HResult::False);  // no library to take the poll list
  EXPECT_EQ(c->GetDLLVersion(), "");
  EXPECT_FALSE(c->OpenLine());
  EXPECT_EQ(events_.count("Error 23"), 1u);
}

// The reason waits for a listener: a control whose host connects late still hears it.
TEST_F(FakeLibrary, TheLoadErrorWaitsForAListener) {
  QDXCCTLOptions options;
  options.libraryPath = folders_.root() / "none" / "libqdxcli32.so";
  QDXCCTL c(loop_, options);
  EXPECT_FALSE(c.OpenLine());
  c.Advise(&events_);
  EXPECT_EQ(c.GetDLLVersion(), "");
  ASSERT_EQ(events_.seen.size(), 1u);
  EXPECT_EQ(events_.seen[0].rfind("Error 23 Error on creating Zentrol ATL Control Handle: Cannot load ", 0), 0u);
}

// A folder given to the control holds the library under its names: the versioned one first.
struct FolderCase {
  const char* name;
  const char* versioned;    // what libqdxcli32.so.1 is: a fake library, "text", or none
  const char* unversioned;  // the same for libqdxcli32.so
  const char* error;        // start of the load error; empty when the library binds
  const char* reason;       // a part of the loader's reason the host hears
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class LibraryFolder : public FakeLibrary, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(LibraryFolder, LoadsByTheVersionedNameThenThePlainOne) {
  const FolderCase& k = GetParam();
  const auto dir = folders_.root() / "lib";
  std::filesystem::create_directories(dir);
  auto place = [&](const char* what, const char* name) {
    if (!what) return;
    if (std::string(what) == "text") {
      std::ofstream(dir / name) << std::string(200, 'x');  // longer than an ELF header
      return;
    }
    std::filesystem::create_symlink(std::string(what) == "fake" ? RAVLIN_FAKEQDX_PATH : RAVLIN_FAKEQDX_NOORDINAL_PATH,
                                    dir / name);
  };
  place(k.versioned, "libqdxcli32.so.1");
  place(k.unversioned, "libqdxcli32.so");
  auto c = make(dir.c_str());
  EXPECT_EQ(c->libraryError().rfind(k.error, 0), 0u) << c->libraryError();
  if (!*k.error) {
    EXPECT_EQ(c->libraryError(), "");
    EXPECT_TRUE(c->OpenLine());
    EXPECT_TRUE(events_.seen.empty());
    return;
  }
  EXPECT_FALSE(c->OpenLine());
  ASSERT_EQ(events_.seen.size(), 2u);
  EXPECT_EQ(events_.seen[0].rfind("Error 23 Error on creating Zentrol ATL Control Handle: ", 0), 0u);
  EXPECT_NE(events_.seen[0].find(k.reason), std::string::npos) << events_.seen[0];
  EXPECT_EQ(events_.seen[1], "Error 2 Error on opening serial line");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFolder,
    ::testing::Values(
        FolderCase{"VersionedOnly", "fake", nullptr, "", ""},
        FolderCase{"PlainOnly", nullptr, "fake", "", ""},
        FolderCase{"VersionedFirst", "noordinal", "fake", "Ordinal 26 not found", "Ordinal 26 not found"},
        FolderCase{"BrokenVersionedThenPlain", "text", "fake", "", ""},
        FolderCase{"NeitherLoads", "text", nullptr, "Cannot load libqdxcli32.so: ", "libqdxcli32.so.1: invalid ELF header"},
        FolderCase{"Empty", nullptr, nullptr, "Cannot load libqdxcli32.so: ",
                   "libqdxcli32.so: cannot open shared object file: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(FakeLibrary, AnEnabledPutIsSkippedOnlyWhenTheLibraryAgrees) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  std::shared_ptr<Sat> sat;
  ASSERT_EQ(c->Satellites()->Add(12, &sat), HResult::Ok);
  struct Cas {
    int32_t library;  // the library's state before the put
    int32_t put;
    int puts;  // puts that reach the library
  };
  // In this order, each put after the stored value the one before left.
  const Cas cas[] = {
      {QDX_STATION_ON, 1, 0}, {QDX_STATION_SLEEPING, 1, 0},
      {QDX_STATION_OFF, 1, 1},  // stored 1, but the library switched the station off
      {QDX_STATION_OFF, 0, 0},  // the library already holds it off
      {QDX_STATION_ON, 0, 1},   // stored 0, the library holds it on
  };
  for (const auto& k : cas) {
    fake_->satState = k.library;
    fake_->satStatePuts = 0;
    EXPECT_EQ(sat->setEnabled(k.put), HResult::Ok);
    EXPECT_EQ(fake_->satStatePuts, k.puts) << k.library << " " << k.put;
    EXPECT_EQ(fake_->satState == QDX_STATION_OFF, k.put == 0);
    EXPECT_EQ(sat->storedEnabled(), k.put);
  }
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
  EXPECT_TRUE(d->DataWrite(Variant::text(std::string("A\0\xE9", 3)), 3));
  EXPECT_EQ(fake_->sent, (std::vector<std::uint8_t>{'A', 0, 0}));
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

// A host that serves its loop inside a DataEvent (a modal dialog) may meet the next data
// notice there: it is served after the read under way, never inside it.
TEST_F(FakeLibrary, ADataNoticeServedInsideADataEventWaitsForTheReadUnderWay) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  c->Devices()->Add(5);
  ASSERT_TRUE(c->OpenLine());
  std::vector<std::string> data;
  events_.dataHook = [&](std::int16_t, std::int16_t dev, std::int32_t) {
    data.push_back(*c->Devices()->Device(dev)->DeviceData().asText());
    if (data.size() == 1) {
      writePipe(*fake_, pipeRecord(1, 5, "THIRD RECORD, LONGER"));
      fake_->record->callbacks.dataReady();  // Synchro: handled at once on this thread
    }
  };
  auto two = pipeRecord(1, 5, "ONE");
  const auto second = pipeRecord(2, 5, "TWO");
  two.insert(two.end(), second.begin(), second.end());
  writePipe(*fake_, two);
  fake_->record->callbacks.dataReady();
  EXPECT_EQ(data, (std::vector<std::string>{"ONE", "TWO", "THIRD RECORD, LONGER"}));
  EXPECT_EQ(events_.count("Data"), 3u);
  EXPECT_TRUE(events_.has("Data 2 5 0"));
}

TEST_F(FakeLibrary, OfTwoControlsOnlyTheNewerHearsTheLibrary) {
  auto first = make(RAVLIN_FAKEQDX_PATH);
  auto second = std::make_unique<QDXCCTL>(loop_, QDXCCTLOptions{RAVLIN_FAKEQDX_PATH});
  EventRecorder secondEvents;
  second->Advise(&secondEvents);
  fake_->record->callbacks.error(1001, "port");
  EXPECT_TRUE(events_.seen.empty());
  EXPECT_EQ(secondEvents.seen, std::vector<std::string>{"Error 1001 port"});
  // Once released, the newer control hears nothing more, and nor does the older one.
  second.reset();
  fake_->record->callbacks.error(1002, "again");
  EXPECT_TRUE(events_.seen.empty());
}

// A close the library reports as failed is over all the same: CloseLine does not wait for
// another notice.
TEST_F(FakeLibrary, CloseLineGoesOnAfterAFailedNetworkClose) {
  auto c = make(RAVLIN_FAKEQDX_PATH, std::chrono::seconds(60));
  c->Satellites()->Add(1);
  ASSERT_TRUE(c->OpenNetwork());
  fake_->netClosedFlag = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(c->CloseLine());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(events_.seen, std::vector<std::string>{"Error 1 Error on closing network"});
  EXPECT_EQ(c->NetworkStatus(), kLineClosed);
}

// A Stop-and-Start handler: CloseNetwork returns before the library has ended polling, and the
// next OpenNetwork names another port. The line is closed only once that close is told, so the
// close is not cut short and its failure is not heard as the open's.
TEST_F(FakeLibrary, ReopeningOnAnotherPortLetsTheCloseAskedBeforeEnd) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  c->Satellites()->Add(1);
  ASSERT_EQ(c->setCommPort("COM1"), HResult::Ok);
  ASSERT_TRUE(c->OpenNetwork());
  fake_->holdNetClosed = true;
  ASSERT_TRUE(c->CloseNetwork());
  ASSERT_EQ(c->setCommPort("COM2"), HResult::Ok);
  loop_.post([this] { tellHeldCloseLate(loop_, 20000); });
  EXPECT_TRUE(c->OpenNetwork());
  EXPECT_EQ(fake_->lineClosesCuttingAClose, 0);
  EXPECT_EQ(fake_->lineOpens, 2);
  EXPECT_TRUE(events_.seen.empty()) << events_.seen.front();
  EXPECT_EQ(c->NetworkStatus(), kNetworkOpen);
}

// OpenLine on an open network asks the library again; a record half read stays and is completed.
TEST_F(FakeLibrary, OpenLineOnAnOpenNetworkKeepsAHalfReadRecord) {
  auto c = make(RAVLIN_FAKEQDX_PATH);
  c->Satellites()->Add(1);
  ASSERT_TRUE(c->OpenNetwork());
  const auto rec = pipeRecord(1, 7, "HALF AND HALF");
  writePipe(*fake_, std::vector<std::uint8_t>(rec.begin(), rec.begin() + 8));
  fake_->record->callbacks.dataReady();
  EXPECT_EQ(events_.count("Data"), 0u);
  EXPECT_TRUE(c->OpenLine());
  EXPECT_EQ(c->NetworkStatus(), kLineOpen);
  writePipe(*fake_, std::vector<std::uint8_t>(rec.begin() + 8, rec.end()));
  fake_->record->callbacks.dataReady();
  EXPECT_EQ(events_.seen, std::vector<std::string>{"Data 1 7 0"});
}

}  // namespace
}  // namespace ravlin::linkcontrol::test
