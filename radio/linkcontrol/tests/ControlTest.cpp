// The control's settings, collections, persistence and files, over the real library with the
// line closed.
#include "LinkTestSupport.h"

#include "platform/events/StandaloneEventLoop.h"
#include "platform/automation/ClassFactory.h"
#include "radio/linkcontrol/ConfigFile.h"
#include "radio/linkcontrol/LinkControlClasses.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ravlin::linkcontrol::test {
namespace {

using platform::HResult;
using platform::PersistStream;
using platform::Variant;

// Turns a string of hex digit pairs into bytes, skipping spaces. It reads two characters at a
// time, so "0300 00" gives {0x03, 0x00, 0x00}. The loop needs i + 1 < size, so a lone trailing
// digit is dropped, and a pair that is not hex makes std::stoi throw.
std::vector<std::uint8_t> hex(const std::string& s) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// The log without its time stamps: one message per line.
std::vector<std::string> logMessages(const std::string& log) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < log.size()) {
    // For the last line without a newline, find gives npos, and substr(at, npos - at) takes the
    // rest of the text.
    const auto end = log.find('\n', at);
    const std::string line = log.substr(at, end - at);
    const auto tab = line.find('\t');
    // The stamp ends at the first tab, so only what follows it is kept; a line with no tab is kept
    // whole.
    out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    // At npos the position jumps to the end, which stops the loop after a final line with no
    // newline.
    at = end == std::string::npos ? log.size() : end + 1;
  }
  return out;
}

// Each test starts with a control over the real library. make() can be called again to replace it,
// which later tests use to check what a fresh control loads back.
class Control : public ControlFixture {
 protected:
  void SetUp() override { make(); }
  void make() { makeControl(RAVLIN_QDXCLI32_PATH); }
};

TEST_F(Control, ANewControlHasItsDefaultsAndAFreshLog) {
  EXPECT_EQ(control_->BaudRate(), "38400");
  EXPECT_EQ(control_->CommPort(), "COM1");
  EXPECT_EQ(control_->TimeOut(), 100);
  EXPECT_EQ(control_->Synchro(), 1);
  EXPECT_EQ(control_->Timer(), 500);
  EXPECT_EQ(control_->Mode(), 0);
  EXPECT_EQ(control_->NetworkStatus(), kLineClosed);
  std::int16_t send2pc = 0, notify = 0, goingOn = 0;
  control_->GetLostFrameBehaviour(send2pc, notify, goingOn);
  EXPECT_EQ(send2pc, -1);
  EXPECT_EQ(notify, 1);
  EXPECT_EQ(goingOn, 10);
  EXPECT_EQ(control_->GetControlVersion(), "Zentrol ATL Control Release 1.3");
  EXPECT_NE(control_->GetDLLVersion().find("Radio Protocol ZA433 Dll"), std::string::npos);
  control_->setBaudRate("9600");
  make();  // a second control empties the log again
  // Only the two initialization lines remain, so the line the first control logged for
  // setBaudRate("9600") is gone.
  EXPECT_EQ(logMessages(folders_.logText()),
            (std::vector<std::string>{"Zentrol ATL Control 1.3 -  Initialization", "Initialization succesfully executed"}));
}

