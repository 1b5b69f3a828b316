#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "basestation/PseudoTerminal.h"
#include "basestation/ServedLine.h"
#include "basestation/SimFrameCodec.h"
#include "basestation/SimRandom.h"

namespace ravlin::testkit {

// Faults injected into the line, each a chance per mille of one exchange, drawn from the seed.
struct FaultPlan {
    std::uint64_t seed = 1;
    unsigned ignoreRequest = 0;   // the request is lost on its way to the station
    unsigned dropAnswer = 0;      // the station answers but nothing reaches the line
    unsigned duplicateAnswer = 0; // the answer goes out twice
    unsigned delayAnswer = 0;     // the answer comes late: delayMs late on the pseudo-terminal,
                                  // after the read that timed out on a served line
    unsigned delayMs = 0;
    unsigned corruptByte = 0;     // one byte of the answer is changed
    unsigned dropByte = 0;        // one byte of the answer is lost
    unsigned duplicateByte = 0;   // one byte of the answer is sent twice
};

struct StationCommand {
    std::uint8_t code = 0;
    Bytes args;
    bool operator==(const StationCommand&) const = default;
};

// Readable test failures: "128(5)".
void PrintTo(const StationCommand& cmd, std::ostream* os);

// A refusal ('n' answer) the station gives instead of accepting a request.
struct Refusal {
    char letter = 'p';   // request type it applies to: 'c', 'd', 'p' or 'a'
    int command = -1;    // for 'c': the command code it applies to, -1 for any
    std::uint8_t code = 51;
    std::string text;    // empty: the answer carries the code alone
    int times = -1;      // how many requests it refuses, -1 without end
};

// One frame received from the line, with what was written back.
struct WireExchange {
    Bytes request;     // STX to CR as received
    bool valid = false; // well formed with a good CRC
    SimFrame frame;    // the decoded request when valid
    Bytes answer;      // the bytes written back, after injected faults (empty: none)
};

// How the network meets the code under test.
enum class SimLine {
    // The master side of a pseudo-terminal, answered by a thread of the simulator: a real line,
    // with its settings and its timing.
    PseudoTerminal,
    // A line of the protocol library served in the thread that reads it (ServedLine): an answer
    // is there as soon as the request is written, silence is a read time-out at once and a late
    // answer is one that comes after the read that timed out, whatever the scheduler does.
    Served,
};

// A network of simulated base stations. It checks every frame with its own CRC and escaping,
// keeps each station's alternating bit and mode, delivers scripted terminal frames on polls and
// answers commands. Thread-safe.
class BaseStationSim {
public:
    // On a pseudo-terminal: opens it and starts the line thread.
    explicit BaseStationSim(SimLine line = SimLine::PseudoTerminal);
    ~BaseStationSim(); // a served port is given back to the library
    BaseStationSim(const BaseStationSim&) = delete;
    BaseStationSim& operator=(const BaseStationSim&) = delete;

    // On a pseudo-terminal (else std::logic_error): the path the code under test opens, and the
    // master side, whose settings are the line's.
    const std::string& slavePath() const;
    int masterFd() const;
    // Served: the protocol library's port (1 to 4) is this network from the library's next line
    // opening (std::logic_error on a pseudo-terminal).
    void serve(int port);
    // Served: the line's functions, for a caller that drives the line itself.
    const QDX_LineOps& lineOps() const;

    // Stations answer at wire address id + 2048; requests to other addresses get no answer.
    void addStation(std::uint16_t id);
    void setAnswering(std::uint16_t id, bool answering);
    void setAliveText(std::uint16_t id, const std::string& text);
    void setStatus(std::uint16_t id, const Bytes& block);
    // The 50-byte block as the station keeps it: its first word is its wire address.
    void setConfig(std::uint16_t id, const Bytes& block);
    // From now on a configuration written to the station moves it to the address the block's
    // first word names, as a real station takes its new ID.
    void setTakesWrittenId(std::uint16_t id, bool on);
    bool hasStation(std::uint16_t id) const;
    // Counter the station reports for a terminal in counter mode (else 0x8000, unknown).
    void setTerminalCounter(std::uint16_t id, std::uint16_t terminal, std::uint16_t counter);
    // A frame a terminal sent through this station, handed over on a later poll.
    void queueTerminalFrame(std::uint16_t id, const Bytes& frame);
    void refuse(std::uint16_t id, const Refusal& refusal);
    void setFaults(const FaultPlan& plan);

