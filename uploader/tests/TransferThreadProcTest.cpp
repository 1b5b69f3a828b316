/*
 * Drives TransferThreadProc, the worker that sends one program file or a numbered set of bank
 * files to a loader over a serial line, against LoaderSim. In each case, files are written to a
 * temporary folder and the simulator's replies are set. The worker gets a pause function that
 * advances the simulator's clock instead of sleeping. The test compares the notices heard (code,
 * value, sent or posted), the pauses, the bytes and baud rate of each message on the wire, and the
 * exit code. Further tests point RAVLIN_COM1 at the simulator's device path, to cover lines that
 * cannot open or write and names refused before any handshake.
 */
#include "TransferThreadProc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "CSerialLine.h"
#include "ProgramFile.h"
#include "TestEnv.h"
#include "loader/LoaderSim.h"

using namespace ravlin::testkit;
using namespace std::chrono_literals;

namespace {

// One notice as heard: sent records whether it came through sent() or posted().
struct Heard {
    int code;
    std::int64_t value;
    bool sent;
    bool operator==(const Heard&) const = default;
};

// Google Test calls PrintTo() to show Heard values in failure messages.
void PrintTo(const Heard& h, std::ostream* os)
{
    *os << "{" << h.code << ", " << h.value << (h.sent ? ", sent}" : ", posted}");
}

struct Recorder : TransferListener {
    std::vector<Heard> heard;
    // Kept so the final check can compare each file named with the path expected for that bank.
    std::vector<std::string> texts;  // of TN_FILE_NAME and TN_ERR_OPEN_FILE, in order
    std::vector<std::string> reasons;  // of TN_ERR_OPEN_FILE
    // Runs inside sent(), so a case can act, such as setting the abort flag, at the moment the
    // worker reports.
    std::function<void(const TransferNotice&)> onSent;