// The cases run in order on one control, so the values read at the end come from the last accepted
// put of each kind: TimeOut 50, Timer 2000, BaudRate 115200 and Mode 4. CommPort keeps COM1
// because no port put is accepted.
TEST_F(Control, SettersKeepTheOldValueOfARefusedOne) {
  struct Case {
    const char* what;
    std::function<HResult(QDXCCTL&)> put;
    HResult result;
    const char* event;  // nullptr: none
  };
  // Mode refusals differ from the others: a repeat of the current mode, 5 and -1 each return False
  // but raise no event.
  const std::vector<Case> cases = {
      {"TimeOut 30", [](QDXCCTL& c) { return c.setTimeOut(30); }, HResult::False, "Error 6 Timeout out of range"},
      {"TimeOut 10 (below the library's range)", [](QDXCCTL& c) { return c.setTimeOut(10); }, HResult::False,
       "Error 6 Timeout out of range"},
      {"TimeOut 20", [](QDXCCTL& c) { return c.setTimeOut(20); }, HResult::False, "Error 6 Timeout out of range"},
      {"TimeOut 50", [](QDXCCTL& c) { return c.setTimeOut(50); }, HResult::Ok, nullptr},
      {"Timer 99", [](QDXCCTL& c) { return c.setTimer(99); }, HResult::False, "Error 22 Error on setting event timer"},
      {"Timer 2001", [](QDXCCTL& c) { return c.setTimer(2001); }, HResult::False, "Error 22 Error on setting event timer"},
      {"Timer 100", [](QDXCCTL& c) { return c.setTimer(100); }, HResult::Ok, nullptr},
      {"Timer 2000", [](QDXCCTL& c) { return c.setTimer(2000); }, HResult::Ok, nullptr},
      {"BaudRate 4800", [](QDXCCTL& c) { return c.setBaudRate("4800"); }, HResult::False,
       "Error 7 Baud rate out of range"},
      {"BaudRate 115200", [](QDXCCTL& c) { return c.setBaudRate("115200"); }, HResult::Ok, nullptr},
      {"CommPort COM5", [](QDXCCTL& c) { return c.setCommPort("COM5"); }, HResult::False,
       "Error 8 Communication port out of range"},
      {"CommPort com2", [](QDXCCTL& c) { return c.setCommPort("com2"); }, HResult::False,
       "Error 8 Communication port out of range"},
      {"Mode 4", [](QDXCCTL& c) { return c.setMode(4); }, HResult::Ok, nullptr},
      {"Mode 4 again", [](QDXCCTL& c) { return c.setMode(4); }, HResult::False, nullptr},
      {"Mode 5", [](QDXCCTL& c) { return c.setMode(5); }, HResult::False, nullptr},
      {"Mode -1", [](QDXCCTL& c) { return c.setMode(-1); }, HResult::False, nullptr},
  };
  for (const auto& c : cases) {
    // Cleared before each case so each expectation sees only the events of that one put.
    events_.seen.clear();
    EXPECT_EQ(c.put(*control_), c.result) << c.what;
    if (c.event)
      EXPECT_EQ(events_.seen, std::vector<std::string>{c.event}) << c.what;
    else
      EXPECT_TRUE(events_.seen.empty()) << c.what;
  }
  EXPECT_EQ(control_->TimeOut(), 50);
  EXPECT_EQ(control_->Timer(), 2000);
  EXPECT_EQ(control_->BaudRate(), "115200");
  EXPECT_EQ(control_->CommPort(), "COM1");
  EXPECT_EQ(control_->Mode(), 4);
  const auto log = folders_.logText();
  // A refusal is also logged, with wording different from the event's.
  EXPECT_NE(log.find("\tError: 6 Description: Timeout out of range\n"), std::string::npos);
  EXPECT_NE(log.find("\tSet Time Out to : 50\n"), std::string::npos);
  EXPECT_NE(log.find("\tSet Mode Data : MODE_BINARY\n"), std::string::npos);

  // These arguments do not replace the stored triple: it still reads back as the defaults -1, 1,
  // 10.
  control_->SetLostFrameBehaviour(-1, 0, -1);
  std::int16_t send2pc = 0, notify = 0, goingOn = 0;
  control_->GetLostFrameBehaviour(send2pc, notify, goingOn);
  EXPECT_EQ(std::vector<int>({send2pc, notify, goingOn}), std::vector<int>({-1, 1, 10}));
}

// A mode set on the control reaches a terminal already in the collection, and a terminal added
// later starts with it.
TEST_F(Control, ModeReachesEveryTerminal) {
  std::shared_ptr<Device> d;
  ASSERT_EQ(control_->Devices()->Add(3, &d), HResult::Ok);
  ASSERT_EQ(control_->setMode(1), HResult::Ok);
  EXPECT_EQ(d->mode(), 1);
  std::shared_ptr<Device> later;
  control_->Devices()->Add(4, &later);
  EXPECT_EQ(later->mode(), 1);
}