    std::vector<WireExchange> exchanges() const;
    Bytes bytesWritten() const;
    std::vector<StationCommand> commands(std::uint16_t id) const; // accepted, in order
    std::vector<Bytes> dataReceived(std::uint16_t id) const;     // 'd' data meant for terminals
    // The same from entry `first` on: a long-running reader copies only what is new.
    std::vector<Bytes> dataReceivedSince(std::uint16_t id, std::size_t first) const;
    Bytes config(std::uint16_t id) const;
    std::map<std::uint32_t, std::uint8_t> downloadImage(std::uint16_t id) const;
    std::vector<std::pair<std::uint32_t, Bytes>> downloadPieces(std::uint16_t id) const;
    bool downloadEnded(std::uint16_t id) const;
    std::size_t queuedFrames(std::uint16_t id) const; // not yet handed over (or unconfirmed)
    std::size_t requests(std::uint16_t id) const;     // valid requests addressed to it, answered or not
    std::size_t newPolls(std::uint16_t id) const;
    bool radioOn(std::uint16_t id) const;
    std::size_t badFrames() const;

    // Checks pred after every exchange, for at most timeout.
    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const;

    // A terminal frame: terminal number, flags, header word (type and counter), data.
    static Bytes terminalFrame(std::uint16_t terminal, std::uint8_t type, std::uint16_t counter,
                               const Bytes& data, std::uint8_t flags = 0);
    // The data of a frame sent to a terminal as text: digit pairs unpacked when its flags say
    // they are packed (0x80). Empty for a record too short to be a frame.
    static std::string terminalText(const Bytes& frame);

private:
    enum class Mode { Polling, Counter, Download };

    struct Station {
        std::uint16_t id = 0;
        bool answering = true;
        bool radioOn = false;
        Mode mode = Mode::Polling;
        std::optional<std::uint8_t> lastBit;
        char lastLetter = 0;
        SimFrame lastAnswer;
        std::deque<Bytes> frames;
        std::optional<Bytes> inFlight;
        std::optional<Bytes> pendingResult;
        bool configWriteArmed = false;
        bool takesWrittenId = false;
        std::optional<std::uint16_t> movesTo;
        unsigned counterPolls = 0;
        std::map<std::uint16_t, std::uint16_t> counters;
        std::string aliveText;
        Bytes status;
        Bytes config;
        std::vector<StationCommand> commands;
        std::vector<Bytes> dataReceived;
        std::vector<std::pair<std::uint32_t, Bytes>> downloadPieces;
        bool downloadEnded = false;
        std::vector<Refusal> refusals;
        std::size_t requests = 0;
        std::size_t newPolls = 0;
    };

    // Bytes that go out for one request, after the faults.
    struct Piece {
        Bytes bytes;
        bool late = false;
    };
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };

    void run();
    void flushDue();
    void handleRaw(SimFrameDecoder::Status status, const Bytes& raw, const SimFrame& frame);
    void received(const Bytes& written);
    // With mu_ held: records the exchange and gives what goes back.
    std::vector<Piece> serveRequest(SimFrameDecoder::Status status, const Bytes& raw, const SimFrame& frame);
    std::optional<SimFrame> answer(Station& st, const SimFrame& req);
    SimFrame answerCommand(Station& st, const SimFrame& req);
    SimFrame answerPoll(Station& st, const SimFrame& req);
    void settleDelivery(Station& st, const SimFrame& req);
    std::vector<Piece> applyFaults(const Bytes& wire);
    Station& station(std::uint16_t id);
    const Station& station(std::uint16_t id) const;
    void changed();

    std::optional<PseudoTerminal> pty_;
    std::unique_ptr<ServedLine> served_;
    SimFrameDecoder servedDecoder_; // guarded by mu_
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::uint64_t generation_ = 0;
    std::map<std::uint16_t, Station> stations_;
    FaultPlan faults_;
    SimRandom random_;
    std::vector<WireExchange> exchanges_;
    Bytes written_;
    std::size_t badFrames_ = 0;
    std::deque<Pending> pending_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace ravlin::testkit
