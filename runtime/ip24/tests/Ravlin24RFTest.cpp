/*
 * Exercises the 2.4 GHz control without real sockets. Each test hands datagrams straight to the
 * control's arrival handler, then checks what it queued, its terminal table and its trace lines.
 * The fixture helpers used throughout are application, file, open, traced, frame, trace_, dir_,
 * port_ and loop_. Acknowledgements and control-made answers go to the send queue at once. Inputs
 * for the host wait in the receive queue until TimerControleTraitement_Timer takes one, raises the
 * transition listener and queues the answer built from what the listener set. So a test opens the
 * control, injects, then drives the timer. The fixed fields read as address (2), flag (1), synchro
 * (3), echo code (3) and screen (3), followed by a mode digit and data. For example,
 * "071042ABC0030" is address 07, flag 1, synchro 042, echo ABC, screen 003 and mode 0.
 */
#include "Fixture24.h"

#include "platform/net/LocalAddresses.h"
#include "platform/settings/Settings.h"

#include <filesystem>
#include <sys/stat.h>
#include <utility>

using namespace ravlin;
using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

// Adds datagram injection, a view of the send queue and a recorder of transition events to the
// shared fixture.
class Control24 : public test::Fixture24 {
protected:
    // No socket or event loop is involved, so every queue and table change is visible as soon as
    // the call returns; 4000 stands as the sender's port.
    void arrive(const std::string& ip, const std::string& body)
    {
        control_->MaSocket_DataArrival({body, ip, 4000});
    }
    // The loop reads from the highest index down to 0, which lists the queue with the latest item
    // last; the tests rely on this when they take out().back() as the newest datagram.
    std::vector<std::string> out()
    {
        std::vector<std::string> items;
        for (int i = control_->FifoOut().iNbMessage() - 1; i >= 0; --i)
            items.push_back(control_->FifoOut().PeekMessage(i));
        return items;
    }
    // The five listener arguments, widened to int so they can be compared with plain numbers.
    struct Event {
        std::string data;
        int address, mode, screen, synchro;
    };
    // Holds one entry per transition, in the order the control raised them.
    std::vector<Event> events_;
    // Replaces any earlier listener. The optional `then` runs after the event is stored, and it
    // may set the answer, since the control builds its answer from what the listener left once it
    // returns.
    void record(std::function<void(const Event&)> then = {})
    {
        control_->setTransitionListener([this, then](const std::string& d, std::int16_t a, std::int16_t m,
                                                     std::int16_t s, std::int16_t y) {
            events_.push_back({d, a, m, s, y});
            if (then)
                then(events_.back());
        });
    }
};