// Station IDs 2048 and -1 are refused, and so are an empty Variant and text. A repeated Add
// returns False but still hands back the object already held. Item(0) and Item(1) both give the
// first station, and Item(3) fails with two members.
TEST_F(Control, StationCollection) {
  auto sats = control_->Satellites();
  EXPECT_EQ(sats->Add(2048), HResult::False);
  EXPECT_EQ(sats->Add(-1), HResult::False);
  EXPECT_EQ(sats->Add(Variant()), HResult::False);
  EXPECT_EQ(sats->Add(Variant::text("5")), HResult::False);  // any other type counts as -1
  std::shared_ptr<Sat> first, again;
  EXPECT_EQ(sats->Add(2047, &first), HResult::Ok);
  EXPECT_EQ(sats->Add(Variant::i2(2047), &again), HResult::False);
  EXPECT_EQ(again, first);
  EXPECT_EQ(sats->Add(4), HResult::Ok);
  EXPECT_EQ(sats->Count(), 2);
  EXPECT_EQ(sats->Item(0), first);
  EXPECT_EQ(sats->Item(1), first);
  std::shared_ptr<Sat> none;
  EXPECT_EQ(sats->Item(3, none), HResult::Fail);
  EXPECT_EQ(sats->Remove(2047), HResult::Ok);
  EXPECT_EQ(sats->Remove(2047), HResult::False);
  EXPECT_EQ(sats->Remove(4), HResult::False);  // the library's list became empty
  // Remove(4) returned False, yet the collection is empty afterwards.
  EXPECT_EQ(sats->Count(), 0);
  std::shared_ptr<Sat> empty;
  EXPECT_EQ(sats->Item(1, empty), HResult::Fail);

  // A station dropped from the collection still takes puts: Direct -1 and PowerSave 7 both read
  // back as 1.
  first->setDirect(-1);
  first->setPowerSave(7);
  EXPECT_EQ(first->Direct(), 1);
  EXPECT_EQ(first->PowerSave(), 1);
}

// Terminal 1999 is accepted, while 2000 and a repeat of 1999 are refused. Device(id) finds a
// terminal by ID and gives an empty pointer for an unknown one.
TEST_F(Control, TerminalCollection) {
  auto devs = control_->Devices();
  EXPECT_EQ(devs->Add(1999), HResult::Ok);
  EXPECT_EQ(devs->Add(2000), HResult::False);
  EXPECT_EQ(devs->Add(1999), HResult::False);
  EXPECT_TRUE(devs->Device(1999));
  EXPECT_FALSE(devs->Device(5));
  EXPECT_EQ(devs->Remove(1999), HResult::Ok);
  EXPECT_EQ(devs->Count(), 0);
}

// Each case raises error 14: a length of 241, a length past the data (6 for five letters, 3 for
// two bytes), or a negative length.
TEST_F(Control, DataWriteRefusesLengthsItCannotSend) {
  std::shared_ptr<Device> d;
  control_->Devices()->Add(12, &d);
  struct Case {
    Variant data;
    std::int16_t len;
  };
  for (const Case& c : {Case{Variant::text(std::string(300, 'x')), 241}, Case{Variant::text("HELLO"), 6},
                        Case{Variant::bytes({1, 2}), 3}, Case{Variant::text("A"), -1}}) {
    events_.seen.clear();
    // None of these calls is made inside a DataEvent, so the length checks come before the
    // DataEvent check, which refuses silently.
    EXPECT_FALSE(d->DataWrite(c.data, c.len));
    EXPECT_EQ(events_.seen, std::vector<std::string>{"Error 14 Error on sending data"});
  }
  events_.seen.clear();
  // A date Variant is refused with a log line only, and no event.
  EXPECT_FALSE(d->DataWrite(Variant::date(1.0), 1));
  EXPECT_TRUE(events_.seen.empty());
  EXPECT_NE(folders_.logText().find("\tError on type of Data to write ...\n"), std::string::npos);
  // Outside a DataEvent: refused without an event.
  EXPECT_FALSE(d->DataWrite("HELLO", 3));
  EXPECT_TRUE(events_.seen.empty());
}

