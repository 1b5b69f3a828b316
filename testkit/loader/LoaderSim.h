#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basestation/PseudoTerminal.h"
#include "loader/ServedLoaderLine.h"

namespace ravlin::testkit {

// How the loader answers a handshake or a line.
struct LoaderReply {
    enum class Kind { Now, Late, AfterOther, Never };
    Kind kind = Kind::Now;
    int delayMs = 0;          // Late: this long after the message, on the loader's clock
    std::uint8_t other = 0;   // AfterOther: this byte first, then 0x06

    static LoaderReply now() { return {}; }
    static LoaderReply late(int ms) { return {Kind::Late, ms, 0}; }
    static LoaderReply afterOther(std::uint8_t b) { return {Kind::AfterOther, 0, b}; }
    static LoaderReply never() { return {Kind::Never, 0, 0}; }
};

// Where the loader sits.
enum class LoaderLine {
    PseudoTerminal,  // the master side of a pseudo-terminal, read by a thread of its own
    Served,          // line(), served in the thread that uses it
};

// One byte the loader received, when (on the loader's clock), and the line speed set then.
struct ReceivedByte {
    std::uint8_t value = 0;
    std::chrono::steady_clock::time_point at;
    int baud = 0;
};

// What the loader saw: a handshake ("*b" + code + "#") or a line up to its CR LF.
struct LoaderMessage {
    bool handshake = false;
    Bytes bytes;      // as received, the CR LF of a line included
    int baud = 0;     // speed when its first byte was read
    std::chrono::steady_clock::time_point at;  // when its first byte was read
};

// A terminal's loader: records every byte and answers handshakes and CR LF lines as configured.
// On a pseudo-terminal, the code under test opens slavePath() as its serial port and a background
// thread reads and answers, going on reading while a late answer waits; its clock is wall time.
// Served, the code under test is given line() in place of its port and is answered in its own
// thread; the line's clock decides when a late answer comes (see ServedLoaderLine).
class LoaderSim {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    explicit LoaderSim(LoaderLine where = LoaderLine::PseudoTerminal);
    ~LoaderSim();
    LoaderSim(const LoaderSim&) = delete;
    LoaderSim& operator=(const LoaderSim&) = delete;

    // On a pseudo-terminal: the device to open; served: empty.
    const std::string& slavePath() const;
    // Served: the line to give the code under test; throws std::logic_error on a pseudo-terminal.
    ServedLoaderLine& line();
    // The loader's clock: wall time on a pseudo-terminal, the line's clock when served.
    std::chrono::steady_clock::time_point now() const;
    // Served: the code under test paused this long, so answers due by then wait on the line; on
    // a pseudo-terminal time passes by itself and this does nothing.
    void advance(std::chrono::milliseconds pause);

    // Every handshake, unless a reply is set for its number (counted from 0).
    void setHandshakeReply(LoaderReply reply);
    void setHandshakeReply(int handshakeNumber, LoaderReply reply);
    // Every line, unless a reply is set for its number (counted from 0 over the whole run).
    void setLineReply(LoaderReply reply);
    void setLineReply(int lineNumber, LoaderReply reply);
    // With the answer to the linesPerBank-th line since a handshake, the loader sends bytes.
    void setBankEnd(int linesPerBank, Bytes bytes);

    std::vector<ReceivedByte> received() const;
    Bytes receivedBytes() const;
    std::vector<LoaderMessage> messages() const;
    int handshakeCount() const;
    int lineCount() const;
    // Waits until at least n lines (or handshakes) were received; false on time-out.
    bool waitForLines(int n, std::chrono::milliseconds timeout) const;
    bool waitForHandshakes(int n, std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void take(const std::uint8_t* bytes, std::size_t n, int baud, Clock::time_point at);
    void finishMessage(bool handshake);
    void answer(const LoaderReply& reply, const Bytes& bankEnd);
    // Bytes to the reader, delayMs from now on the loader's clock.
    void send(const Bytes& bytes, int delayMs);
    void writeDue();
    int currentBaud() const;

    struct Scheduled {
        Clock::time_point due;
        Bytes bytes;
    };

    std::unique_ptr<PseudoTerminal> pty_;
    std::unique_ptr<ServedLoaderLine> served_;
    mutable std::mutex mu_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    LoaderReply handshakeReply_;
    std::map<int, LoaderReply> handshakeReplies_;
    std::vector<Scheduled> scheduled_;  // late answers on a pseudo-terminal, in due order
    LoaderReply lineReply_;
    std::map<int, LoaderReply> lineReplies_;
    int linesPerBank_ = 0;
    Bytes bankEndBytes_;
    std::vector<ReceivedByte> received_;
    std::vector<LoaderMessage> messages_;
    LoaderMessage pending_;
    int handshakes_ = 0;
    int lines_ = 0;
    int linesInBank_ = 0;
    std::thread thread_;
};

} // namespace ravlin::testkit