TEST_F(Control24, OpenRFChecksTheFileThenTheEndpoint)
{
    const std::string app = application(4, 3);
    // Kept as a string so the same bytes exist as dir_/v7.ecr, which is reopened after a valid
    // file further down.
    std::string v7 = testkit::ecr::buildFile(testkit::ecr::runtimeScreens(0, 2), 7);
    struct Case {
        std::string path;
        iConstOpenRF result;
        const char* trace;
    };
    // Each case must leave the control closed, with a trace that starts with the launch line, then
    // the opening line with the path, and ends with the case's error.
    const Case cases[] = {
        {"", orfOpenFileError, "[ERROR] opening file !!! - "},
        {(dir_ / "none.ecr").string(), orfOpenFileError, "[ERROR] opening file !!! - "},
        {file("at.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(4, 1), 9, '@')), orfNonECRFile,
         "[ERROR] File type error !!! - "},
        {file("v6.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(4, 1), 6)), orfFileVersionError,
         "[ERROR] File version error !!! - "},
        {file("m3.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(3, 1), 10)), orfCheckTerminalTypeError,
         "[ERROR] Terminal type error !!! - "},
        {file("v7.ecr", v7), orfCheckTerminalTypeError, "[ERROR] Terminal type error !!! - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        trace_.clear();
        EXPECT_EQ(open(c.path), c.result);
        EXPECT_EQ(control_->Status(), rfClosed);
        ASSERT_GE(trace_.size(), 3u);
        EXPECT_EQ(trace_[0].rfind("Launching Ravlin 2.4Ghz... - ", 0), 0u);
        EXPECT_EQ(trace_[1].rfind("Opening File: " + c.path + ". - ", 0), 0u);
        EXPECT_EQ(trace_.back().rfind(c.trace, 0), 0u);
    }

    // A folder or a FIFO given as the screen file: the trace says what it is.
    std::filesystem::create_directory(dir_ / "dir.ecr");
    // A FIFO opened for reading waits for a writer. The loop below returns only if the control
    // refuses it by its file type before opening it.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ecr").c_str(), 0600), 0);
    for (const auto& [name, what] : {std::pair{"dir.ecr", "is a folder"}, std::pair{"fifo.ecr", "is a named pipe (FIFO)"}}) {
        const std::string path = (dir_ / name).string();
        trace_.clear();
        EXPECT_EQ(open(path), orfOpenFileError);
        ASSERT_GE(trace_.size(), 2u);
        // The second-last line names the kind of path; the last is the same generic error as for a
        // missing file.
        EXPECT_EQ(trace_[trace_.size() - 2].rfind(path + ": " + what + ", not a regular file. - ", 0), 0u)
            << trace_[trace_.size() - 2];
        EXPECT_EQ(trace_.back().rfind("[ERROR] opening file !!! - ", 0), 0u);
    }

    // A port that is taken.
    platform::UdpEndpoint taken;
    // Port 0 lets the system choose a free port. `taken` stays open to the end of the test, so
    // that port is busy when the control binds it.
    ASSERT_TRUE(taken.open("127.0.0.1", 0).ok());
    std::int32_t busy = taken.localPort();
    trace_.clear();
    // OpenRF takes the port by reference, so it needs a variable rather than a literal.
    EXPECT_EQ(control_->OpenRF(app, busy), orfSocketError);
    EXPECT_TRUE(traced("[ERROR] socket: bind 127.0.0.1:"));
    EXPECT_EQ(trace_.back().rfind("[ERROR] Ravlin 2.4ghz !!! - ", 0), 0u);
    // 70000 is above the highest UDP port, 65535, so it fails as a socket error rather than a file
    // error.
    std::int32_t outOfRange = 70000;
    EXPECT_EQ(control_->OpenRF(app, outOfRange), orfSocketError);

    // After an open with the fixture's port, port_ must be nonzero and must match what UdpPort
    // reports.
    ASSERT_EQ(open(app), orfOpenOk);
    EXPECT_NE(port_, 0);
    EXPECT_EQ(control_->UdpPort(), port_);
    EXPECT_EQ(control_->Status(), rfOpened);
    EXPECT_TRUE(traced("Socket OK. - "));
    EXPECT_TRUE(traced("Host @IP: 127.0.0.1 - "));
    EXPECT_TRUE(traced("     @Port #" + std::to_string(port_) + " - "));

    // A v7 file after a v10 file of model 4 is refused as on a new control: its screens take
    // no model codes from the file before.
    control_->CloseRF();
    EXPECT_EQ(open((dir_ / "v7.ecr").string()), orfCheckTerminalTypeError);
    ASSERT_EQ(open(app), orfOpenOk);

    // A refused second OpenRF changes nothing of the running session.
    arrive("127.0.0.9", "010001000000");
    // Asks for another port: the refusal must keep the session's port_ in place.
    std::int32_t other = 1234;
    trace_.clear();
    EXPECT_EQ(control_->OpenRF(app, other), orfIsRunning);
    // A refused reopen traces only its refusal, none of the launch or file lines.
    ASSERT_EQ(trace_.size(), 1u);
    EXPECT_EQ(trace_.back().rfind("[ERROR] Ravlin already opened - ", 0), 0u);
    EXPECT_EQ(control_->Status(), rfOpened);
    EXPECT_EQ(control_->Terminals().size(), 1u);
    EXPECT_EQ(control_->UdpPort(), port_);
    EXPECT_EQ(control_->SendScreen(1, 0), sdscrOK);
    // Closing clears both queues, including the acknowledgement queued by the arrival above.
    control_->CloseRF();
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 0);
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 0);
}

// Even a control that was never opened runs every closing step and traces all four of them.
TEST_F(Control24, CloseRFOnANewControlTracesItsSteps)
{
    control_->CloseRF();
    ASSERT_EQ(trace_.size(), 4u);
    EXPECT_EQ(trace_[0].rfind("Closing Ravlin 2.4Ghz... - ", 0), 0u);
    EXPECT_EQ(trace_[1].rfind("Closing socket... - ", 0), 0u);
    EXPECT_EQ(trace_[2].rfind("Cleaning buffer. - ", 0), 0u);
    EXPECT_EQ(trace_[3].rfind("Closing Ravlin 2.4Ghz -OK- ", 0), 0u);
    EXPECT_EQ(control_->Status(), rfClosed);
}

TEST_F(Control24, EveryDatagramIsAcknowledgedAndRepeatsReachTheHostOnce)
{
    ASSERT_EQ(open(application()), orfOpenOk);
    // The listener chooses screen 2 with one line, so the answer checked below must carry "HELLO".
    record([this](const Event&) {
        control_->SetNextScreen(2);
        control_->SetLine(1, "HELLO");
    });
    // Address 07, flag 1, synchro 042, echo ABC, screen 003, mode 0. The acknowledgement keeps
    // address and synchro, sets flag 1, blanks the echo to 000 and ends with "<ACK>". The host
    // copy carries flag 0.
    arrive("127.0.0.9", "071042ABC0030");
    EXPECT_EQ(out(), (std::vector<std::string>{"127.0.0.9|071042000003<ACK>"}));
    EXPECT_EQ(control_->FifoIn().PeekMessage(0), "127.0.0.9|070042ABC0030");
    EXPECT_EQ(control_->Terminals().size(), 1u);
    // A repeat arriving before its answer exists is acknowledged again (two datagrams queued) but
    // is not queued a second time for the host.
    arrive("127.0.0.9", "071042ABC0030");
    EXPECT_EQ(out().size(), 2u);
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 1);
    EXPECT_TRUE(traced("IP[127.0.0.9]: Msg already in but no answer... "));

    // One timer call takes the single queued input, raises one transition and queues the answer.
    control_->TimerControleTraitement_Timer();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].address, 7);
    EXPECT_EQ(events_[0].mode, 0);
    EXPECT_EQ(events_[0].synchro, 42);
    EXPECT_EQ(events_[0].screen, 3);
    EXPECT_TRUE(traced("[NEW EVENT] from terminal #7 - Screen #3 - Mode #0 - Data:  - Synchro #42 - "));
    // The answer echoes synchro 042 and echo code ABC with flag 0, and names the screen the
    // listener chose.
    const std::string answer = "127.0.0.9|070042ABC002" + frame(2, {"HELLO"});
    EXPECT_EQ(out().back(), answer);
    // The answer is also stored on the terminal's entry, which is how later repeats are answered
    // without the host.
    EXPECT_EQ(control_->Terminals()[0].MsgOut.sContent, frame(2, {"HELLO"}));
    // The loaded screen keeps no host data.
    EXPECT_EQ(control_->Screens().at(2)->MonChamps(1)->sTexte, "");

    // Once an answer exists, a repeat gets its acknowledgement followed by the stored answer, and
    // the timer raises nothing new.
    arrive("127.0.0.9", "071042ABC0030");
    EXPECT_EQ(out().back(), answer);
    EXPECT_EQ(out()[out().size() - 2], "127.0.0.9|071042000003<ACK>");
    EXPECT_TRUE(traced("IP[127.0.0.9]: Msg already have an answer. Send it again. "));
    control_->TimerControleTraitement_Timer();
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(Control24, KeysWithATargetAreAnsweredByTheControl)
{
    ASSERT_EQ(open(application(4, 5)), orfOpenOk);
    record();
    struct Case {
        const char* key;
        int target;  // 0: to the host
    };
    // Target is the screen that screen 1 of application(4, 5) sends the key to. Keys without a
    // target, including unknown ones, go to the host as mode 1 with the key as data.
    const Case cases[] = {{"ENT", 2}, {"F1", 5}, {"ESC", 0}, {"1", 0}, {"UP", 0}, {"XX", 0}};
    int synchro = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::size_t before = control_->FifoOut().iNbMessage();
        // The synchro is padded to three digits; for synchro 1 and ENT the datagram is
        // "0500010000011ENT", which is screen 001, mode 1.
        arrive("127.0.0.5", "050" + std::string(synchro < 10 ? "00" : "0") + std::to_string(synchro) + "0000011" + c.key);
        ++synchro;
        if (c.target) {
            EXPECT_EQ(control_->FifoIn().iNbMessage(), 0);
            // A key with a target adds exactly an acknowledgement and a control-made answer with
            // flag 0, and nothing reaches the host.
            EXPECT_EQ(control_->FifoOut().iNbMessage(), static_cast<int>(before) + 2);
            const tMessage m = ParseIpMessage(out().back());
            EXPECT_EQ(m.iScreen, c.target);
            EXPECT_EQ(m.iFlag, 0);
            EXPECT_EQ(m.sContent, frame(c.target));
        } else {
            EXPECT_EQ(control_->FifoIn().iNbMessage(), 1);
            control_->TimerControleTraitement_Timer();
            EXPECT_EQ(events_.back().mode, 1);
            EXPECT_EQ(events_.back().data, c.key);
        }
    }
    // A screen number outside the file sends every key to the host.
    arrive("127.0.0.5", "050090000099" "1ENT");
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 1);
}