// In mode 0 the text stops at the first zero byte, so {65, 66, 0, ...} gives "AB" while DataLen
// stays 5. Mode 1 gives every byte.
TEST_F(Control, DeviceDataByMode) {
  std::shared_ptr<Device> d;
  control_->Devices()->Add(1, &d);
  const std::uint8_t ab[] = {65, 66, 0, 67, 0x82};
  d->storeData(ab, 5);
  EXPECT_EQ(d->DataLen(), 5);
  EXPECT_EQ(d->DeviceData(), Variant::text("AB"));
  control_->setMode(1);
  EXPECT_EQ(d->DeviceData(), Variant::bytes({65, 66, 0, 67, 0x82}));
  const std::uint8_t oem[] = {'C', 'a', 'f', 0x82};
  d->storeData(oem, 4);
  control_->setMode(3);
  // Mode 3 turns byte 0x82 into 0xE9; mode 4 below passes it through unchanged.
  EXPECT_EQ(d->DeviceData(), Variant::text("Caf\xE9"));
  control_->setMode(4);
  EXPECT_EQ(d->DeviceData(), Variant::text("Caf\x82"));
  std::vector<std::uint8_t> tooLong(250, 'z');
  // storeData refuses 250 bytes but does not keep the old data: DataLen becomes 244.
  EXPECT_FALSE(d->storeData(tooLong.data(), tooLong.size()));
  EXPECT_EQ(d->DataLen(), 244);
}

TEST_F(Control, DefaultStreamIs72BytesAndLoadsBackUnchanged) {
  PersistStream s;
  ASSERT_EQ(control_->PersistSave(s), HResult::Ok);
  const auto expected = hex(
      "00030000 4F030000 4F030000"                     // version, extent 847 x 847
      "0300 00000000 0300 00000000"                    // no stations, no terminals
      "0800 0C000000 3300380034003000300000 00"        // "38400"
      "0800 0A000000 43004F004D0031000000"             // "COM1"
      "0200 6400 0300 01000000 0200 F401");            // 100, 1, 500
  EXPECT_EQ(s.bytes().size(), 72u);
  EXPECT_EQ(s.bytes(), expected);
  // A fresh control loads the stream and saves it again byte for byte, so loading changes none of
  // the defaults.
  PersistStream back(s.bytes());
  make();
  EXPECT_EQ(control_->PersistLoad(back), HResult::Ok);
  PersistStream again;
  control_->PersistSave(again);
  EXPECT_EQ(again.bytes(), expected);
}

// Stations from the stream join those already held. Station 3 is not doubled, so 3 and 5 give a
// count of 2. A refused value stops the load, but what was already loaded stays.
TEST_F(Control, StreamLoadAddsToTheCollectionsAndChecksEachValue) {
  control_->Satellites()->Add(3);
  control_->Devices()->Add(8);
  auto other = std::make_unique<QDXCCTL>(loop_, QDXCCTLOptions{RAVLIN_QDXCLI32_PATH});
  other->Satellites()->Add(3);
  other->Satellites()->Add(5);
  PersistStream s;
  ASSERT_EQ(other->PersistSave(s), HResult::Ok);
  // TimeOut 30 in the stream, which the setter refuses.
  auto bytes = s.bytes();
  // Makes sure the offset below cannot go before the start of the stream.
  ASSERT_GE(bytes.size(), 12u);
  // Counting back from the end: 2 bytes of Timer value, 2 of its type, 4 of Synchro value, 2 of
  // its type, then 2 of TimeOut value. So size - 12 is the low byte of TimeOut, where 100 (0x64)
  // becomes 30.
  bytes.at(bytes.size() - 2 - 4 - 2 - 2 - 2) = 30;  // I2 TimeOut value, then Synchro and Timer
  other.reset();
  PersistStream in(bytes);
  EXPECT_EQ(control_->PersistLoad(in), HResult::Fail);
  EXPECT_TRUE(events_.has("Error 6 Timeout out of range"));
  // The refused TimeOut leaves 100 in place, while the stations loaded before it stay.
  EXPECT_EQ(control_->TimeOut(), 100);
  EXPECT_EQ(control_->Satellites()->Count(), 2);
  EXPECT_EQ(control_->Satellites()->Item(2)->SatID(), 5);
  const auto lines = logMessages(folders_.logText());
  for (const char* m : {"Satellite 3 persisted...", "Satellite 5 persisted...", "Satellite 5 loaded ..",
                        "Load persist satellites collection", "Load persist devices collection"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), m), lines.end()) << m;

  // A stream whose leading field differs from the one this control writes is refused outright.
  std::vector<std::uint8_t> later{0x01, 0x03, 0, 0};
  PersistStream newer(later);
  EXPECT_EQ(control_->PersistLoad(newer), HResult::Fail);
}

TEST_F(Control, DefaultConfigurationFileIs55Bytes) {
  // Save() with no folder writes into the data folder. The file holds only digit fields with no
  // separators.
  ASSERT_TRUE(control_->Save());
  EXPECT_EQ(TempFolders::read(folders_.data() / "QDXCCtl.cfg"), "0000300001001000000100500000010000100010000000000000000");
}

