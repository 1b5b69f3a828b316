#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basestation/PseudoTerminal.h"

namespace ravlin::testkit {

// How the loader answers a handshake or a line.
struct LoaderReply {
    enum class Kind { Now, Late, AfterOther, Never };
    Kind kind = Kind::Now;
    int delayMs = 0;          // Late
    std::uint8_t other = 0;   // AfterOther: this byte first, then 0x06

    static LoaderReply now() { return {}; }
    static LoaderReply late(int ms) { return {Kind::Late, ms, 0}; }
    static LoaderReply afterOther(std::uint8_t b) { return {Kind::AfterOther, 0, b}; }
    static LoaderReply never() { return {Kind::Never, 0, 0}; }
};

// One byte the loader received, when, and the line speed set at that moment.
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

// A terminal's loader on the master side of a pseudo-terminal: the code under test opens
// slavePath() as its serial port. A background thread reads the line, records every byte and
// answers handshakes and CR LF lines as configured; it goes on reading while a late answer waits.
class LoaderSim {
public:
    LoaderSim();  // throws std::system_error when no pseudo-terminal can be had
    ~LoaderSim();
    LoaderSim(const LoaderSim&) = delete;
    LoaderSim& operator=(const LoaderSim&) = delete;

    const std::string& slavePath() const { return pty_.slavePath(); }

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
    void run();
    void take(const std::uint8_t* bytes, std::size_t n, int baud);
    void finishMessage(bool handshake);
    void answer(const LoaderReply& reply, const Bytes& bankEnd);
    void writeDue();
    int currentBaud() const;

    struct Scheduled {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };

    PseudoTerminal pty_;
    mutable std::mutex mu_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    LoaderReply handshakeReply_;
    std::map<int, LoaderReply> handshakeReplies_;
    std::vector<Scheduled> scheduled_;  // late answers, in due order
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