TEST_F(Control24, OtherModesAndDisconnection)
{
    ASSERT_EQ(open(application()), orfOpenOk);
    record();
    // Mode 7 is acknowledged and enters the sender in the table, but nothing is queued for the
    // host.
    arrive("127.0.0.5", "050001000000" "7junk");
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 1);
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 0);
    EXPECT_EQ(control_->Terminals().size(), 1u);

    // A mode 9 from address 00 and a mode 0 from address 01. Only the first is handled below, so
    // address 0 still resolves until then.
    arrive("127.0.0.5", "000002000000" "9");
    arrive("127.0.0.6", "010001000000" "0");
    EXPECT_EQ(control_->GetIP(0), "127.0.0.5");
    control_->TimerControleTraitement_Timer();
    EXPECT_EQ(events_.back().mode, 9);
    EXPECT_EQ(control_->GetIP(0), "");
    // Three acknowledgements and no answer. The mode 9 gets no answer, and the mode 0 input is
    // still waiting for the timer.
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 3);  // acknowledgements only
    // An explicit release empties address 1 at once; a second release of it reports it as not
    // connected.
    EXPECT_EQ(control_->ReleaseTerminalAddress(1), rtaOK);
    EXPECT_EQ(control_->GetIP(1), "");
    EXPECT_EQ(control_->ReleaseTerminalAddress(1), rtaNotConnected);

    // The repeated disconnection of a released terminal is a new terminal's first message.
    arrive("127.0.0.5", "000002000000" "9");
    EXPECT_TRUE(traced("IP[127.0.0.5 - TermID: 0 [NEW TERM + NEW MSG]: iMode = 9 sData =  - "));
    // The mode 0 input still waiting and the repeated disconnection, now taken as a first message.
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 2);
}