TEST_F(Control, ConfigurationFileRoundTrip) {
  control_->setBaudRate("57600");
  control_->setCommPort("COM3");
  control_->setSynchro(0);
  control_->setTimer(250);
  control_->setMode(2);
  for (int id : {1, 2, 3}) control_->Satellites()->Add(id);
  std::shared_ptr<Device> d;
  control_->Devices()->Add(40, &d);
  d->setPID(-7);
  d->setEnabled(0);
  d->setRFMaxProtocolVersion(3);
  d->setBufferSize(128);
  const auto folder = folders_.root() / "cfg";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(control_->Save(Variant::text(folder.string())));
  // Each field is five characters wide. A negative value such as PID -7 is written as a minus sign
  // followed by zero-padded digits, "-0007".
  EXPECT_EQ(TempFolders::read(folder / "QDXCCtl.cfg"),
            "00004" "00003" "00100" "00000" "00250" "00001" "00001" "00010" "00002" "00003" "00001"
            "00003" "00002" "00001"
            "00040" "00128" "00003" "00000" "-0007" "00000");
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // Logged in collection order.
  const auto saved = logMessages(folders_.logText());
  // The three station lines and the terminal line must come one after another, in the order of the
  // collections.
  const auto first = std::find(saved.begin(), saved.end(), "Satellite 1 saved...");
  ASSERT_GE(std::distance(first, saved.end()), 4);
  EXPECT_EQ(std::vector<std::string>(first, first + 4),
            (std::vector<std::string>{"Satellite 1 saved...", "Satellite 2 saved...", "Satellite 3 saved...",
                                      "Device 40 saved: PID(-7) - RF(3.0) - BufSize(128) - Enable(FALSE)"}));

  // A fresh control, so everything checked below comes from the file and not from the values set
  // above.
  make();
  ASSERT_TRUE(control_->Load(Variant::text(folder.string())));
  EXPECT_EQ(control_->BaudRate(), "57600");
  EXPECT_EQ(control_->CommPort(), "COM3");
  EXPECT_EQ(control_->Synchro(), 0);
  EXPECT_EQ(control_->Timer(), 250);
  EXPECT_EQ(control_->Mode(), 2);
  ASSERT_EQ(control_->Satellites()->Count(), 3);
  EXPECT_EQ(control_->Satellites()->Item(1)->SatID(), 3);  // written last to first, loaded in file order
  auto loaded = control_->Devices()->Device(40);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->PID(), -7);
  EXPECT_EQ(loaded->Enabled(), 0);
  // A loaded terminal takes the control's mode, 2, as it does when added by hand.
  EXPECT_EQ(loaded->mode(), 2);
  const auto log = folders_.logText();
  EXPECT_NE(log.find("\tDevice 40 loaded: PID(-7) - RF(3.0) - BufSize(128) - Enable(FALSE)\n"), std::string::npos);
  EXPECT_NE(log.find("\tSatellite 3 loaded ..\n"), std::string::npos);
}

TEST_F(Control, ConfigurationFileValuesAreTakenAsTheyStand) {
  const auto folder = folders_.root();
  auto write = [&](const std::string& bytes) {
    std::ofstream(folder / "QDXCCtl.cfg", std::ios::binary) << bytes;
  };
  // Values read from the file skip the setters' range checks: TimeOut 30 is taken, though
  // setTimeOut(30) is refused.
  write("0000900007000300000100500000010000100010000000000000000");
  ASSERT_TRUE(control_->Load(Variant::text(folder.string())));
  EXPECT_EQ(control_->BaudRate(), "38400");
  EXPECT_EQ(control_->CommPort(), "COM1");
  EXPECT_EQ(control_->TimeOut(), 30);
  // A short file: error 27; the values read before the end stay.
  write("00003000010020000001003");
  EXPECT_FALSE(control_->Load(Variant::text(folder.string())));
  EXPECT_TRUE(events_.has("Error 27 Error on reading Control configuration"));
  // 200 comes from the fields read before the file ran out.
  EXPECT_EQ(control_->TimeOut(), 200);
  // A missing file is only logged.
  events_.seen.clear();
  // The missing file gives False but no event, only the log line below.
  EXPECT_FALSE(control_->Load(Variant::text((folder / "none").string())));
  EXPECT_TRUE(events_.seen.empty());
  EXPECT_NE(folders_.logText().find("\tError opening QDXCCtl.cfg for READ: File Not Found\n"), std::string::npos);
}