    void sent(const TransferNotice& n) override
    {
        note(n, true);
        if (onSent)
            onSent(n);
    }
    void posted(const TransferNotice& n) override { note(n, false); }
    void note(const TransferNotice& n, bool sent)
    {
        heard.push_back({n.code, n.value, sent});
        if (n.code == TN_FILE_NAME || n.code == TN_ERR_OPEN_FILE)
            texts.push_back(n.text);
        if (n.code == TN_ERR_OPEN_FILE)
            reasons.push_back(n.reason);
    }
};

// The worker's pauses, recorded and passed on the loader's clock.
TransferSleeper pausesOn(LoaderSim& sim, std::vector<int>& pauses)
{
    return [&sim, &pauses](int ms) {
        pauses.push_back(ms);
        // Advancing the simulator's clock makes late replies fall due without real waiting.
        sim.advance(std::chrono::milliseconds(ms));
    };
}

// "*b9# @19200", ":00\r\n @57600"
std::vector<std::string> wire(const LoaderSim& sim)
{
    std::vector<std::string> out;
    // Each message's bytes become text, followed by the baud rate they went out at.
    for (const LoaderMessage& m : sim.messages())
        out.push_back(std::string(m.bytes.begin(), m.bytes.end()) + " @" + std::to_string(m.baud));
    return out;
}

// Builds the notices of one bank: the given prefix (such as a bank start), then the line count,
// byte count, file name and one progress notice per line. Progress carries the running byte total.
// For example, lines of 4, 6 and 3 bytes give 4, 10 and 13.
std::vector<Heard> bank(std::vector<Heard> start, std::int64_t lines, std::int64_t bytes,
                        std::vector<std::int64_t> progress)
{
    start.push_back({TN_FILE_LINES, lines, true});
    start.push_back({TN_FILE_BYTES, bytes, true});
    start.push_back({TN_FILE_NAME, 0, true});
    for (std::int64_t p : progress)
        start.push_back({TN_PROGRESS, p, true});
    return start;
}

std::vector<Heard> operator+(std::vector<Heard> a, const std::vector<Heard>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The finished notice is the one expected through posted() rather than sent().
const Heard kFinished{TN_FINISHED, 0, false};

struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string path;  // inside the temporary folder
    // A speed index, not a rate. Index 0 sends "*b5#" and then 9600, index 2 sends "*b8#" and then
    // 38400, and index 3 or more sends "*b9#" and then 57600.
    int baudRate = 3;
    std::function<void(LoaderSim&)> setUp;
    // Bank starts are numbered from 1, so the default 0 never aborts.
    int abortAtBank = 0;  // sets the abort flag when this bank starts
    std::vector<Heard> heard;
    std::vector<std::string> wire;
    std::vector<int> pauses;
    int exitCode = 0;
    std::vector<std::string> reasons = {};  // of the files that failed
};

std::vector<int> repeat(std::vector<int> unit, int times)
{
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

std::vector<Case> cases()
{
    std::vector<Case> c;
    // Each line goes out with CR LF, including "END", which had none in the file. CR LF in the
    // file counts as one byte, so the bytes total 4 + 6 + 3 = 13.
    c.push_back({"single bank, CR LF ends and a last line without one",
                 {{"PROG.HEX", ":00\r\n:0102\r\nEND"}}, "PROG.HEX", 3, {}, 0,
                 bank({}, 3, 4 + 6 + 3, {4, 10, 13}) + std::vector<Heard>{kFinished},
                 {"*b9# @19200", ":00\r\n @57600", ":0102\r\n @57600", "END\r\n @57600"}, {100}});
    c.push_back({"speed index 0 after the handshake's answer", {{"P.HEX", "A\n"}}, "P.HEX", 0, {}, 0,
                 bank({}, 1, 2, {2}) + std::vector<Heard>{kFinished}, {"*b5# @19200", "A\r\n @9600"}, {100}});
    c.push_back({"a speed index past the table is the fastest", {{"P.HEX", "A\n"}}, "P.HEX", 7, {}, 0,
                 bank({}, 1, 2, {2}) + std::vector<Heard>{kFinished}, {"*b9# @19200", "A\r\n @57600"}, {100}});
    // Banks are found by the last character of the name, from 0 upward. PROG.X03 is missing, so
    // the count stops at 3 and PROG.X04 is never sent.
    c.push_back({"three banks whatever the extension; the fourth is missing",
                 {{"PROG.X00", "A\n"}, {"PROG.X01", "BB\n"}, {"PROG.X02", "C\n"}, {"PROG.X04", "D\n"}},
                 "PROG.X00", 2,
                 [](LoaderSim& s) { s.setBankEnd(1, {'O', 'K', 0x06}); }, 0,
                 std::vector<Heard>{{TN_BANK_COUNT, 3, true}} + bank({{TN_BANK_START, 1, true}}, 1, 2, {2}) +
                     bank({{TN_BANK_START, 2, true}}, 1, 3, {3}) + bank({{TN_BANK_START, 3, true}}, 1, 2, {2}) +
                     std::vector<Heard>{kFinished},
                 {"*b8# @19200", "A\r\n @38400", "*b8# @19200", "BB\r\n @38400", "*b8# @19200", "C\r\n @38400"},
                 repeat({100, 2000}, 3)});
    {
        // Each bank costs a 100 ms pause after its handshake and a 2000 ms pause at its end.
        Case ten{"ten banks", {}, "P.H00", 3, {}, 0, {{TN_BANK_COUNT, 10, true}}, {}, repeat({100, 2000}, 10)};
        for (int i = 0; i < 10; ++i) {
            ten.files["P.H0" + std::to_string(i)] = std::to_string(i) + "\n";
            ten.heard = ten.heard + bank({{TN_BANK_START, i + 1, true}}, 1, 2, {2});
            ten.wire.push_back("*b9# @19200");
            ten.wire.push_back(std::to_string(i) + "\r\n @57600");
        }
        // P.H0A exists yet is not counted, so the set ends after the digit 9.
        ten.files["P.H0A"] = "not a bank\n";
        ten.heard.push_back(kFinished);
        c.push_back(ten);
    }
    // The bank count of 0 comes first, then a posted open error for bank 0, with no handshake and
    // exit code -1.
    c.push_back({"a missing first bank fails with its reason before any handshake", {{"P.H01", "A\n"}}, "P.H00", 3,
                 {}, 0, {{TN_BANK_COUNT, 0, true}, {TN_ERR_OPEN_FILE, 0, false}}, {}, {}, -1,
                 {"No such file or directory"}});
    c.push_back({"a missing single file fails before its handshake", {}, "NONE.HEX", 3, {}, 0,
                 {{TN_ERR_OPEN_FILE, 0, false}}, {}, {}, -1, {"No such file or directory"}});
    // Three handshakes go unanswered, and the lines then go out at 19200 rather than at the chosen
    // speed.
    c.push_back({"an unanswered handshake goes on at 19200", {{"P.HEX", "A\nB\n"}}, "P.HEX", 3,
                 [](LoaderSim& s) { s.setHandshakeReply(LoaderReply::never()); }, 0,
                 bank({}, 2, 4, {2, 4}) + std::vector<Heard>{kFinished},
                 {"*b9# @19200", "*b9# @19200", "*b9# @19200", "A\r\n @19200", "B\r\n @19200"}, {100}});
    c.push_back({"a late handshake answer, then another byte before a line's answer", {{"P.HEX", "A\nB\n"}}, "P.HEX", 3,
                 [](LoaderSim& s) {
                     s.setHandshakeReply(0, LoaderReply::late(150));  // comes while the second try waits
                     s.setHandshakeReply(1, LoaderReply::never());
                     s.setLineReply(1, LoaderReply::afterOther(0x15));
                 },
                 0, bank({}, 2, 4, {2, 4}) + std::vector<Heard>{kFinished},
                 {"*b9# @19200", "*b9# @19200", "A\r\n @57600", "B\r\n @57600"}, {100, 10}});
    c.push_back({"late line answers are waited for, read after read", {{"P.HEX", "A\nB\n"}}, "P.HEX", 3,
                 [](LoaderSim& s) {
                     s.setLineReply(0, LoaderReply::late(250));  // comes during the third read
                     s.setLineReply(1, LoaderReply::late(100));  // as the first read gives up
                 },
                 0, bank({}, 2, 4, {2, 4}) + std::vector<Heard>{kFinished},
                 {"*b9# @19200", "A\r\n @57600", "B\r\n @57600"}, {100, 10, 10, 10}});
    c.push_back({"an empty file sends no line and ends normally", {{"E.HEX", ""}}, "E.HEX", 3, {}, 0,
                 bank({}, 0, 0, {}) + std::vector<Heard>{kFinished}, {"*b9# @19200"}, {100}});
    // The empty bank still gets its handshake, so two handshakes are adjacent on the wire.
    c.push_back({"an empty middle bank sends no line; the next bank follows",
                 {{"p.h00", ":00\n:01\n"}, {"p.h01", ""}, {"p.h02", ":02\n"}}, "p.h00", 3, {}, 0,
                 std::vector<Heard>{{TN_BANK_COUNT, 3, true}} + bank({{TN_BANK_START, 1, true}}, 2, 8, {4, 8}) +
                     bank({{TN_BANK_START, 2, true}}, 0, 0, {}) + bank({{TN_BANK_START, 3, true}}, 1, 4, {4}) +
                     std::vector<Heard>{kFinished},
                 {"*b9# @19200", ":00\r\n @57600", ":01\r\n @57600", "*b9# @19200", "*b9# @19200", ":02\r\n @57600"},
                 repeat({100, 2000}, 3)});
    c.push_back({"so is a bank that ends at once", {{"E.H00", "A\n"}, {"E.H01", "\x1A" "B\n"}}, "E.H00", 3, {}, 0,
                 std::vector<Heard>{{TN_BANK_COUNT, 2, true}} + bank({{TN_BANK_START, 1, true}}, 1, 2, {2}) +
                     bank({{TN_BANK_START, 2, true}}, 0, 0, {}) + std::vector<Heard>{kFinished},
                 {"*b9# @19200", "A\r\n @57600", "*b9# @19200"}, repeat({100, 2000}, 2)});
    c.push_back({"0x1A ends the file", {{"Z.HEX", "A\n\x1A" "B\n"}}, "Z.HEX", 3, {}, 0,
                 bank({}, 1, 2, {2}) + std::vector<Heard>{kFinished}, {"*b9# @19200", "A\r\n @57600"}, {100}});
    {
        const std::string longLine(300, 'L');
        c.push_back({"a long line goes out whole", {{"L.HEX", longLine + "\r\nX\n"}}, "L.HEX", 3, {}, 0,
                     bank({}, 2, 303, {301, 303}) + std::vector<Heard>{kFinished},
                     {"*b9# @19200", longLine + "\r\n @57600", "X\r\n @57600"}, {100}});
    }
    // Abort is set when bank 2 starts. Its handshake still goes out, then the worker sends an
    // aborted notice and posts finished.
    c.push_back({"abort in bank 2 of 4", {{"A.H00", "1\n2\n"}, {"A.H01", "3\n4\n"}, {"A.H02", "5\n"}, {"A.H03", "6\n"}},
                 "A.H00", 3, {}, 2,
                 std::vector<Heard>{{TN_BANK_COUNT, 4, true}} + bank({{TN_BANK_START, 1, true}}, 2, 4, {2, 4}) +
                     std::vector<Heard>{{TN_BANK_START, 2, true}, {TN_ABORTED, 0, true}, kFinished},
                 {"*b9# @19200", "1\r\n @57600", "2\r\n @57600", "*b9# @19200"}, repeat({100, 2000}, 2)});
    return c;
}

} // namespace

TEST(TransferThreadProc, LoaderExchanges)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        for (const auto& [name, bytes] : c.files)
            tmp.write(name, bytes);
        LoaderSim sim(LoaderLine::Served);
        if (c.setUp)
            c.setUp(sim);
        std::atomic<bool> abort{false};
        Recorder rec;
        rec.onSent = [&](const TransferNotice& n) {
            if (n.code == TN_BANK_START && n.value == c.abortAtBank)
                abort = true;
        };
        std::vector<int> pauses;
        const std::string path = (tmp.path / c.path).string();
        // The first argument is the port index. The optional last argument hands the worker the
        // simulator's line in place of opening one.
        const int rc = TransferThreadProc({1, c.baudRate, path}, abort, rec, pausesOn(sim, pauses), &sim.line());
        EXPECT_EQ(rc, c.exitCode);
        EXPECT_EQ(rec.heard, c.heard);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(rec.reasons, c.reasons);
        EXPECT_EQ(wire(sim), c.wire);
        // A handshake tried again follows one 100 ms read; the next bank's follows the pauses
        // that end a bank.
        const auto m = sim.messages();
        for (std::size_t i = 1; i < m.size(); ++i) {
            if (m[i - 1].handshake && m[i].handshake) {
                const auto gap = m[i].at - m[i - 1].at;
                // A retry follows one 100 ms read. Between banks, the gap is at least 100 + 2000 =
                // 2100 ms.
                EXPECT_TRUE(gap == 100ms || gap >= 2100ms) << (gap / 1ms) << " ms";
            }
        }
        // Each file named is the one sent or the one that failed.
        for (std::size_t i = 0; i < rec.texts.size(); ++i) {
            // For a set, the expected name swaps the last digit for the bank's index, such as
            // P.H00 becoming P.H01.
            std::string expected = path;
            if (path.back() == '0')
                expected.back() = static_cast<char>('0' + i);
            EXPECT_EQ(rec.texts[i], expected);
        }
        // The loader's framing, and the line closed on every end.
        const ravlin::serial::LineSettings framing = sim.line().framing();
        EXPECT_EQ(framing.dataBits, 7);
        EXPECT_EQ(framing.parity, ravlin::serial::Parity::Even);
        EXPECT_EQ(framing.stopBits, ravlin::serial::StopBits::One);
        // The line must be closed on every way out, success or failure.
        EXPECT_FALSE(sim.line().isOpen());
    }
}