TEST_F(Control24, AnswersFollowTheHostsChoice)
{
    ASSERT_EQ(open(application(6, 4)), orfOpenOk);
    std::function<void()> choice;
    record([&](const Event&) { choice(); });
    struct Case {
        const char* name;
        std::function<void()> choice;
        int screen, flag;
        std::function<std::string()> frame;
    };
    const auto freeText = [this](std::vector<std::string> lines) {
        AnswerLines a;
        for (std::size_t k = 0; k < lines.size(); ++k)
            a.SetLine(static_cast<std::int16_t>(k + 1), lines[k]);
        return BuildFreeTextScreen(a, 25, 6).value();
    };
    // When no valid screen is chosen (none set, beyond the file's four screens or negative), the
    // answer is free text on screen 0 with flag 0. An invalid SetNextScreen leaves the lines that
    // were set in the answer.
    const Case cases[] = {
        {"nothing set", [] {}, 0, 0, [&] { return freeText({}); }},
        {"lines, free text", [this] { control_->SetLine(1, " one "); control_->SetLine(20, "twenty"); }, 0, 0,
         [&] { return freeText({" one ", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                "twenty"}); }},
        {"last screen", [this] { EXPECT_EQ(control_->SetNextScreen(4), snsOk); control_->SetLine(25, "x"); },
         4, 0, [&] { std::vector<std::string> l(25); l[24] = "x"; return frame(4, l); }},
        {"beyond the file", [this] { EXPECT_EQ(control_->SetNextScreen(5), snsScreenNotValid); }, 0, 0,
         [&] { return freeText({}); }},
        {"negative", [this] { EXPECT_EQ(control_->SetNextScreen(-1), snsScreenNotValid); }, 0, 0,
         [&] { return freeText({}); }},
        {"input default", [this] { control_->SetNextScreen(2); control_->SetDefaultInput("ab"); control_->SetLine(3, "L3"); },
         2, 0, [&] { return frame(2, {"", "", "L3"}, "ab"); }},
    };
    int synchro = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choice = c.choice;
        // Synchro runs from 10 upward, giving "050010" followed by echo 000, screen 001, mode 2
        // and data "data". Every case is a new message and so reaches the host.
        arrive("127.0.0.5", "0500" + std::to_string(synchro++) + "0000012data");
        control_->TimerControleTraitement_Timer();
        const tMessage m = ParseIpMessage(out().back());
        EXPECT_EQ(m.iScreen, c.screen);
        EXPECT_EQ(m.iFlag, c.flag);
        // The control's answer echoes 000 here because the inputs carried echo 000.
        EXPECT_EQ(m.sEchoCode, "000");
        EXPECT_EQ(m.sContent, c.frame());
    }
    EXPECT_TRUE(freeText({"a", "b", "c", "d", "e"}).find('e') != std::string::npos);

    // A handler that closes the control and opens a smaller file: its choice went with the
    // closed session, nothing is queued and the new session's table stays empty.
    choice = [this] {
        control_->SetNextScreen(3);
        control_->CloseRF();
        // ASSERT inside a lambda only returns from the lambda; a failed reopen is reported, but
        // the checks below still run.
        ASSERT_EQ(open(file("small.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(6, 2), 10))), orfOpenOk);
    };
    arrive("127.0.0.5", "0500" + std::to_string(synchro++) + "0000012data");
    control_->TimerControleTraitement_Timer();
    // Empty because CloseRF also dropped the acknowledgement queued for this input.
    EXPECT_TRUE(out().empty());
    EXPECT_EQ(control_->Terminals().size(), 0u);
}

TEST_F(Control24, SendScreenKeepsTheAnswerForTheNextRepeat)
{
    // Status codes in order: closed control, then an open control with no terminal at address 1,
    // then one that has it.
    EXPECT_EQ(control_->SendScreen(1, 2), sdscrRavlinClosed);
    ASSERT_EQ(open(application(4, 3)), orfOpenOk);
    EXPECT_EQ(control_->SendScreen(1, 2), sdscrTermNotConnected);
    // Address 01, synchro 017, echo XYZ, screen 001, mode 2. Its input waits for the host and is
    // never handled here.
    arrive("127.0.0.5", "010017XYZ0012data");
    control_->SetLine(1, "later");
    trace_.clear();
    EXPECT_EQ(control_->SendScreen(1, 2), sdscrOK);
    ASSERT_EQ(trace_.size(), 1u);
    // The trace shows the answer built from the current lines and screen 2 for the terminal's
    // synchro 17.
    EXPECT_EQ(trace_[0], "[SEND SCR] IP[127.0.0.5 TermID: 1 iNextScreen: 2 iSynchro: 17 sData: " + frame(2, {"later"}) +
                             " [SEND SCR]");
    // Only the acknowledgement is queued: SendScreen stores the answer on the entry and does not
    // send it.
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 1);
    arrive("127.0.0.5", "010017XYZ0012data");
    // The repeat fetches the stored answer. It carries synchro 017 and echo 000, not the XYZ the
    // terminal sent.
    EXPECT_EQ(out().back(), "127.0.0.5|010017000002" + frame(2, {"later"}));

    // Screen 4 of a three-screen file is still accepted, but the stored answer is a "Scrn not
    // defined" frame with flag 1.
    EXPECT_EQ(control_->SendScreen(1, 4), sdscrOK);
    const tMessage bad = control_->Terminals()[0].MsgOut;
    EXPECT_EQ(bad.iFlag, 1);
    EXPECT_EQ(bad.iScreen, 4);
    EXPECT_EQ(bad.sContent, BuildScreenNotDefined("Scrn not defined", 0, 0, "").value());
}

TEST_F(Control24, MalformedOversizedAndForeignDatagramsAreDroppedWithATrace)
{
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    // Sixty-four bytes at most, and only the two listed senders.
    net.maxDatagram = 64;
    net.allowedPeers = {"127.0.0.5", "127.0.0.6"};
    control_->setNetworkSettings(net);
    ASSERT_EQ(open(application()), orfOpenOk);
    struct Case {
        const char* ip;
        std::string body;
        const char* trace;
    };
    // Each case is dropped with exactly one trace line, nothing queued and no table entry. The
    // oversized body is 12 fixed characters plus 53, which is 65 bytes. Synchro "1E5" and screen
    // "9E9" are not numbers.
    const Case cases[] = {
        {"127.0.0.7", "010001000000", "[DROP] IP[127.0.0.7]: sender not allowed - "},
        {"127.0.0.5", "010001000000" + std::string(53, 'x'), "[DROP] IP[127.0.0.5]: datagram of 65 bytes over the limit of 64 - "},
        {"127.0.0.5", "0101E5000000", "[DROP] IP[127.0.0.5]: malformed message, synchro out of range - "},
        {"127.0.0.5", "0100010009E9", "[DROP] IP[127.0.0.5]: malformed message, screen out of range - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        trace_.clear();
        arrive(c.ip, c.body);
        ASSERT_EQ(trace_.size(), 1u);
        EXPECT_EQ(trace_[0].rfind(c.trace, 0), 0u);
        EXPECT_EQ(control_->FifoOut().iNbMessage(), 0);
        EXPECT_EQ(control_->Terminals().size(), 0u);
    }
    // Datagrams shorter than the fixed fields are dropped too; the fixed fields alone are a message.
    arrive("127.0.0.6", "");
    arrive("127.0.0.6", "01000100000");
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 0);
    arrive("127.0.0.6", "010001000000");
    EXPECT_EQ(out(), (std::vector<std::string>{"127.0.0.6|011001000000<ACK>"}));
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 1);
    // Exactly 64 bytes is still within the limit and reaches the host.
    arrive("127.0.0.5", std::string(64, '0'));
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 2);
}

