/*
 * Tests the answer helpers, the screen-file set, key lookups and the terminal table. An answer
 * screen is built from AnswerLines and must leave no host data behind in the lines or the screen.
 * A ScreenSet keeps its screens when a file fails to open, except at the terminal-type check,
 * which comes after the file's screens are taken. KeyToScreen gives the frame of the screen a key
 * leads to from the current one. TerminalTable sorts arrivals, finds terminals by address and,
 * when full, evicts the entry idle longest.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kvt/DossierTemporaire.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtime/common/RuntimeTrace.h"
#include "runtime/common/TerminalTable.h"
#include "testkit/ecr/EcrBuilder.h"

using namespace ravlin;
using namespace ravlin::runtime;
namespace ecr = ravlin::testkit::ecr;

namespace {

// Substring test, so the checks depend on texts appearing in a frame and not on the frame's exact
// layout.
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(AnswerToolbox, FreeTextShowsTheLinesAsSetInTheModelsLineCount)
{
    AnswerLines lines;
    // Line numbers run from 1 to 25; outside that range SetLine answers slLineNotValid.
    lines.SetLine(1, "  left  ");
    lines.SetLine(2, "a@b");
    lines.SetLine(3, "0123456789abcdefXYZ");
    lines.SetLine(5, "FIFTH");
    EXPECT_EQ(lines.SetLine(0, "x"), slLineNotValid);
    EXPECT_EQ(lines.SetLine(26, "x"), slLineNotValid);
    EXPECT_EQ(lines.SetLine(25, "x"), slOk);

    // The build keeps blanks, writes '@' as a blank and cuts each line to 16 characters. With a
    // last argument of 0 the fifth line is left out; with 4 it shows, unless the second argument
    // is also 4.
    const std::string four = BuildFreeTextScreen(lines, 25, 0).value();
    EXPECT_TRUE(contains(four, "  left  "));
    EXPECT_TRUE(contains(four, "a b"));
    EXPECT_TRUE(contains(four, "0123456789abcdef"));
    EXPECT_FALSE(contains(four, "XYZ"));
    EXPECT_FALSE(contains(four, "FIFTH"));
    EXPECT_TRUE(contains(BuildFreeTextScreen(lines, 25, 4).value(), "FIFTH"));
    EXPECT_FALSE(contains(BuildFreeTextScreen(lines, 4, 4).value(), "FIFTH"));
}

TEST(AnswerToolbox, ScreenNotDefinedNamesWhatWasAsked)
{
    // The number after "iScreen:" takes a fixed width, so 12 gets a leading blank and the sign of
    // -1 takes that place.
    const std::string f = BuildScreenNotDefined("Scrn Not Defined", 12, 1, "ENT").value();
    EXPECT_TRUE(contains(f, "Scrn Not Defined"));
    EXPECT_TRUE(contains(f, "iScreen: 12"));
    EXPECT_TRUE(contains(f, "iMode : 1"));
    EXPECT_TRUE(contains(f, "sData : ENT"));
    EXPECT_TRUE(contains(BuildScreenNotDefined("x", -1, 0, "").value(), "iScreen:-1"));
}

TEST(AnswerToolbox, ScreenAnswerFillsFieldsThenKeepsNoHostData)
{
    ecran::cEcran e;
    e.iTypelecteur = 4;
    for (int k = 1; k <= 8; ++k) {
        e.MonChamps(k)->SetX(0);
        e.MonChamps(k)->SetLongueur(10);
    }
    e.MonActivationSaisie()->iMaximum = 5;
    AnswerLines lines;
    lines.SetLine(2, "second");
    lines.SetLine(8, "eighth");
    lines.SetLine(9, "ninth");
    lines.DefaultInput = "DEF";
    const std::string f = BuildScreenAnswer(e, lines, 8).value();
    EXPECT_TRUE(contains(f, "second"));
    EXPECT_TRUE(contains(f, "eighth"));
    EXPECT_FALSE(contains(f, "ninth"));
    EXPECT_TRUE(contains(f, "DEF"));
    // Once the frame is built, the lines, the fields' texts and the default input are all emptied,
    // so a later screen cannot show this host's data.
    EXPECT_EQ(lines.line(2), "");
    EXPECT_EQ(lines.line(9), "");
    EXPECT_EQ(e.MonChamps(2)->sTexte, "");
    EXPECT_EQ(e.MonActivationSaisie()->sDefaut, "");
    EXPECT_FALSE(contains(e.RenvoieTrameEcran(), "second"));

    // A flag the frame builder cannot pack gives no frame, and still no host data stays.
    e.MesTouches()->i3 = 32767;
    // With i3 at 32767 the build returns no frame, yet field 1, given "x", is still emptied.
    lines.SetLine(1, "x");
    EXPECT_FALSE(BuildScreenAnswer(e, lines, 8).has_value());
    EXPECT_EQ(e.MonChamps(1)->sTexte, "");
}

class Files : public ::testing::Test {
protected:
    // Writes the bytes to a file in the temporary folder and returns its path.
    std::string file(const std::string& name, const std::string& bytes)
    {
        const auto p = (dir_ / name).string();
        ecr::writeBytes(p, bytes);
        return p;
    }
    // A screen record of that model with only its first display line set.
    static ecr::ScreenRecord screen(std::int16_t model, const std::string& line1)
    {
        ecr::ScreenRecord r;
        r.model = model;
        r.displayLines[0].text = line1;
        return r;
    }
    testkit::DossierTemporaire dossier_;
    std::filesystem::path dir_ = dossier_.chemin();
};

// One short trace text per step of opening a screen file, so the start of each trace line tells
// which step wrote it.
ScreenFileTexts texts()
{
    return {"launch", "open ", "...", "openErr", "check", "typeErr", "typeOk", "verErr", "verOk",
            "load", "loadErr", "loadOk", "model", "modelErr"};
}

TEST_F(Files, OpeningChecksEachStepAndTakesScreensOverOnlyOnSuccess)
{
    // The good file's three screens are loaded first, and each failing case after it must leave
    // them in place.
    const std::string goodBytes = ecr::buildFile({screen(4, "ONE"), screen(4, "TWO"), screen(4, "THREE")}, 10);
    const std::string good = file("good.ecr", goodBytes);
    std::string truncated = ecr::buildFile({screen(4, "A"), screen(4, "B")}, 10);
    // Cutting 100 bytes leaves the last screen incomplete, which the open reports as a load error.
    truncated.resize(truncated.size() - 100);
    std::string v6 = goodBytes;
    // Copies of the good file with one 16-bit value rewritten by putI16: 6 at position 1 gives a
    // version error, and 0 at position 3 a load error.
    ecr::putI16(v6, 1, 6);
    std::string noCount = goodBytes;
    ecr::putI16(noCount, 3, 0);
    struct Case {
        std::string path;
        iConstOpenRF result;
        const char* lastTrace;
    };
    // An empty path, a missing file and a directory fail when the file is opened; the '@' build
    // and an empty file fail the type check.
    const Case cases[] = {
        {"", orfOpenFileError, "openErr"},
        {(dir_ / "missing.ecr").string(), orfOpenFileError, "openErr"},
        {dir_.string(), orfOpenFileError, "openErr"},
        {file("at.ecr", ecr::buildFile({screen(4, "A")}, 9, '@')), orfNonECRFile, "typeErr"},
        {file("empty.ecr", ""), orfNonECRFile, "typeErr"},
        {file("v6.ecr", v6), orfFileVersionError, "verErr"},
        {file("zero.ecr", noCount), orfLoadFileError, "loadErr"},
        {file("short.ecr", truncated), orfLoadFileError, "loadErr"},
        {file("model3.ecr", ecr::buildFile({screen(3, "A")}, 10)), orfCheckTerminalTypeError, "modelErr"},
    };
    ScreenSet set;
    RuntimeTrace trace;
    std::vector<std::string> lines;
    // The listener collects each trace line, and the fixed clock keeps the time part of every line
    // the same.
    trace.setListener([&](const std::string& l) { lines.push_back(l); });
    trace.setClock([] { return std::chrono::system_clock::time_point{}; });
    ASSERT_EQ(set.open(good, texts(), trace, 4, 6, {}), orfOpenOk);
    ASSERT_EQ(set.count(), 3);
    ecran::cEcran* three = set.at(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        lines.clear();
        // Every attempt's trace starts with the launch text and ends with the text of the step
        // that failed.
        EXPECT_EQ(set.open(c.path, texts(), trace, 4, 6, [](const ecran::LibraryMessage&) {}), c.result);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().substr(0, std::string(c.lastTrace).size()), c.lastTrace);
        EXPECT_EQ(lines.front().substr(0, 6), "launch");
        // Only the terminal-type failure replaces the set's screens, since that check comes after
        // loading.
        if (c.result != orfCheckTerminalTypeError) {
            EXPECT_EQ(set.count(), 3);
            EXPECT_EQ(set.at(3), three);
        }
    }
    // This is the second trace line of the last attempt, naming the file being opened.
    EXPECT_EQ(lines[1].substr(0, 5), "open ");
    // The last file read stays: its one screen of model 3.
    EXPECT_EQ(set.count(), 1);
    EXPECT_EQ(set.at(0), nullptr);
    EXPECT_EQ(set.at(2), nullptr);
}

// A file without model codes reads the same whatever file was open before: its screens
// never take the codes of the previous file's screens.
TEST_F(Files, FilesWithoutModelCodesGiveTheSameResultAfterAnyFile)
{
    // The version 10 file holds model-5 screens; each older file holds one model-0 screen.
    const std::string v10 = file("v10.ecr", ecr::buildFile({screen(5, "A"), screen(5, "B")}, 10));
    RuntimeTrace trace;
    for (int version : {7, 8, 9}) {
        SCOPED_TRACE(version);
        const std::string old = file("v" + std::to_string(version) + ".ecr", ecr::buildFile({screen(0, "NEW")}, version));
        ScreenSet fresh;
        const iConstOpenRF alone = fresh.open(old, texts(), trace, 4, 6, {});
        EXPECT_EQ(alone, orfCheckTerminalTypeError);
        ScreenSet set;
        ASSERT_EQ(set.open(v10, texts(), trace, 4, 6, {}), orfOpenOk);
        // Opening the old file over the v10 one must give the same result as on a fresh set, with
        // model 0 and its own screen in place.
        EXPECT_EQ(set.open(old, texts(), trace, 4, 6, {}), alone);
        EXPECT_EQ(set.model(), 0);
        EXPECT_TRUE(contains(set.at(1)->RenvoieTrameEcran(), "NEW"));
    }
}

TEST(KeyToScreen, AnswersKeysThatLeadToAScreenOfTheFile)
{
    ScreenSet set;
    RuntimeTrace trace;
    testkit::DossierTemporaire dossier;
    const auto dir = dossier.chemin();
    std::vector<ecr::ScreenRecord> screens(3);
    for (int i = 0; i < 3; ++i) {
        screens[i].model = 4;
        screens[i].displayLines[0].text = "SCREEN" + std::to_string(i + 1);
    }
    // keyTargets is indexed by key; the comment beside each index gives the key text the cases
    // below look it up with.
    auto& keys = screens[0].keyTargets;
    keys[0] = 2;    // "0"
    keys[10] = 3;   // F1
    keys[18] = 2;   // F9
    keys[19] = 3;   // LFT
    keys[24] = 3;   // ENT
    keys[23] = 4;   // ESC: beyond the file
    keys[22] = -1;  // DWN
    const auto path = (dir / "k.ecr").string();
    ecr::writeBytes(path, ecr::buildFile(screens, 10));
    ASSERT_EQ(set.open(path, texts(), trace, 4, 6, {}), orfOpenOk);
    // The folder is removed once the file is read, so the lookups below use only the screens held
    // in memory.
    std::filesystem::remove_all(dir);

    const std::pair<const char*, int> cases[] = {
        {"0", 2}, {"F1", 3}, {"F9", 2}, {"LFT", 3}, {"ENT", 3}, {"ESC", 0}, {"DWN", 0}, {"1", 0},
        {"RGT", 0}, {"UP", 0}, {"", 0}, {"X", 0}, {"ent", 0},
    };
    for (const auto& [key, target] : cases) {
        SCOPED_TRACE(key);
        std::int16_t next = -5;
        // From screen 1, a key whose target is outside the file or negative, an unknown key or a
        // key in the wrong case gives an empty frame and leaves next untouched.
        const std::string f = KeyToScreen(set, key, 1, next);
        if (target == 0) {
            EXPECT_EQ(f, "");
            EXPECT_EQ(next, -5);
        } else {
            EXPECT_EQ(next, target);
            EXPECT_EQ(f, set.at(target)->RenvoieTrameEcran());
        }
    }
    std::int16_t next = 0;
    // A current screen outside 1 to 3 gives no frame.
    EXPECT_EQ(KeyToScreen(set, "0", 0, next), "");
    EXPECT_EQ(KeyToScreen(set, "0", 4, next), "");
    EXPECT_EQ(KeyToScreen(set, "0", -1, next), "");
}

// A message from sender `ip` with that terminal address and synchro number.
tMessage msg(const char* ip, int address, int synchro)
{
    tMessage m;
    m.sIP = ip;
    m.iTermAddress = static_cast<std::int16_t>(address);
    m.iSynchro = static_cast<std::int16_t>(synchro);
    return m;
}

TEST(TerminalTable, RepeatsNewMessagesAddressesAndTheBound)
{
    TerminalTable t;
    EXPECT_FALSE(t.findByAddress(0));
    // A first message adds a terminal. The same synchro again is a repeat and keeps the stored
    // answer, while a new synchro empties the answer.
    EXPECT_EQ(t.arrive(msg("a", 0, 1)).kind, TerminalTable::Arrival::NewTerminal);
    EXPECT_EQ(t.findByAddress(0), 0u);
    t[0].MsgOut.sContent = "answer";
    EXPECT_EQ(t.arrive(msg("a", 0, 1)).kind, TerminalTable::Arrival::Repeat);
    EXPECT_EQ(t[0].MsgOut.sContent, "answer");
    EXPECT_EQ(t.arrive(msg("a", 0, 2)).kind, TerminalTable::Arrival::NewMessage);
    EXPECT_EQ(t[0].MsgOut, emptyAnswer());
    t.arrive(msg("b", 5, 1));
    t.arrive(msg("c", 5, 1));
    // Address 5 leads to "b", the first of its two senders, while findAnswerEntry matches sender
    // and address whatever the synchro.
    EXPECT_EQ(t.findByAddress(5), 1u);
    EXPECT_TRUE(t.findAnswerEntry(msg("c", 5, 9)));
    EXPECT_FALSE(t.findAnswerEntry(msg("c", 6, 9)));
    // release removes the entry that address 5 leads to, "b", so "c" moves to index 1.
    EXPECT_TRUE(t.release(5));
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].MsgIn.sIP, "c");
    EXPECT_FALSE(t.release(7));

    // Full: the entry idle longest makes room.
    t.setBound(2);
    // Hearing "a" again leaves "c" idle longest, so "d" takes its place.
    t.arrive(msg("a", 0, 3));
    const auto r = t.arrive(msg("d", 1, 1));
    ASSERT_TRUE(r.evicted);
    EXPECT_EQ(r.evicted->MsgIn.sIP, "c");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[r.index].MsgIn.sIP, "d");
}

// Two senders of one terminal address: the lookups by address stay with the one heard first
// whatever other entries leave, until that one leaves itself.
TEST(TerminalTable, TheFirstSenderOfAnAddressStaysFirst)
{
    // Sender of the entry findByAddress gives for that address, or "none".
    const auto firstOf = [](const TerminalTable& t, int address) {
        const auto i = t.findByAddress(static_cast<std::int16_t>(address));
        return i ? t[*i].MsgIn.sIP : std::string("none");
    };
    TerminalTable t;
    // "a" and "b" share address 5; "x", "y" and "z" share address 9.
    for (const char* ip : {"x", "y", "a", "z", "b"})
        t.arrive(msg(ip, ip[0] == 'a' || ip[0] == 'b' ? 5 : 9, 1));
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(firstOf(t, 5), "a");

    // Another terminal leaves, then one is evicted to make room.
    t.erase(*t.findAnswerEntry(msg("x", 9, 1)));
    EXPECT_EQ(firstOf(t, 5), "a");
    t.setBound(4);
    // With the bound at 4, "z", "a" and "b" are heard again, so "y" is idle longest among the four
    // and is evicted when "c" arrives.
    for (const char* ip : {"z", "a", "b"})
        t.arrive(msg(ip, ip[0] == 'z' ? 9 : 5, 2));
    const auto r = t.arrive(msg("c", 5, 1));
    ASSERT_TRUE(r.evicted);
    EXPECT_EQ(r.evicted->MsgIn.sIP, "y");
    EXPECT_EQ(t[r.index].MsgIn.sIP, "c");
    EXPECT_EQ(firstOf(t, 5), "a");
    EXPECT_EQ(firstOf(t, 9), "z");

    // The first one released, the next sender in order takes the lookups.
    EXPECT_TRUE(t.release(5));
    EXPECT_EQ(firstOf(t, 5), "b");
    EXPECT_TRUE(t.release(5));
    EXPECT_EQ(firstOf(t, 5), "c");
}

}  // namespace