TEST(TransferThreadProc, ALineNeverAcknowledgedTimesOutAfterFiftyReads)
{
    TempFolder tmp;
    const std::string path = tmp.write("P.HEX", "A\nB\n");
    LoaderSim sim(LoaderLine::Served);
    sim.setLineReply(LoaderReply::never());
    std::atomic<bool> abort{false};
    Recorder rec;
    std::vector<int> pauses;
    // Never acknowledging any line ends the worker with -1 and a posted timeout. No progress
    // notice is heard.
    EXPECT_EQ(TransferThreadProc({0, 3, path}, abort, rec, pausesOn(sim, pauses), &sim.line()), -1);
    EXPECT_EQ(rec.heard, (bank({}, 2, 4, {}) + std::vector<Heard>{{TN_ERR_TIMEOUT, 0, false}}));
    std::vector<int> expected{100};
    expected.insert(expected.end(), 49, 10);
    EXPECT_EQ(pauses, expected);
    EXPECT_EQ(wire(sim), (std::vector<std::string>{"*b9# @19200", "A\r\n @57600"}));
    // Fifty reads of 100 ms each and the pauses between them.
    EXPECT_EQ(sim.now() - sim.messages().at(1).at, 5490ms);
    EXPECT_FALSE(sim.line().isOpen());
}