// The control answers a sender on its own port, whatever port the datagram came from: from an
// address of the control itself, the answer would come back to it.
TEST_F(Control24, DatagramsWhoseAnswersWouldComeBackToTheControlAreRefused)
{
    const std::string app = application();
    // The host's own addresses; when it has any, the last one is added as a case for a control
    // bound to every address.
    const auto hostAddresses = platform::interfaceAddresses();
    struct Case {
        const char* bind;
        std::string sender;
        bool refused;
    };
    std::vector<Case> cases = {
        {"127.0.0.1", "127.0.0.1", true},  {"127.0.0.1", "0.0.0.0", true}, {"127.0.0.1", "127.0.0.5", false},
        {"", "127.0.0.1", true},           {"", "127.0.0.77", true},       {"", "0.0.0.0", true},
    };
    if (!hostAddresses.empty())
        cases.push_back({"", hostAddresses.back(), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bind) + " " + c.sender);
        NetworkSettings net;
        net.bindAddress = c.bind;
        control_->setNetworkSettings(net);
        // The settings change before each reopen, so every case runs on a session opened with its
        // own bind address.
        control_->CloseRF();
        ASSERT_EQ(open(app), orfOpenOk);
        trace_.clear();
        arrive(c.sender, "420001ABC0000");
        EXPECT_EQ(control_->FifoOut().iNbMessage(), c.refused ? 0 : 1);
        EXPECT_EQ(control_->Terminals().size(), c.refused ? 0u : 1u);
        EXPECT_EQ(traced("[DROP] IP[" + c.sender + "]: an address of the control itself - "), c.refused);
    }
}