// The file sets TimeOut 10, which the library refuses at open. So OpenLine fails with error 2 and
// the line stays closed.
TEST_F(Control, ATimeOutTheLibraryRefusesFailsTheOpen) {
  const auto folder = folders_.root();
  std::ofstream(folder / "QDXCCtl.cfg", std::ios::binary) << "0000300001000100000100500000010000100010000000000000000";
  ASSERT_TRUE(control_->Load(Variant::text(folder.string())));
  EXPECT_EQ(control_->TimeOut(), 10);
  EXPECT_FALSE(control_->OpenLine());
  EXPECT_EQ(events_.seen.back(), "Error 2 Error on opening serial line");
  EXPECT_EQ(control_->NetworkStatus(), kLineClosed);
}

// A save that cannot be put in place leaves everything as it was, and the log says why after the
// line it has always had. Both cases fail for root too.
TEST_F(Control, AFailedSaveLeavesNothingBehindAndLogsWhy) {
  const auto root = folders_.root();
  std::filesystem::create_directories(root / "blocked" / "QDXCCtl.cfg");
  std::ofstream(root / "plain", std::ios::binary) << "keep";
  const struct {
    std::filesystem::path folder;
    std::string reason;
  } cases[] = {
      {root / "blocked", "is a folder, not a regular file"},  // a folder where the file should go
      {root / "plain", "Not a directory"},                    // the folder given is a file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    events_.seen.clear();
    EXPECT_FALSE(control_->Save(Variant::text(c.folder.string())));
    EXPECT_TRUE(events_.has("Error 28 Error on writing control configuration"));
    const auto lines = logMessages(folders_.logText());
    // The log line is this prefix, the full path, ": " and then the reason.
    const std::string start = "Error opening QDXCCtl.cfg for WRITE: " + (c.folder / "QDXCCtl.cfg").string() + ": ";
    // Searched from the newest line back, so the match is the one this case wrote.
    const auto line = std::find_if(lines.rbegin(), lines.rend(),
                                   [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    ASSERT_NE(line, lines.rend()) << "no reason after the log line's text";
    EXPECT_NE(line->find(c.reason), std::string::npos) << *line;
  }
  // The blocked folder still holds only the folder named like the file, and the plain file keeps
  // its bytes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "blocked"), {}), 1);
  EXPECT_TRUE(std::filesystem::is_directory(root / "blocked" / "QDXCCtl.cfg"));
  EXPECT_EQ(TempFolders::read(root / "plain"), "keep");
}

TEST_F(Control, ClassesAreMadeByNameWithOrWithoutTheirVersion) {
  auto& table = platform::ClassFactory::instance();
  // Fills the process-wide ClassFactory. A name resolves with or without its ".1" suffix.
  registerClasses(loop_);
  EXPECT_EQ(table.find("QOVMARLControl.QDXCCTL")->description, "Zentrol ATL Control 1.3");
  EXPECT_EQ(table.find("QOVMARLControl.Device.1")->description, "Device Class");
  control_.reset();  // one control per process hears the library
  auto byName = table.createAs<QDXCCTL>("QOVMARLControl.QDXCCTL.1");
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->BaudRate(), "38400");
  byName.reset();
  auto sats = table.createAs<Sats>("QOVMARLControl.Sats");
  ASSERT_TRUE(sats);
  EXPECT_EQ(sats->Add(1), HResult::False);  // no library behind it
  auto sat = table.createAs<Sat>("QOVMARLControl.Sat");
  ASSERT_TRUE(sat);
  // A station made on its own, outside any collection, answers Alive with False.
  EXPECT_EQ(sat->Alive(), HResult::False);
  EXPECT_TRUE(table.createAs<Devices>("QOVMARLControl.Devices.1"));
  EXPECT_TRUE(table.createAs<Device>("QOVMARLControl.Device"));
  // After unregistering, neither form of any name resolves.
  unregisterClasses();
  EXPECT_FALSE(table.create("QOVMARLControl.QDXCCTL"));
  EXPECT_FALSE(table.find("QOVMARLControl.Sat.1"));
}

// A FIFO or a link planted as the log neither holds the control's creation nor is written.
TEST_F(ControlFixture, ALogThatIsNoRegularFileIsLeftAlone) {
  const auto log = folders_.data() / "QOVMARL.log";
  const auto target = folders_.root() / "precious.txt";
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, "is a named pipe (FIFO), not a regular file"},
      {"link to a file", [&] {
         std::ofstream(target, std::ios::binary) << "keep";
         std::filesystem::create_symlink(target, log);
       }, "is a symbolic link, not a regular file"},
      {"dangling link", [&] { std::filesystem::create_symlink(target, log); }, "is a symbolic link, not a regular file"},
      {"folder", [&] { std::filesystem::create_directory(log); }, "is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous control is released before the name it logs to is replaced.
    control_.reset();
    std::filesystem::remove_all(log);
    std::filesystem::remove(target);
    c.plant();
    // Recorded after planting, so the dangling link case, which has no target, must still have
    // none after the control writes.
    const bool hadTarget = std::filesystem::exists(target);
    makeControl(RAVLIN_QDXCLI32_PATH);
    // The reason is kept as the log path, ": " and a description of what sits there.
    EXPECT_EQ(control_->log().error(), log.string() + ": " + c.reason);
    control_->setBaudRate("9600");  // logs a line
    EXPECT_EQ(control_->BaudRate(), "9600");
    EXPECT_EQ(std::filesystem::exists(target), hadTarget);
    if (hadTarget) {
      EXPECT_EQ(TempFolders::read(target), "keep");
    }
  }
  // Once the name is a file again, the log works and its reason is gone.
  control_.reset();
  std::filesystem::remove_all(log);
  makeControl(RAVLIN_QDXCLI32_PATH);
  EXPECT_EQ(control_->log().error(), "");
  // With a regular file again, the log holds just the two initialization lines.
  EXPECT_EQ(logMessages(folders_.logText()),
            (std::vector<std::string>{"Zentrol ATL Control 1.3 -  Initialization", "Initialization succesfully executed"}));
}