TEST(TransferThreadProc, LinesThatCannotOpenOrWriteAreErrors)
{
    LoaderSim sim;
    // RAVLIN_COM1 points port index 0 at the simulator's device, so the worker opens a real line
    // there.
    EnvValue com1("RAVLIN_COM1", sim.slavePath());
    std::atomic<bool> abort{false};
    // Indexes outside 0 to 3 cannot name a line, so the worker reports an open error, with nothing
    // sent and exit code -1.
    for (int com : {-1, 4, 5, 6, 7, 8, 9, 255}) {
        Recorder rec;
        EXPECT_EQ(TransferThreadProc({com, 3, "/nowhere.hex"}, abort, rec, [](int) {}), -1) << com;
        EXPECT_EQ(rec.heard, (std::vector<Heard>{{TN_ERR_OPEN_LINE, 0, true}})) << com;
    }
    {
        CSerialLine holder;
        // Holding port 1 here makes the worker's open of index 0 fail, with a nonzero value in the
        // notice.
        ASSERT_EQ(holder.Open(1, 19200, 2, 7, 0, 100), 1);
        Recorder rec;
        EXPECT_EQ(TransferThreadProc({0, 3, "/nowhere.hex"}, abort, rec, [](int) {}), -1);
        ASSERT_EQ(rec.heard.size(), 1u);
        EXPECT_EQ(rec.heard[0].code, TN_ERR_OPEN_LINE);
        EXPECT_NE(rec.heard[0].value, 0);
    }
    // Neither kind of open failure ever wrote to the simulator.
    EXPECT_TRUE(sim.messages().empty());
}