// Terminals put their mode digit first and may send any flag; only a control sends "<ACK>" with
// flag 1. A message on the synchro number of the sender's last one is a repeat, whatever it holds:
// acknowledged and answered with the stored answer again, unless the sender acknowledged that
// answer (another control echoing the synchro number it answers).
TEST_F(Control24, AcknowledgementsAreNotTakenAndEveryRepeatIsAnsweredUntilItsAnswerIsAcknowledged)
{
    ASSERT_EQ(open(application(4, 5)), orfOpenOk);
    // The answer for synchro 042 and echo ABC on screen 2, the target of ENT on screen 1.
    const std::string answer = "127.0.0.5|050042ABC002" + frame(2);
    const std::string again = "IP[127.0.0.5]: Msg already have an answer. Send it again. ";
    const std::string ackDrop = "[DROP] IP[127.0.0.5]: an acknowledgement, not a terminal message - ";
    struct Case {
        const char* body;
        std::vector<std::string> queued;  // what the datagram adds to the send queue
        std::string trace;
    };
    const Case cases[] = {
        {"051042ABC001<ACK>", {}, ackDrop},
        // ENT on screen 1 leads to screen 2: answered at once.
        {"051042ABC0011ENT", {"127.0.0.5|051042000001<ACK>", answer},
         "IP[127.0.0.5 - TermID: 5 [NEW TERM + NEW MSG]: iMode = 1 sData = ENT - "},
        {"050042ABC0011ENT", {"127.0.0.5|051042000001<ACK>", answer}, again},
        // A terminal restarted on the same synchro number with another message.
        {"051042X1Y0000", {"127.0.0.5|051042000000<ACK>", answer}, again},
        // Acknowledgements of another synchro number or screen name another answer.
        {"051041ABC002<ACK>", {}, ackDrop},
        {"051042ABC003<ACK>", {}, ackDrop},
        {"051042X1Y0031ESC", {"127.0.0.5|051042000003<ACK>", answer}, again},
        // The sender acknowledged this answer: it has it.
        {"051042000002<ACK>", {}, ackDrop},
        {"051042ABC0011ENT", {"127.0.0.5|051042000001<ACK>"},
         "[DROP] IP[127.0.0.5]: repeat of a message whose answer it acknowledged, not answered again - "},
        // A new message starts over; "<ACK>" with flag 0 is a terminal's content.
        {"050043ABC001<ACK>", {"127.0.0.5|051043000001<ACK>"},
         "IP[127.0.0.5] - TermID: 5 [NEW MSG]: iMode = 0 sData = ACK> - "},
        {"050043ABC001<ACK>", {"127.0.0.5|051043000001<ACK>"}, "IP[127.0.0.5]: Msg already in but no answer... "},
    };
    // Each case checks only what its own datagram appended to the send queue, plus one trace line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        trace_.clear();
        const auto before = out();
        arrive("127.0.0.5", c.body);
        const auto after = out();
        EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end()),
                  c.queued);
        EXPECT_TRUE(traced(c.trace));
    }
    // Of all the cases, only the "ACK>" content on synchro 043 reached the host; every other
    // datagram was answered by the control or dropped.
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 1);
}