TEST_F(ControlFixture, AConfigurationFileThatIsNoRegularFileIsNotRead) {
  makeControl(RAVLIN_QDXCLI32_PATH);
  const auto folder = folders_.root() / "cfg";
  std::filesystem::create_directories(folder);
  // A FIFO with no writer would block an open for reading, so this test returns only if Load never
  // opens it that way.
  ASSERT_EQ(::mkfifo((folder / "QDXCCtl.cfg").c_str(), 0600), 0);
  EXPECT_FALSE(control_->Load(Variant::text(folder.string())));
  EXPECT_NE(folders_.logText().find("\tError opening QDXCCtl.cfg for READ: " + (folder / "QDXCCtl.cfg").string() +
                                    ": is a named pipe (FIFO), not a regular file\n"),
            std::string::npos);
}

TEST(ControlLog, LinesAreStampedAndLongMessagesCut) {
  TempFolders folders;
  const auto when = std::chrono::system_clock::from_time_t(1765702861);  // 2025-12-14 09:01:01 UTC
  // The clock is a lambda returning a fixed time, so every stamp is the same and can be compared
  // exactly.
  ControlLog log(folders.data() / "x.log", [when] { return when; });
  // clear empties the file before the writes, so the text holds only these three lines.
  log.clear();
  log.write("Set Baud Rate to 9600\n");
  // writef formats like printf and ends the line itself; the message carries no "\n" but the
  // output has one.
  log.writef("Lost frame on Device %d - Number %d frames lost", 3, 2);
  log.write(std::string(300, 'a') + "\n");
  const auto text = TempFolders::read(folders.data() / "x.log");
  // The 300-character message is cut to 247 letters plus " [...]\n", seven characters, so 254 in
  // all after the stamp.
  const std::string cut = std::string(254 - 7, 'a') + " [...]\n";
  EXPECT_EQ(text,
            "2025\\12\\14 09:01:01 : \tSet Baud Rate to 9600\n"
            "2025\\12\\14 09:01:01 : \tLost frame on Device 3 - Number 2 frames lost\n"
            "2025\\12\\14 09:01:01 : \t" + cut);
}

}  // namespace
}  // namespace ravlin::linkcontrol::test