TEST(TransferThreadProc, AHandshakeThatCannotBeWrittenIsAnError)
{
    TempFolder tmp;
    tmp.write("P.H00", "A\n");
    const std::string path = (tmp.path / "P.H00").string();
    auto sim = std::make_unique<LoaderSim>();
    EnvValue com1("RAVLIN_COM1", sim->slavePath());
    std::atomic<bool> abort{false};
    Recorder rec;
    rec.onSent = [&](const TransferNotice& n) {
        if (n.code == TN_BANK_COUNT)
            sim.reset();  // the terminal goes before its first handshake
    };
    std::vector<int> pauses;
    EXPECT_EQ(TransferThreadProc({0, 3, path}, abort, rec, [&](int ms) { pauses.push_back(ms); }), -1);
    ASSERT_EQ(rec.heard.size(), 2u);
    EXPECT_EQ(rec.heard[0], (Heard{TN_BANK_COUNT, 1, true}));
    EXPECT_EQ(rec.heard[1].code, TN_ERR_HANDSHAKE);
    EXPECT_FALSE(rec.heard[1].sent);
    EXPECT_NE(rec.heard[1].value, 0);
    // The write fails before the handshake's 100 ms pause, so the sleeper is never called.
    EXPECT_TRUE(pauses.empty());
}