// Two senders of one terminal address: each is acknowledged, has its own entry and gets its own
// answers; the lookups by address take the one heard first.
TEST_F(Control24, EverySenderOfATerminalAddressHasAnEntryOfItsOwn)
{
    ASSERT_EQ(open(application()), orfOpenOk);
    record([this](const Event& e) { control_->SetLine(1, e.data); });
    // Returns the answer stored on the first entry whose sender matches, or an empty message when
    // no entry does.
    const auto answerOf = [this](const char* ip) {
        for (std::size_t i = 0; i < control_->Terminals().size(); ++i)
            if (control_->Terminals()[i].MsgIn.sIP == ip)
                return control_->Terminals()[i].MsgOut;
        return tMessage{};
    };
    arrive("127.0.0.5", "050001000000" "2ALPHA");
    arrive("127.0.0.6", "050001000000" "2BRAVO");
    EXPECT_EQ(out(), (std::vector<std::string>{"127.0.0.5|051001000000<ACK>", "127.0.0.6|051001000000<ACK>"}));
    EXPECT_EQ(control_->Terminals().size(), 2u);
    // One timer call for each sender's input.
    control_->TimerControleTraitement_Timer();
    control_->TimerControleTraitement_Timer();
    ASSERT_EQ(events_.size(), 2u);
    const std::string alpha = answerOf("127.0.0.5").sContent, bravo = answerOf("127.0.0.6").sContent;
    EXPECT_NE(alpha.find("ALPHA"), std::string::npos);
    EXPECT_NE(bravo.find("BRAVO"), std::string::npos);
    // Acknowledgements first, then the answers in the order the inputs were handled, each to its
    // own sender with its own data.
    EXPECT_EQ(out(), (std::vector<std::string>{"127.0.0.5|051001000000<ACK>", "127.0.0.6|051001000000<ACK>",
                                               "127.0.0.5|050001000000" + alpha, "127.0.0.6|050001000000" + bravo}));

    // SendScreen answers the first sender only; the other's repeat still fetches its own answer.
    EXPECT_EQ(control_->GetIP(5), "127.0.0.5");
    EXPECT_EQ(control_->SendScreen(5, 2), sdscrOK);
    EXPECT_EQ(answerOf("127.0.0.5").iScreen, 2);
    EXPECT_EQ(answerOf("127.0.0.6").sContent, bravo);
    // The second sender's repeat still gets its own stored answer, and no new event is raised.
    arrive("127.0.0.6", "050001000000" "2BRAVO");
    EXPECT_EQ(out().back(), "127.0.0.6|050001000000" + bravo);
    EXPECT_EQ(events_.size(), 2u);
}

// A disconnection releases the entry of the terminal that sent it, never another sender's, and no
// entry that leaves moves a later sender of an address ahead of an earlier one.
TEST_F(Control24, ADisconnectionReleasesOnlyItsSendersEntry)
{
    ASSERT_EQ(open(application()), orfOpenOk);
    record();
    // Runs the timer until the receive queue is empty, so every queued input, disconnections
    // included, has been handled.
    const auto handleAll = [this] {
        while (control_->FifoIn().iNbMessage() > 0)
            control_->TimerControleTraitement_Timer();
    };
    arrive("127.0.0.7", "090001000000" "0");
    arrive("127.0.0.5", "050001000000" "0");
    arrive("127.0.0.6", "050001000000" "0");
    handleAll();
    struct Step {
        const char* ip;
        const char* body;
        // size is the table size after the step; first5 is the sender GetIP(5) must return.
        int size;
        const char* first5;
    };
    const Step steps[] = {
        {"127.0.0.6", "050002000000" "9", 2, "127.0.0.5"},  // the second sender leaves alone
        {"127.0.0.6", "050003000000" "0", 3, "127.0.0.5"},  // and comes back behind the first
        {"127.0.0.7", "090002000000" "9", 2, "127.0.0.5"},  // an entry before both leaves
        {"127.0.0.5", "050002000000" "9", 1, "127.0.0.6"},  // the first leaves: the second is found
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.ip) + " " + s.body);
        const std::size_t acks = static_cast<std::size_t>(control_->FifoOut().iNbMessage());
        arrive(s.ip, s.body);
        // Each step's datagram is acknowledged exactly once.
        EXPECT_EQ(static_cast<std::size_t>(control_->FifoOut().iNbMessage()), acks + 1);
        handleAll();
        EXPECT_EQ(control_->Terminals().size(), static_cast<std::size_t>(s.size));
        EXPECT_EQ(control_->GetIP(5), s.first5);
    }
    // Three first messages plus the four steps, each raised once.
    EXPECT_EQ(events_.size(), 7u);

    // A disconnection handled after its terminal took another address releases nothing.
    arrive("127.0.0.6", "050004000000" "9");
    arrive("127.0.0.6", "070005000000" "0");
    handleAll();
    EXPECT_EQ(control_->GetIP(7), "127.0.0.6");
    EXPECT_EQ(control_->GetIP(5), "");
}

