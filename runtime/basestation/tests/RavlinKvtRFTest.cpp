#include "KvtFixture.h"

#include <optional>

using namespace ravlin;
using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

class KvtRF : public test::KvtFixture {
protected:
    void startHost()
    {
        host_ = std::make_unique<testkit::ScriptedHost>(*control_, reference_, testkit::ScriptedHost::Layout{8, 4, 0});
    }
    // Each terminal sends, then repeats while its answer is late, as terminals do. Late is
    // counted in polls of its station, not in time: repeats paced by the clock would outrun a
    // slow machine's polling and pile up at the station.
    bool exchange(std::vector<test::KvtTerminal*> terms, const std::function<void(test::KvtTerminal&)>& send)
    {
        constexpr std::size_t kPollsBeforeARepeat = 6;
        std::map<test::KvtTerminal*, std::size_t> before;
        std::map<test::KvtTerminal*, std::size_t> sent;
        for (auto* t : terms) {
            before[t] = t->received().size();
            send(*t);
            sent[t] = sim_->newPolls(t->station());
        }
        return wait([&] {
            bool done = true;
            for (auto* t : terms) {
                const auto got = t->received();
                const bool answered = got.size() > before[t] && got.back().iSynchro == t->synchro();
                if (!answered && sim_->newPolls(t->station()) >= sent[t] + kPollsBeforeARepeat) {
                    t->repeat();
                    sent[t] = sim_->newPolls(t->station());
                }
                done = done && answered;
            }
            return done;
        }, 20s);
    }
    // The first answer from entry `from` on that pred accepts.
    static std::optional<tMessage> answerSince(const test::KvtTerminal& t, std::size_t from,
                                               const std::function<bool(const tMessage&)>& pred)
    {
        const auto got = t.received();
        for (std::size_t i = from; i < got.size(); ++i)
            if (pred(got[i]))
                return got[i];
        return std::nullopt;
    }
    void checkFrames(const std::vector<test::KvtTerminal*>& terms)
    {
        for (auto* t : terms) {
            for (const tMessage& m : t->received()) {
                if (m.sContent == "<ACK>") {
                    EXPECT_EQ(m.iFlag, 1);
                    continue;
                }
                EXPECT_EQ(host_->check(m), "");
                EXPECT_EQ(m.iFlag, 0);
            }
        }
    }
    void scenario()
    {
        ASSERT_EQ(control_->OpenRF(application(), network()), orfOpenOk);
        ASSERT_TRUE(waitPolling());
        startHost();
        test::KvtTerminal a(*sim_, 1, 10, 0), b(*sim_, 2, 11, 1), c(*sim_, 1, 12, 2);
        std::vector<test::KvtTerminal*> all{&a, &b, &c};
        ASSERT_TRUE(exchange(all, [](test::KvtTerminal& t) { t.send(0, ""); }));
        for (auto* t : all) {
            t->setScreen(1);
            host_->expect(t->address(), t->synchro() % 999 + 1, frame(2));
        }
        ASSERT_TRUE(exchange(all, [](test::KvtTerminal& t) { t.send(1, "ENT"); }));
        ASSERT_TRUE(exchange(all, [](test::KvtTerminal& t) { t.send(1, "UP"); }));
        ASSERT_TRUE(exchange(all, [](test::KvtTerminal& t) { t.send(2, "4711"); }));
        for (auto* t : all)
            EXPECT_EQ(std::count(host_->events.begin(), host_->events.end(), std::make_pair(int{t->address()}, 1)), 1);

        // A repeat after the answer gets the same answer; the host sees nothing new.
        const std::size_t seen = host_->events.size();
        ASSERT_TRUE(exchange({&b}, [](test::KvtTerminal& t) { t.repeat(); }));
        // One copy: the terminal's thread may add a frame between two readings.
        const auto got = b.received();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.back(), got[got.size() - 2]);
        EXPECT_EQ(host_->events.size(), seen);

        // SendScreen keeps an answer for the next repeat.
        std::int16_t address = 1;
        EXPECT_EQ(control_->GetID(address).iDevID, 11);
        EXPECT_EQ(control_->GetID(address).iSatID, 2);
        // It takes the lines the control holds: those of the last free-text answer and line 4.
        control_->SetLine(4, "LATER");
        EXPECT_EQ(control_->SendScreen(1, 4), sdscrOK);
        EXPECT_TRUE(traced("[SET OUT] DevID: 11 SatID: 2 iNextScreen: 4 iSynchro: " + std::to_string(b.synchro())));
        host_->expect(1, b.synchro(), frame(4, {"GOT", "4711", "", "LATER"}));
        // Answers to the repeats of the exchanges before may still come first.
        const std::size_t had = b.received().size();
        std::optional<tMessage> kept;
        ASSERT_TRUE(wait([&] {
            kept = answerSince(b, had, [](const tMessage& m) { return m.iScreen == 4; });
            if (kept)
                return true;
            b.repeat();
            loop_.processEventsUntil([] { return false; }, 100ms);
            return false;
        }));
        EXPECT_EQ(kept->sEchoCode, "000");