TEST(TransferThreadProc, AFarEndThatVanishesIsAWriteError)
{
    TempFolder tmp;
    const std::string path = tmp.write("P.HEX", "A\nB\n");
    auto sim = std::make_unique<LoaderSim>();
    EnvValue com1("RAVLIN_COM1", sim->slavePath());
    std::atomic<bool> abort{false};
    Recorder rec;
    rec.onSent = [&](const TransferNotice& n) {
        // The far end goes away after the file name, so the first line write fails.
        if (n.code == TN_FILE_NAME)
            sim.reset();
    };
    EXPECT_EQ(TransferThreadProc({0, 3, path}, abort, rec, [](int) {}), -1);
    ASSERT_FALSE(rec.heard.empty());
    EXPECT_EQ(rec.heard.back().code, TN_ERR_WRITE);
    EXPECT_FALSE(rec.heard.back().sent);
    EXPECT_NE(rec.heard.back().value, 0);
}

// Names that are no program file end the transfer with their reason before the first handshake,
// also when a later bank of a set is one: nothing is read from a FIFO or a device, a folder is no
// empty program, and the terminal is never left with part of a program.
TEST(TransferThreadProc, WhatIsNoProgramFileIsRefusedBeforeAnyHandshake)
{
    TempFolder tmp;
    std::filesystem::create_directory(tmp.path / "dir.hex");
    ASSERT_EQ(::mkfifo((tmp.path / "fifo.hex").c_str(), 0600), 0);
    // Opens as a regular file, but its first read fails.
    std::filesystem::create_symlink("/proc/self/mem", tmp.path / "eio.hex");
    const std::string overLong = ":00\n" + std::string(ProgramFile::kMaxLineBytes, 'x') + "\n";
    for (const char* set : {"dir", "eio", "long", "locked"}) {
        // Banks h00 and h01 are sound in every set. Only h02 is bad, so a failure there shows that
        // all banks are checked before anything is sent.
        tmp.write(std::string(set) + ".h00", ":00\n");
        tmp.write(std::string(set) + ".h01", ":01\n");
    }
    std::filesystem::create_directory(tmp.path / "dir.h02");
    std::filesystem::create_symlink("/proc/self/mem", tmp.path / "eio.h02");
    tmp.write("long.h02", overLong);
    ::chmod(tmp.write("locked.h02", ":02\n").c_str(), 0);
    const struct {
        std::string path;  // the first bank of a set, or the one file
        int bank;          // that fails
        const char* reason;
    } cases[] = {
        {(tmp.path / "dir.hex").string(), 0, "is a folder, not a regular file"},
        {(tmp.path / "fifo.hex").string(), 0, "is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", 0, "is a device, not a regular file"},
        {(tmp.path / "eio.hex").string(), 0, "Input/output error"},
        {tmp.write("long.hex", overLong), 0, "a line is longer than 4096 bytes"},
        {(tmp.path / "dir.h00").string(), 2, "is a folder, not a regular file"},
        {(tmp.path / "eio.h00").string(), 2, "Input/output error"},
        {(tmp.path / "long.h00").string(), 2, "a line is longer than 4096 bytes"},
        // The owner of every file reads it whatever its mode.
        {(tmp.path / "locked.h00").string(), 2, ::geteuid() == 0 ? nullptr : "Permission denied"},
    };
    LoaderSim sim;
    EnvValue com1("RAVLIN_COM1", sim.slavePath());
    for (const auto& c : cases) {
        // A null reason skips the case, which happens when running as root (effective UID 0).
        if (!c.reason)
            continue;
        SCOPED_TRACE(c.path);
        std::atomic<bool> abort{false};
        std::vector<TransferNotice> notices;
        struct : TransferListener {
            std::vector<TransferNotice>* out;
            void sent(const TransferNotice& n) override { out->push_back(n); }
            void posted(const TransferNotice& n) override { out->push_back(n); }
        } listener;
        listener.out = &notices;
        std::vector<int> pauses;
        EXPECT_EQ(TransferThreadProc({0, 3, c.path}, abort, listener, [&](int ms) { pauses.push_back(ms); }), -1);
        const bool multiBank = c.path.back() == '0';
        // A set yields only the bank count and the error, with no bank start, handshake or
        // progress.
        ASSERT_EQ(notices.size(), multiBank ? 2u : 1u);
        if (multiBank) {
            EXPECT_EQ(notices[0].code, TN_BANK_COUNT);
            EXPECT_EQ(notices[0].value, 3);
        }
        const TransferNotice& failed = notices.back();
        EXPECT_EQ(failed.code, TN_ERR_OPEN_FILE);
        // The error carries the failing file's zero-based index: 2 for the third bank, 0 for a
        // single file.
        EXPECT_EQ(failed.value, c.bank);
        std::string name = c.path;
        if (multiBank)
            name.back() = static_cast<char>('0' + c.bank);
        EXPECT_EQ(failed.text, name);
        EXPECT_EQ(failed.reason, c.reason);
        EXPECT_TRUE(pauses.empty());
    }
    // Nothing went out before a handshake of the test's own, on a line free again.
    CSerialLine after;
    // Opening port 1 succeeds only if every failed run released the line.
    ASSERT_EQ(after.Open(1, 19200, 2, 7, 0, 100), 1);
    EXPECT_EQ(after.WriteString("*b5#"), 1);
    ASSERT_TRUE(sim.waitForHandshakes(1, 10s));
    // The test's own handshake is the only message, so none of the refused runs wrote anything.
    EXPECT_EQ(wire(sim), std::vector<std::string>{"*b5# @19200"});
}