TEST_F(Control24, NumbersTheMessageFieldsCannotCarryAreRefused)
{
    // A file of 1000 screens, while the screen field holds three digits, so 999 is the highest
    // usable screen.
    ASSERT_EQ(open(file("big.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(4, 1000), 10))), orfOpenOk);
    EXPECT_EQ(control_->SetNextScreen(1000), snsScreenNotValid);
    // The refused choice leaves the answer's next screen at 0.
    EXPECT_EQ(control_->Answer().NextScreen, 0);
    EXPECT_EQ(control_->SetNextScreen(999), snsOk);

    arrive("127.0.0.5", "-11001E070000");
    arrive("127.0.0.6", "050001000000" "0");
    EXPECT_EQ(control_->SendScreen(-1, 2), sdscrTermNotConnected);
    EXPECT_EQ(control_->ReleaseTerminalAddress(-1), rtaNotConnected);
    for (std::int16_t screen : {-1, 1000})
        EXPECT_EQ(control_->SendScreen(5, screen), sdscrTermNotConnected);
    // The malformed first datagram left no entry: the only entry is 127.0.0.6.
    EXPECT_EQ(control_->Terminals()[0].MsgIn.sIP, "127.0.0.6");
    // The refused SendScreen calls stored nothing on that entry.
    EXPECT_EQ(control_->Terminals()[0].MsgOut, emptyAnswer());
    EXPECT_EQ(control_->SendScreen(5, 999), sdscrOK);
}

TEST_F(Control24, TheTerminalTableHasABound)
{
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    // Two entries at most: a third sender takes the place of the idle one.
    net.maxTerminals = 2;
    control_->setNetworkSettings(net);
    ASSERT_EQ(open(application()), orfOpenOk);
    arrive("127.0.0.5", "010001000000");
    arrive("127.0.0.6", "020001000000");
    arrive("127.0.0.5", "010002000000");
    arrive("127.0.0.7", "030001000000");
    EXPECT_EQ(control_->Terminals().size(), 2u);
    EXPECT_EQ(control_->GetIP(2), "");
    EXPECT_EQ(control_->GetIP(1), "127.0.0.5");
    EXPECT_EQ(control_->GetIP(3), "127.0.0.7");
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.6]: idle terminal left the table, 2 terminals at most - "));
}

TEST_F(Control24, AFloodFillsTheQueuesOnlyToTheirBound)
{
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    // Three items at most in each queue.
    net.maxQueue = 3;
    control_->setNetworkSettings(net);
    ASSERT_EQ(open(application()), orfOpenOk);
    for (int i = 1; i <= 10; ++i)
        arrive("127.0.0.5", "0100" + std::to_string(i % 10) + "0000000");
    EXPECT_EQ(control_->FifoOut().iNbMessage(), 3);
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 3);
    EXPECT_TRUE(traced("[DROP] IP[127.0.0.5]: queues full, 3 items - "));
}

TEST_F(Control24, TransitionIsNeverRaisedInsideItself)
{
    ASSERT_EQ(open(application()), orfOpenOk);
    int depth = 0;
    int deepest = 0;
    // The listener runs a nested event loop for 20 ms in which timer ticks keep firing, yet the
    // second input must not raise the listener while the first is still running.
    record([&](const Event&) {
        ++depth;
        deepest = std::max(deepest, depth);
        // A host running a nested event loop: timer ticks keep coming.
        loop_.processEventsUntil([] { return false; }, 20ms);
        --depth;
    });
    arrive("127.0.0.5", "010001000000");
    arrive("127.0.0.6", "020001000000");
    // Both inputs are handled through the loop's timers, not by direct timer calls.
    EXPECT_TRUE(loop_.processEventsUntil([&] { return events_.size() == 2; }, 5000ms));
    EXPECT_EQ(deepest, 1);
}

TEST_F(Control24, StatusPersistsAndTheVersionReads)
{
    platform::PropertyBag bag;
    // An empty bag leaves the control closed; a status of 1 read from the bag is reported as
    // opened.
    control_->ReadProperties(bag);
    EXPECT_EQ(control_->Status(), rfClosed);
    bag.write("status", platform::Variant::i4(1));
    control_->ReadProperties(bag);
    EXPECT_EQ(control_->Status(), rfOpened);
    control_->CloseRF();
    // After CloseRF, the written status is 0.
    control_->WriteProperties(bag);
    EXPECT_EQ(bag.read("Status"), platform::Variant::i4(0));
    EXPECT_EQ(control_->GetVersion(), "1.0.0");
}

}  // namespace

namespace {

TEST(NetworkSettings, ReadFromTheUserSettings)
{
    ravlin::testkit::DossierTemporaire dossier;
    ravlin::platform::Settings settings(dossier.chemin());
    // With nothing saved, the terminal table holds up to 1024 entries.
    EXPECT_EQ(ravlin::runtime::NetworkSettings::read(settings).maxTerminals, 1024u);
    settings.saveSetting("Ravlin24RF", "Network", "BindAddress", "127.0.0.1");
    // Peers are split on commas, spaces and tabs alike.
    settings.saveSetting("Ravlin24RF", "Network", "AllowedPeers", "10.0.0.1, 10.0.0.2\t10.0.0.3");
    settings.saveSetting("Ravlin24RF", "Network", "MaxTerminals", "12");
    settings.saveSetting("Ravlin24RF", "Network", "MaxDatagram", "lots");
    const auto n = ravlin::runtime::NetworkSettings::read(settings);
    EXPECT_EQ(n.bindAddress, "127.0.0.1");
    EXPECT_EQ(n.allowedPeers, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(n.maxTerminals, 12u);
    // A value that is not a number leaves the maximum datagram at 1024.
    EXPECT_EQ(n.maxDatagram, 1024u);
    EXPECT_TRUE(n.allows("10.0.0.2"));
    EXPECT_FALSE(n.allows("10.0.0.4"));
}

}  // namespace