        // Disconnection: the host sees it, the terminal gets "<ACK>" with flag 1 and leaves.
        ASSERT_TRUE(exchange(all, [](test::KvtTerminal& t) { t.send(9, ""); }));
        ASSERT_TRUE(wait([&] { return control_->Terminals().size() == 0; }));
        for (auto* t : all) {
            const tMessage last = t->received().back();
            EXPECT_EQ(last.sContent, "<ACK>");
            EXPECT_EQ(last.iFlag, 1);
            EXPECT_EQ(last.iSynchro, t->synchro());
            std::int16_t adr = t->address();
            EXPECT_EQ(control_->GetID(adr).iDevID, 9999);
        }
        checkFrames(all);
        control_->CloseRF();
        EXPECT_EQ(control_->status(), rfClosed);
    }

    std::unique_ptr<testkit::ScriptedHost> host_;
};

TEST_F(KvtRF, OpenRFChecksTheFilesAndStartsPolling)
{
    const std::string app = application();
    const std::string net = network();
    struct Case {
        std::string ecr, kvt;
        iConstOpenRF result;
        const char* trace;
    };
    const Case cases[] = {
        {"", net, orfOpenFileError, "[ERROR] Error opening file !!! - "},
        {file("at.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(3, 1), 9, '@')), net, orfNonECRFile,
         "[ERROR] File type error !!! - "},
        {file("v6.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(3, 1), 6)), net, orfFileVersionError,
         "[ERROR] File version error !!! - "},
        {file("m4.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(4, 1), 10)), net,
         orfCheckTerminalTypeError, "[ERROR] Terminal type error !!! - "},
        {app, (dir_ / "none.kvt").string(), orfKvtFileError, "[ERROR] Satelittes configuration error !!! - "},
        {app, file("bad.kvt", "[General]\r\nnothing=1\r\n"), orfKvtFileError,
         "[ERROR] Satelittes configuration error !!! - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ecr + " " + c.kvt);
        trace_.clear();
        EXPECT_EQ(control_->OpenRF(c.ecr, c.kvt), c.result);
        EXPECT_EQ(control_->status(), rfClosed);
        ASSERT_GE(trace_.size(), 3u);
        EXPECT_EQ(trace_[0].rfind("Launching Ravlin 433Mhz... - ", 0), 0u);
        EXPECT_EQ(trace_[1].rfind("Open file: " + c.ecr + "... - ", 0), 0u);
        EXPECT_EQ(trace_.back().rfind(c.trace, 0), 0u);
    }

    trace_.clear();
    ASSERT_EQ(control_->OpenRF(app, net), orfOpenOk);
    EXPECT_EQ(control_->status(), rfOpened);
    EXPECT_EQ(control_->FirstDevice(), 10);
    EXPECT_EQ(control_->LastDevice(), 20);
    EXPECT_TRUE(traced(" Satelittes configuration OK ... - "));
    EXPECT_TRUE(traced("Launching the pooling - "));
    EXPECT_TRUE(traced("Korvanet COM1 Open Pooling is running - "));
    EXPECT_EQ(trace_.back().rfind("Ravlin 433Mhz - OK - - ", 0), 0u);

    // A refused second OpenRF changes nothing of the running session.
    trace_.clear();
    EXPECT_EQ(control_->OpenRF(app, net), orfIsRunning);
    ASSERT_EQ(trace_.size(), 1u);
    EXPECT_EQ(trace_[0].rfind("[ERROR] Ravlin already launched !!! - ", 0), 0u);
    EXPECT_EQ(control_->status(), rfOpened);

    trace_.clear();
    control_->CloseRF();
    EXPECT_EQ(control_->status(), rfClosed);
    ASSERT_GE(trace_.size(), 5u);
    EXPECT_EQ(trace_[0].rfind("Stopping Ravlin 433Mhz...  - ", 0), 0u);
    EXPECT_EQ(trace_.back().rfind("Stopping Ravlin 433Mhz -OK-  - ", 0), 0u);
    EXPECT_EQ(control_->Korvanet1().NetworkStatus(), linkcontrol::kLineOpen);
}

TEST_F(KvtRF, ANetworkWithoutStationsStillTriesToPoll)
{
    std::vector<std::int16_t> errors;
    control_->setErrorListener([&](std::int16_t id, const std::string&) { errors.push_back(id); });
    EXPECT_EQ(control_->OpenRF(application(), network({})), orfKorvanetError);
    EXPECT_TRUE(traced("[ERROR] No satellites configured : Impossible to launch the pooling - "));
    EXPECT_TRUE(traced("[ERROR] Error while launching the pooling - "));
    EXPECT_TRUE(traced("[ERROR]: Error n."));
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(trace_.back().rfind("Ravlin 433 Mhz error!!! - ", 0), 0u);
}

TEST_F(KvtRF, TerminalsAreServedEndToEnd)
{
    scenario();
}

TEST_F(KvtRF, TerminalsAreServedThroughLineFaults)
{
    testkit::FaultPlan faults;
    faults.seed = 7;
    faults.ignoreRequest = 40;
    faults.dropAnswer = 40;
    faults.corruptByte = 30;
    faults.duplicateAnswer = 20;
    faults.dropByte = 20;
    sim_->setFaults(faults);
    scenario();
}

TEST_F(KvtRF, MessagesOutsideTheRangeOrMalformedAreNotTaken)
{
    ASSERT_EQ(control_->OpenRF(application(), network({1, 2}, 10, 11)), orfOpenOk);
    ASSERT_TRUE(waitPolling());
    int transitions = 0;
    control_->setTransitionListener([&](const std::string&, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
        ++transitions;
    });
    test::KvtTerminal outside(*sim_, 1, 12, 5), bad(*sim_, 1, 10, 6), good(*sim_, 2, 11, 7);
    outside.send(0, "");
    sim_->queueTerminalFrame(1, testkit::BaseStationSim::terminalFrame(10, 4, 1, testkit::Bytes{'0', '6', '0', '1', 'E', '5'}));
    good.send(0, "");
    ASSERT_TRUE(wait([&] {
        return transitions == 1 && !good.received().empty() && sim_->queuedFrames(1) == 0 &&
               traced("[DROP] DevID: 10 - SatID: 1 : malformed message, synchro out of range - ");
    }));
    EXPECT_EQ(control_->Terminals().size(), 1u);
    std::int16_t seven = 7;
    EXPECT_EQ(control_->GetID(seven).iDevID, 11);
    std::int16_t zero = 0;
    EXPECT_EQ(control_->GetID(zero).iDevID, 9999);
    EXPECT_EQ(control_->ReleaseTerminalAddress(0), rtaNotConnected);
    EXPECT_EQ(control_->SendScreen(0, 1), sdscrTermNotConnected);

    // An address its field cannot hold, a text shorter than the fixed fields, and device 10
    // disconnecting with the terminal address that device 11 has: only device 10 leaves.
    const auto raw = [](const std::string& body) { return testkit::Bytes(body.begin(), body.end()); };
    sim_->queueTerminalFrame(1, testkit::BaseStationSim::terminalFrame(10, 4, 2, raw("-11001E070000")));
    sim_->queueTerminalFrame(1, testkit::BaseStationSim::terminalFrame(10, 4, 3, raw("07000100000")));
    sim_->queueTerminalFrame(1, testkit::BaseStationSim::terminalFrame(10, 4, 4, raw("070001000000" "9")));
    ASSERT_TRUE(wait([&] {
        return sim_->queuedFrames(1) == 0 && transitions == 2 && control_->Terminals().size() == 1;
    }));
    EXPECT_TRUE(traced("[DROP] DevID: 10 - SatID: 1 : malformed message, terminal address out of range - "));
    EXPECT_TRUE(traced("[DROP] DevID: 10 - SatID: 1 : malformed message, 11 characters"));
    EXPECT_EQ(control_->GetID(seven).iDevID, 11);
}

// Two radio devices with one terminal address: each has its own entry and its own answers; the
// lookups by address take the one heard first, and neither can release the other.
TEST_F(KvtRF, TwoDevicesWithOneTerminalAddressAreServedApart)
{
    ASSERT_EQ(control_->OpenRF(application(), network()), orfOpenOk);
    ASSERT_TRUE(waitPolling());
    startHost();
    test::KvtTerminal a(*sim_, 1, 10, 7), b(*sim_, 2, 11, 7);
    const auto lastContent = [](const test::KvtTerminal& t) {
        const auto got = t.received();
        return got.empty() ? std::string() : got.back().sContent;
    };
    ASSERT_TRUE(exchange({&a}, [](test::KvtTerminal& t) { t.send(0, ""); }));
    ASSERT_TRUE(exchange({&b}, [](test::KvtTerminal& t) { t.send(0, ""); }));
    ASSERT_TRUE(exchange({&a, &b}, [](test::KvtTerminal& t) { t.send(2, t.dev() == 10 ? "ALPHA" : "BRAVO"); }));
    EXPECT_NE(lastContent(a).find("ALPHA"), std::string::npos);
    EXPECT_EQ(lastContent(a).find("BRAVO"), std::string::npos);
    EXPECT_NE(lastContent(b).find("BRAVO"), std::string::npos);
    EXPECT_EQ(lastContent(b).find("ALPHA"), std::string::npos);
    EXPECT_EQ(control_->Terminals().size(), 2u);

    // The host's later answer goes to the device heard first; the other's repeat gets its own.
    std::int16_t seven = 7;
    EXPECT_EQ(control_->GetID(seven).iDevID, 10);
    control_->SetLine(1, "LATER");
    control_->SetLine(2, "");
    EXPECT_EQ(control_->SendScreen(7, 4), sdscrOK);
    host_->expect(7, a.synchro(), frame(4, {"LATER"}));
    const std::string bravo = lastContent(b);
    ASSERT_TRUE(exchange({&b}, [](test::KvtTerminal& t) { t.repeat(); }));
    EXPECT_EQ(lastContent(b), bravo);
    // Answers to the repeats of the exchanges before may still come first.
    const std::size_t had = a.received().size();
    ASSERT_TRUE(exchange({&a}, [](test::KvtTerminal& t) { t.repeat(); }));
    const auto screen4 = [](const tMessage& m) { return m.iScreen == 4; };
    EXPECT_TRUE(wait([&] { return answerSince(a, had, screen4).has_value(); }));

    // Device 11 leaves: device 10 keeps its entry and is served.
    ASSERT_TRUE(exchange({&b}, [](test::KvtTerminal& t) { t.send(9, ""); }));
    EXPECT_EQ(lastContent(b), "<ACK>");
    ASSERT_TRUE(wait([&] { return control_->Terminals().size() == 1; }));
    EXPECT_EQ(control_->GetID(seven).iDevID, 10);
    ASSERT_TRUE(exchange({&a}, [](test::KvtTerminal& t) { t.send(2, "STILL"); }));
    EXPECT_NE(lastContent(a).find("STILL"), std::string::npos);
    checkFrames({&a, &b});
}

// A Stop-and-Start handler closes and opens again without serving events in between: the
// control is polling again at once, on the line the new .kvt file names.
TEST_F(KvtRF, CloseAndOpenAtOnceKeepsPollingOnTheFilesLine)
{
    const std::string app = application();
    ASSERT_EQ(control_->OpenRF(app, network()), orfOpenOk);
    ASSERT_TRUE(waitPolling());
    testkit::BaseStationSim other(testkit::SimLine::Served);
    other.serve(2);
    other.addStation(1);
    other.addStation(2);
    struct Step {
        std::string kvt;
        testkit::BaseStationSim* polled;
        testkit::BaseStationSim* idle;
    };
    const Step steps[] = {{network(), sim_.get(), &other}, {network({1, 2}, 10, 20, "COM2"), &other, sim_.get()}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kvt);
        control_->CloseRF();
        const auto polls = step.polled->newPolls(1);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(control_->OpenRF(app, step.kvt), orfOpenOk);
        // Far below the library's bound for a thread that does not come back.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(control_->Korvanet1().NetworkStatus(), linkcontrol::kNetworkOpen);
        EXPECT_TRUE(wait([&] { return step.polled->newPolls(1) > polls; }, 3s));
        wait([] { return false; }, 300ms);
        EXPECT_EQ(control_->Korvanet1().NetworkStatus(), linkcontrol::kNetworkOpen);
        const auto idlePolls = step.idle->newPolls(1);
        wait([] { return false; }, 200ms);
        EXPECT_EQ(step.idle->newPolls(1), idlePolls);
    }
    // A line that cannot be opened fails the open instead of leaving the old line in use.
    ::setenv("RAVLIN_COM3", (dir_ / "no-such-port").c_str(), 1);
    control_->CloseRF();
    EXPECT_EQ(control_->OpenRF(app, network({1, 2}, 10, 20, "COM3")), orfKorvanetError);
    EXPECT_NE(control_->Korvanet1().NetworkStatus(), linkcontrol::kNetworkOpen);
    const auto polls = other.newPolls(1);
    wait([] { return false; }, 200ms);
    EXPECT_EQ(other.newPolls(1), polls);
}

// A host that restarts the control from its Transition handler: the message it was handling
// and its answer go with the closed session, and the next session serves the terminal anew.
TEST_F(KvtRF, CloseAndOpenInsideATransitionSendsNothingOfTheClosedSession)
{
    const std::string app = application();
    const std::string net = network();
    ASSERT_EQ(control_->OpenRF(app, net), orfOpenOk);
    ASSERT_TRUE(waitPolling());
    testkit::RestartingHost host(*control_, [&] {
        control_->CloseRF();
        return control_->OpenRF(app, net);
    });
    test::KvtTerminal a(*sim_, 1, 10, 3);
    a.send(0, "");
    ASSERT_TRUE(wait([&] { return host.transitions == 1; }));
    EXPECT_EQ(host.reopened, orfOpenOk);
    EXPECT_EQ(control_->Korvanet1().NetworkStatus(), linkcontrol::kNetworkOpen);
    ASSERT_TRUE(waitPolling());
    wait([] { return false; }, 300ms);
    EXPECT_TRUE(a.received().empty());
    EXPECT_EQ(control_->Korvanet1().NetworkStatus(), linkcontrol::kNetworkOpen);
    ASSERT_TRUE(wait([&] {
        if (!a.received().empty())
            return true;
        a.repeat();
        loop_.processEventsUntil([] { return false; }, 300ms);
        return false;
    }));
    EXPECT_EQ(host.transitions, 2);
    for (const tMessage& m : a.received())
        EXPECT_EQ(m.sContent.find("CLOSED"), std::string::npos);
    control_->CloseRF();
}

// The library reports a gap in a terminal's frames when the terminal resynchronises; the control
// traces it and drops the frames held behind the gap, and the terminal's next sending is served.
TEST_F(KvtRF, AGapInATerminalsFramesIsTracedDroppedAndServedAgain)
{
    ASSERT_EQ(control_->OpenRF(application(), network()), orfOpenOk);
    ASSERT_TRUE(waitPolling());
    startHost();
    test::KvtTerminal a(*sim_, 1, 10, 3);
    ASSERT_TRUE(exchange({&a}, [](test::KvtTerminal& t) { t.send(0, ""); }));
    const std::size_t seen = host_->events.size();
    a.loseFrame();
    a.send(2, "HELD");
    a.resync();
    ASSERT_TRUE(wait([&] { return traced("--delete frame--"); }));
    EXPECT_TRUE(traced("[ERROR] DevID: 10LostFrame -> 1"));
    EXPECT_EQ(host_->events.size(), seen);
    ASSERT_TRUE(exchange({&a}, [](test::KvtTerminal& t) { t.repeat(); }));
    ASSERT_EQ(host_->events.size(), seen + 1);
    EXPECT_EQ(host_->events.back(), std::make_pair(3, 2));
    checkFrames({&a});
}

TEST_F(KvtRF, ALostFrameIsTracedAndDropped)
{
    control_->Korvanet1_LostFrameEvent(10, 2);
    ASSERT_EQ(trace_.size(), 2u);
    EXPECT_EQ(trace_[0], "[ERROR] DevID: 10LostFrame -> 2");
    EXPECT_EQ(trace_[1], "--delete frame--");
    EXPECT_EQ(control_->FifoIn().iNbMessage(), 0);
}

// A protocol library that cannot be loaded (a moved install): the host hears why at OpenRF,
// in the loader's own words, not only that the line did not open.
TEST_F(KvtRF, AProtocolLibraryThatCannotBeLoadedIsNamedToTheHost)
{
    linkcontrol::QDXCCTLOptions options;
    options.libraryPath = dir_ / "moved" / "libqdxcli32.so";
    control_ = std::make_unique<RavlinKvtRF>(loop_, options);
    std::vector<std::pair<std::int16_t, std::string>> errors;
    control_->setErrorListener([&](std::int16_t id, const std::string& text) { errors.emplace_back(id, text); });
    EXPECT_NE(control_->OpenRF(application(), network()), orfOpenOk);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].first, 23);
    EXPECT_EQ(errors[0].second.rfind("Error on creating Zentrol ATL Control Handle: Cannot load ", 0), 0u) << errors[0].second;
    EXPECT_NE(errors[0].second.find("cannot open shared object file: No such file or directory"), std::string::npos);
}

}  // namespace