// An abort asked while the handshake goes on ends the transfer before a line of the file is sent.
TEST(TransferThreadProc, AnAbortDuringTheHandshakeEndsTheTransfer)
{
    TempFolder tmp;
    const std::string path = tmp.write("P.HEX", "A\n");
    LoaderSim sim(LoaderLine::Served);
    sim.setHandshakeReply(LoaderReply::never());
    std::atomic<bool> abort{false};
    Recorder rec;
    std::vector<int> pauses;
    const TransferSleeper pause = pausesOn(sim, pauses);
    // The sleeper is first called after the third unanswered handshake. Setting abort there stops
    // the transfer before the line goes out.
    EXPECT_EQ(TransferThreadProc({0, 3, path}, abort, rec,
                                 [&](int ms) {
                                     pause(ms);
                                     abort = true;
                                 },
                                 &sim.line()),
              0);
    EXPECT_EQ(rec.heard, (std::vector<Heard>{{TN_ABORTED, 0, true}, kFinished}));
    EXPECT_EQ(pauses, std::vector<int>{100});
    EXPECT_EQ(wire(sim), (std::vector<std::string>(3, "*b9# @19200")));

    // Asked while the banks are checked, it is an abort, not a file that failed.
    tmp.write("P.H00", "A\n");
    tmp.write("P.H01", "B\n");
    Recorder early;
    pauses.clear();
    // The abort flag is still set from the run above, so the worker finds it while checking the
    // banks.
    EXPECT_EQ(TransferThreadProc({0, 3, (tmp.path / "P.H00").string()}, abort, early, pause, &sim.line()), 0);
    EXPECT_EQ(early.heard, (std::vector<Heard>{{TN_BANK_COUNT, 2, true}, {TN_ABORTED, 0, true}, kFinished}));
    EXPECT_TRUE(pauses.empty());  // no handshake, which the 100 ms pause follows
    // The count is still 3 from the first run, so no handshake went out this time.
    EXPECT_EQ(sim.handshakeCount(), 3);
    EXPECT_FALSE(sim.line().isOpen());
}
