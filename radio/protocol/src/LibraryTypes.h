#pragma once
// Types and constants shared by the parts of the library.

#include "qdxcli32.h"
#include "qdx_pipe_record.h"

#include "DigitPairs.h"
#include "ErrorTexts.h"
#include "FrameLink.h"
#include "HexFile.h"
#include "SerialTrace.h"
#include "TerminalQueue.h"
#include "platform/paths/Paths.h"
#include "ravlin/serial/SerialPort.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qdx {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint16_t kNoRequest = 130;
constexpr uint16_t kFactoryAddress = 4048;
constexpr int kBaudTable[10] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// How long a host thread inside the library waits for library threads before it gives up
// (they may be stuck in a callback that waits for this very host thread).
constexpr milliseconds kJoinBound{10000};
constexpr milliseconds kCallbackStuck{200};
constexpr milliseconds kReadDataBound{2000};

enum class Phase { Initial, Polling, LostWait };

struct Request {
    uint16_t code = kNoRequest;
    std::vector<uint8_t> args;
};

struct StationDescriptor {
    explicit StationDescriptor(uint16_t a) : address(a) { mode.code = 5; }
    uint16_t address;
    Request mode;                // puts the station into polling mode (5 or 6)
    Request last;                // last command the station accepted
    bool delivered = false;
    std::atomic<int32_t> state{QDX_STATION_ON};
    std::atomic<int> failures{0};
    bool needsInit = true;
    int32_t id() const { return static_cast<int32_t>(address) - 2048; }
    bool lastIsMode() const { return last.code == 5 || last.code == 6; }
};

struct TerminalDescriptor {
    explicit TerminalDescriptor(uint16_t n) : number(n) {}
    uint16_t number;
    TerminalQueue order;
    bool dialogue = false;
    bool answerReady = false;
    uint16_t lastHeader = 0;
    uint16_t lastStation = 0;
    uint16_t lastCounter = 0;
    uint16_t savedCounter = 0;
    uint8_t answer[256] = {};
};

struct PendingSync {
    uint16_t terminal = 0;
    uint16_t station = 0;
    std::vector<uint8_t> frame;
};

// What a network's polling thread takes from the record when the network is started.
struct NetStart {
    std::vector<uint16_t> addresses;
    int32_t send2pc = 1;
    int32_t timeGoingOn = 0;
};

struct CommandArgs {
    uint16_t target = 4095;
    int32_t code = 0;
    int32_t direction = 0;
    std::vector<uint8_t> buffer;
    uint8_t arg = 0;
    bool retries = true;
};

inline int32_t failureId(uint16_t address) {
    const int32_t id = static_cast<int32_t>(address) - 2048;
    return id == 0 ? QDX_FAILURE_ID_STATION0 : -id;
}

// Timed wait for the line by polling try_lock: the sanitizers do not follow the timed lock
// of the platform's mutex, and a one-millisecond step costs nothing next to an exchange.
inline bool lockWithin(std::unique_lock<std::recursive_timed_mutex>& line, milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        if (line.try_lock()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
}

// A library thread with a flag that tells when it has finished its work.
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
    uint64_t session = 0;  // the network it belongs to
};

constexpr uint64_t kAnySession = ~uint64_t{0};

// Set on the library's own threads.
extern thread_local bool tlsLibraryThread;
// How many exports the current thread is inside (a callback may call another).
extern thread_local int tlsCallDepth;
// The network whose end the current thread is telling the host about; 0 when none.
extern thread_local uint64_t tlsToldSession;

enum class ConfigRead { Done, NotAsked, Failed };

}  // namespace qdx
