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
namespace {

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

struct CommandArgs {
    uint16_t target = 4095;
    int32_t code = 0;
    int32_t direction = 0;
    std::vector<uint8_t> buffer;
    uint8_t arg = 0;
    bool retries = true;
};

int32_t failureId(uint16_t address) {
    const int32_t id = static_cast<int32_t>(address) - 2048;
    return id == 0 ? QDX_FAILURE_ID_STATION0 : -id;
}

// Timed wait for the line by polling try_lock: the sanitizers do not follow the timed lock
// of the platform's mutex, and a one-millisecond step costs nothing next to an exchange.
bool lockWithin(std::unique_lock<std::recursive_timed_mutex>& line, milliseconds wait) {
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
};

thread_local bool tlsLibraryThread = false;

class Library {
public:
    // ---- callbacks -------------------------------------------------------------------------
    std::shared_ptr<const QDX_CallbackTable> callbacks() {
        std::lock_guard<std::mutex> g(cbMutex_);
        return cb_;
    }

    // Calls a host callback. While a host thread waits inside the library for library threads,
    // their callbacks go to that host thread instead, so a host that forwards callbacks to its
    // own thread is never waited on by the thread it waits for.
    void emit(std::function<void()> f) {
        if (tlsLibraryThread) {
            {
                std::lock_guard<std::mutex> g(deferMutex_);
                if (waiters_ > 0) {
                    deferred_.push_back(std::move(f));
                    return;
                }
            }
            inFlight_.fetch_add(1);
            f();
            inFlight_.fetch_sub(1);
            return;
        }
        f();
    }

    void runDeferred() {
        for (;;) {
            std::function<void()> f;
            {
                std::lock_guard<std::mutex> g(deferMutex_);
                if (deferred_.empty()) return;
                f = std::move(deferred_.front());
                deferred_.pop_front();
            }
            f();
        }
    }

    struct WaiterScope {
        explicit WaiterScope(Library& l) : lib(l) {
            std::lock_guard<std::mutex> g(lib.deferMutex_);
            ++lib.waiters_;
        }
        ~WaiterScope() {
            {
                std::lock_guard<std::mutex> g(lib.deferMutex_);
                --lib.waiters_;
            }
            lib.runDeferred();
        }
        Library& lib;
    };

    void error(int32_t code, const std::string& text) {
        auto t = callbacks();
        if (t && t->error) emit([t, code, text] { t->error(code, text.c_str()); });
    }
    void error(int32_t code) { error(code, errorText(code)); }
    void trace(const std::string& text) {
        auto t = callbacks();
        if (t && t->trace) emit([t, text] { t->trace(text.c_str()); });
    }
    void tracef(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char buf[256];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        trace(buf);
    }
    void stationStateCb(int32_t id, int32_t state) {
        auto t = callbacks();
        if (t && t->stationState) emit([t, id, state] { t->stationState(id, state); });
    }
    void netClosedCb(int32_t flag) {
        auto t = callbacks();
        if (t && t->netClosed) emit([t, flag] { t->netClosed(flag); });
    }
    void dataReadyCb() {
        auto t = callbacks();
        if (t && t->dataReady) emit([t] { t->dataReady(); });
    }
    void sendResultCb(int32_t v) {
        auto t = callbacks();
        if (t && t->sendResult) emit([t, v] { t->sendResult(v); });
    }

    // ---- descriptors (descMutex_ held by the caller) ----------------------------------------
    StationDescriptor* findStation(uint16_t a) {
        for (auto& s : stations_)
            if (s->address == a) return s.get();
        return nullptr;
    }
    StationDescriptor* findOrAddStation(uint16_t a) {
        if (auto* s = findStation(a)) return s;
        stations_.push_back(std::make_unique<StationDescriptor>(a));
        return stations_.back().get();
    }
    TerminalDescriptor* findOrAddTerminal(uint16_t n) {
        for (auto& t : terminals_)
            if (t->number == n) return t.get();
        terminals_.push_back(std::make_unique<TerminalDescriptor>(n));
        return terminals_.back().get();
    }
    StationDescriptor* station(uint16_t a) {
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        return findOrAddStation(a);
    }
    void freeDescriptors() {
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        stations_.clear();
        terminals_.clear();
        pendingSync_.reset();
    }

    // ---- station bookkeeping -----------------------------------------------------------------
    static void rememberRequest(StationDescriptor* st, uint16_t code, const uint8_t* args, int n) {
        st->last.code = code;
        st->last.args.assign(args, args + n);
        if (code == 5 || code == 6) st->mode = st->last;
    }

    int sendModeCommand(StationDescriptor* st) {
        return link_.sendCommandWithRetry(st->address, st->mode.args.data(), static_cast<int>(st->mode.args.size()),
                                          static_cast<uint8_t>(st->mode.code));
    }

    // Reports a result; true when the station needs its mode command again.
    bool reportTransportResult(int r) {
        if (r == kOk) return false;
        if (r >= 1 && r <= 10) {
            if (const char* t = transportText(r)) trace(t);
            return false;
        }
        if (r >= 49) {
            char text[82];
            const int code = link_.readNakAnswer(text, sizeof text);
            std::string msg;
            int32_t ecode;
            if (code == kBadParameters && !link_.attached()) {
                ecode = 3000;
                msg = " SERVER error: Error parameters";
            } else if (text[0] == 0) {
                ecode = 3001;
                msg = " SERVER error: UNKNOWN SERVER error";
            } else {
                ecode = 3000 + r;
                msg = " SERVER error: ";
                msg.append(text);
            }
            error(ecode, msg);
            trace(msg);
            return true;
        }
        error(QDX_ERR_STATION_BROKEN);
        return true;
    }

    void recoverStationMode(StationDescriptor* st) {
        if (!pollingContinues_.load()) return;
        const int r = sendModeCommand(st);
        reportTransportResult(r);
        if (r != kOk) {
            st->state = QDX_STATION_OFF;
            error(QDX_ERR_RECOVERY_FAILED);
            stationStateCb(st->id(), QDX_STATION_OFF);
        }
        st->last = st->mode;
    }

    void updateStationHealth(bool revival, int r, uint16_t address) {
        StationDescriptor* st = station(address);
        if (!st) {
            error(QDX_ERR_STATION_DESCRIPTOR);
            return;
        }
        const int32_t state = st->state.load();
        if (r == kTimeout) {
            if (state == QDX_STATION_ON) {
                // Compared and set: a host that switched the station off meanwhile keeps it off.
                int32_t on = QDX_STATION_ON;
                if (st->failures.fetch_add(1) + 1 > 50) st->state.compare_exchange_strong(on, QDX_STATION_SLEEPING);
            } else if (state == QDX_STATION_SLEEPING) {
                stationStateCb(st->id(), QDX_STATION_SLEEPING);
            }
            return;
        }
        if (state == QDX_STATION_ON) {
            st->failures = 0;
        } else if (state == QDX_STATION_SLEEPING && revival && st->needsInit) {
            if (reviveStation(st)) {
                int32_t sleeping = QDX_STATION_SLEEPING;
                st->state.compare_exchange_strong(sleeping, QDX_STATION_ON);
                st->failures = 0;
            }
        }
    }

    void handleOutcome(int r, StationDescriptor* st, bool revival, bool health = true) {
        if (reportTransportResult(r)) recoverStationMode(st);
        if (health) updateStationHealth(revival, r, st->address);
    }

    bool reviveStation(StationDescriptor* st) {
        if (!st->needsInit || phase_.load() == Phase::Initial) return false;
        if (st->last.code == kNoRequest) {
            const uint8_t off = 5;
            int r = link_.sendCommandWithRetry(st->address, &off, 1, 128);
            if (r == kOk) {
                trace("One satellite radio switched off");
                rememberRequest(st, 128, &off, 1);
            }
            if (reportTransportResult(r)) recoverStationMode(st);
            if (r != kOk) return false;
            r = link_.sendCommandWithRetry(st->address, nullptr, 0, 7);
            if (r == kOk) rememberRequest(st, 7, nullptr, 0);
            if (reportTransportResult(r)) recoverStationMode(st);
        } else if (st->last.code != 5 && st->last.code != 128) {
            return false;
        }
        clearAnswerReady();
        const uint8_t on = 10;
        int r = link_.sendCommandWithRetry(st->address, &on, 1, 128);
        if (r == kOk) {
            trace("One satellite radio switched on");
            rememberRequest(st, 128, &on, 1);
        }
        if (reportTransportResult(r)) recoverStationMode(st);
        readStationConfig(st);
        r = link_.sendCommandWithRetry(st->address, nullptr, 0, 5);
        if (r == kOk) {
            rememberRequest(st, 5, nullptr, 0);
            st->needsInit = false;
            return true;
        }
        if (reportTransportResult(r)) recoverStationMode(st);
        return false;
    }

    void clearAnswerReady() {
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        for (auto& t : terminals_) t->answerReady = false;
    }

    int pollWithRetry(uint16_t address, uint8_t* buf, int& len) {
        int r = kTimeout;
        for (int i = 0; i < 3; ++i) {
            r = link_.poll(address, buf, len);
            if (r == kOk) break;
        }
        return r;
    }
    int sendDataWithRetry(uint16_t address, const uint8_t* data, int len) {
        int r = kTimeout;
        for (int i = 0; i < 6; ++i) {
            r = link_.sendData(address, data, len);
            if (r == kOk) break;
        }
        return r;
    }
    int acknowledgeWithRetry(uint16_t address) {
        int r = kTimeout;
        for (int i = 0; i < 3; ++i) {
            r = link_.acknowledge(address);
            if (r == kOk) break;
        }
        return r;
    }

    int acknowledgeStation(StationDescriptor* st) {
        const int r = acknowledgeWithRetry(st->address);
        handleOutcome(r, st, true);
        return r;
    }

    void acknowledgePendingStations() {
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (!st) return;
            if (st->state.load() != QDX_STATION_OFF && st->lastIsMode() && st->delivered) acknowledgeStation(st);
        }
    }

    bool broadcastCommand(uint8_t code, const uint8_t* args, int n, bool revival, bool clearNeedsInit = false) {
        link_.setRetryCount(3);
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (!st) {
                error(QDX_ERR_STATION_DESCRIPTOR);
                return false;
            }
            currentStation_ = a;
            if (st->state.load() == QDX_STATION_OFF) continue;
            const int r = link_.sendCommandWithRetry(a, args, n, code);
            if (r == kOk) {
                rememberRequest(st, code, args, n);
                if (clearNeedsInit) st->needsInit = false;
            }
            handleOutcome(r, st, revival);
        }
        return true;
    }

    bool allLastRequests(uint16_t code) {
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (!st || st->last.code != code) return false;
        }
        return true;
    }

    // Empties one station while its radio is off. Failed polls count too, so a station that
    // stops answering ends the drain instead of holding it.
    bool drainStation(StationDescriptor* st) {
        size_t terminals;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            terminals = terminals_.size();
        }
        const size_t limit = terminals == 0 ? 1 : 2 * terminals;
        size_t empty = 0;
        int failedInRow = 0;
        uint8_t buf[FrameLink::kMaxAnswerData];
        for (;;) {
            // Only a start is cut short by a close; the close itself drains to the end.
            if (initialising_.load() && abortRequested()) return false;
            st->delivered = false;
            int len = 0;
            const int r = pollWithRetry(st->address, buf, len);
            handleOutcome(r, st, true);
            if (r != kOk) {
                if (++failedInRow >= 3) return false;
                continue;
            }
            failedInRow = 0;
            st->delivered = true;
            if (len >= 5) {
                handleTerminalFrame(buf, len, st->address, true);
            } else if (len == 0) {
                if (++empty >= limit) return true;
            }
        }
    }

    bool drainAllStations() {
        bool ok = true;
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (!st) return false;
            currentStation_ = a;
            if (st->state.load() == QDX_STATION_OFF) continue;
            if (!drainStation(st)) ok = false;
        }
        return ok;
    }

    // ---- terminal frames ----------------------------------------------------------------------
    void deliver(const std::vector<QueuedFrame>& frames, bool drain) {
        for (const auto& f : frames) writeFrameToHost(f, drain);
    }

    void writeFrameToHost(const QueuedFrame& f, bool drain) {
        const bool packed = (f.bytes[2] & 0x80) != 0;
        const int type = f.bytes[4] >> 4;
        const uint8_t* data = f.bytes + 5;
        const size_t n = f.len > 5 ? f.len - 5u : 0u;
        const size_t size = unpackedSize(data, n, packed);
        if (size == 0) return;
        if (drain && type == 4) return;
        const uint16_t terminal = static_cast<uint16_t>(f.bytes[0] | (f.bytes[1] << 8));
        if (size > 250) {
            // A pipe record counts at most 250 data bytes.
            error(QDX_ERR_READ_DATA);
            tracef("Frame of terminal %d too long for the data pipe: %d bytes", terminal, static_cast<int>(size));
            return;
        }
        uint8_t unpacked[500];
        unpackDigitPairs(data, n, packed, unpacked);
        uint8_t rec[256];
        size_t recLen = 0;
        writePipeRecord(type == 4 ? QDX_PIPE_KIND_TWO_WAY : 0, static_cast<uint16_t>(f.station - 2048), terminal,
                        unpacked, size, rec, recLen);
        if (!writePipe(rec, recLen)) {
            error(QDX_ERR_READ_DATA);
            return;
        }
        dataReadyCb();
    }

    // A full pipe holds up delivery until the host reads, or until the network is being closed.
    bool writePipe(const uint8_t* rec, size_t n) {
        for (;;) {
            {
                std::shared_lock<std::shared_mutex> g(pipeMutex_);
                if (pipeWrite_ < 0) return false;
                const ssize_t w = ::write(pipeWrite_, rec, n);
                if (w == static_cast<ssize_t>(n)) return true;
                if (w >= 0 || (errno != EAGAIN && errno != EINTR)) return false;
                pollfd p{pipeWrite_, POLLOUT, 0};
                ::poll(&p, 1, 20);
            }
            if (stopRequested_.load()) return false;
        }
    }

    void handleTerminalFrame(const uint8_t* frame, int len, uint16_t stationAddr, bool drain) {
        const uint16_t term = static_cast<uint16_t>(frame[0] | (frame[1] << 8));
        if (term > 1999) {
            error(QDX_ERR_WRONG_DEVICE_ADDRESS);
            return;
        }
        const uint8_t flags = frame[2];
        const uint16_t header = static_cast<uint16_t>(frame[3] | (frame[4] << 8));
        const int type = header >> 12;
        const uint16_t counter = header & 0x0FFF;
        std::unique_lock<std::recursive_mutex> g(descMutex_);
        TerminalDescriptor* td = findOrAddTerminal(term);
        if (flags & 0x0F) return;
        if (type == 0) {
            td->dialogue = false;
            td->answerReady = false;
            std::vector<QueuedFrame> out;
            if (td->order.add(frame, len, stationAddr)) out = td->order.takeInOrder();
            g.unlock();
            deliver(out, drain);
            return;
        }
        if (drain) return;
        switch (type) {
        case 4:
        case 11: {
            const bool repeated = td->dialogue && counter == td->lastCounter;
            if (repeated) {
                td->lastStation = stationAddr;
                if (!td->answerReady) return;
                uint8_t answer[256];
                int alen;
                if (type == 4) {
                    alen = td->answer[0];
                    std::memcpy(answer, td->answer + 1, static_cast<size_t>(alen));
                } else {
                    alen = 5;
                    std::memcpy(answer, frame, 5);
                }
                g.unlock();
                StationDescriptor* st = station(stationAddr);
                const int r = sendDataWithRetry(stationAddr, answer, alen);
                handleOutcome(r, st, true);
                if (type == 11) trace("2 ways auto-synchronize answer");
                return;
            }
            td->dialogue = true;
            td->answerReady = false;
            td->lastStation = stationAddr;
            td->lastHeader = header;
            td->lastCounter = counter;
            std::vector<QueuedFrame> out;
            if (td->order.add(frame, len, stationAddr)) out = td->order.takeInOrder();
            g.unlock();
            deliver(out, false);
            if (type == 11) {
                StationDescriptor* st = station(stationAddr);
                const int r = sendDataWithRetry(stationAddr, frame, 5);
                {
                    std::lock_guard<std::recursive_mutex> g2(descMutex_);
                    td->answerReady = true;
                }
                handleOutcome(r, st, true);
                trace("2 ways auto-synchronize answer");
            }
            return;
        }
        case 9: {
            g.unlock();
            twoWayReset(term);
            StationDescriptor* st = station(stationAddr);
            const int r = sendDataWithRetry(stationAddr, frame, len);
            handleOutcome(r, st, true);
            if (r != kOk) trace("Answer data of a TWO_WAY_CLEAR not ok");
            return;
        }
        case 8: {
            if (len < 11) {
                // Too short to hold the device block: refused, nothing is read past its end.
                g.unlock();
                error(QDX_ERR_UNKNOWN_FRAME_TYPE);
                return;
            }
            g.unlock();
            twoWayReset(term);
            continueSync(term, stationAddr, std::vector<uint8_t>(frame, frame + len));
            return;
        }
        default:
            g.unlock();
            error(QDX_ERR_UNKNOWN_FRAME_TYPE);
            return;
        }
    }

    // Reports each gap of a re-synchronising terminal once; the sync is answered when no frame
    // is held any more. A decision not taken inside the report is awaited by the polling loop.
    void continueSync(uint16_t term, uint16_t stationAddr, std::vector<uint8_t> frame) {
        for (;;) {
            std::unique_lock<std::recursive_mutex> g(descMutex_);
            TerminalDescriptor* td = findOrAddTerminal(term);
            if (td->order.queue.empty()) break;
            const uint16_t first = td->order.queue.front().counter;
            const uint16_t expected = td->order.expected;
            const int missing = td->order.missing();
            pendingTerminal_ = term;
            phase_ = Phase::LostWait;
            pendingSync_ = PendingSync{term, stationAddr, frame};
            g.unlock();
            tracef("Notify lost frame: Term:%d  StoredCnt: %d  WaitCnt: %d", term, first, expected);
            auto t = callbacks();
            if (t && t->lostFrame) emit([t, term, missing] { t->lostFrame(term, missing); });
            g.lock();
            if (phase_.load() == Phase::LostWait) return;
            pendingSync_.reset();
        }
        finishSync(term, stationAddr, frame.data(), static_cast<int>(frame.size()));
    }

    void twoWayReset(uint16_t term) {
        acknowledgePendingStations();
        const uint8_t arg[2] = {static_cast<uint8_t>(term & 0xFF), static_cast<uint8_t>(term >> 8)};
        broadcastCommand(6, arg, 2, true);
        drainAllStations();
        acknowledgePendingStations();
        broadcastCommand(5, nullptr, 0, true);
    }

    void finishSync(uint16_t term, uint16_t stationAddr, const uint8_t* frame, int len) {
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            TerminalDescriptor* td = findOrAddTerminal(term);
            td->order.expected = 0;
            td->dialogue = false;
            td->answerReady = false;
            td->order.isNew = false;
        }
        auto t = callbacks();
        if (t && t->deviceInfo) {
            std::vector<uint8_t> info(frame + 5, frame + 11);
            emit([t, term, info] { t->deviceInfo(term, info.data()); });
        }
        std::vector<uint8_t> answer(frame, frame + len);
        const uint8_t reply[6] = {100, 0, 21, 1, 0, 128};
        std::memcpy(answer.data() + 5, reply, 6);
        StationDescriptor* st = station(stationAddr);
        const int r = sendDataWithRetry(stationAddr, answer.data(), len);
        handleOutcome(r, st, true);
        if (r != kOk) trace("Answer data of a TWO_WAY_SYNC not ok");
    }

    // Applies a lost-frame decision; the frames to deliver are handed back. descMutex_ held.
    std::vector<QueuedFrame> applyDecision(TerminalDescriptor* td, bool send) {
        std::vector<QueuedFrame> out;
        if (send) {
            if (!td->order.queue.empty()) td->order.expected = td->order.queue.front().counter;
            out = td->order.takeInOrder();
        } else {
            td->order.dropAll();
        }
        phase_ = Phase::Polling;
        return out;
    }

    void readTerminalCounters(StationDescriptor* st) {
        if (st->state.load() == QDX_STATION_OFF) return;
        tracef("Sat:%d in GETNUM state. Now ask for terminal counters", st->id());
        uint16_t base = 0;
        uint8_t buf[FrameLink::kMaxAnswerData];
        for (int i = 0; i < 32; ++i) {
            int len = 0;
            const int r = pollWithRetry(st->address, buf, len);
            handleOutcome(r, st, true);
            if (r != kOk || len != 128) continue;
            for (int k = 0; k < 64; ++k) {
                const uint16_t cnt = static_cast<uint16_t>(buf[2 * k] | (buf[2 * k + 1] << 8));
                if (cnt >= 0x8000) continue;
                const uint16_t term = static_cast<uint16_t>(base + k);
                tracef("In GETNUM state received cnt != 0x8000: Term:%d  Sat:%d New Cnt:%d", term, st->id(), cnt);
                bool set = false;
                {
                    std::lock_guard<std::recursive_mutex> g(descMutex_);
                    TerminalDescriptor* td = findOrAddTerminal(term);
                    if (td->order.isNew) {
                        td->order.expected = cnt & 0x0FFF;
                        td->order.isNew = false;
                        set = true;
                    } else if (cnt < td->order.expected) {
                        td->order.expected = cnt;
                        set = true;
                    }
                }
                if (set) tracef("In GETNUM state received: Term:%d  Sat:%d New Cnt:%d", term, st->id(), cnt);
            }
            base = static_cast<uint16_t>(base + 64);
        }
    }

    enum class ConfigRead { Done, NotAsked, Failed };

    // Command 3 then a poll for the station's configuration block, handed to the host with its
    // first word back to the station's own address.
    ConfigRead readStationConfig(StationDescriptor* st) {
        const int r = link_.sendCommandWithRetry(st->address, nullptr, 0, 3);
        if (r == kOk) rememberRequest(st, 3, nullptr, 0);
        handleOutcome(r, st, false);
        if (r != kOk) return ConfigRead::NotAsked;
        uint8_t buf[FrameLink::kMaxAnswerData];
        int len = 0;
        const int p = pollWithRetry(st->address, buf, len);
        handleOutcome(p, st, false);
        if (p != kOk || len != QDX_STATION_CONFIG_SIZE) {
            error(QDX_ERR_INITIAL_GET_CONFIG);
            return ConfigRead::Failed;
        }
        uint16_t word = static_cast<uint16_t>(buf[0] | (buf[1] << 8));
        if (word == kFactoryAddress) {
            error(QDX_ERR_DEFAULT_ADDRESS);
            return ConfigRead::Failed;
        }
        word = static_cast<uint16_t>(word - 2048);
        buf[0] = static_cast<uint8_t>(word & 0xFF);
        buf[1] = static_cast<uint8_t>(word >> 8);
        auto t = callbacks();
        if (t && t->stationConfig) {
            std::vector<uint8_t> block(buf, buf + QDX_STATION_CONFIG_SIZE);
            const int32_t id = st->id();
            emit([t, id, block] { t->stationConfig(id, block.data()); });
        }
        return ConfigRead::Done;
    }

    bool abortRequested() const { return stopRequested_.load(); }

    // ---- polling thread ---------------------------------------------------------------------------
    bool initPolling() {
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
        initialising_ = true;
        auto fail = [&] {
            netOpen_ = false;
            initialising_ = false;
            return false;
        };
        trace("  ");
        trace("*** NEW SESSION ***");
        trace("->Init polling procedure");
        if (netAddresses_.empty()) {
            error(QDX_ERR_NO_STATION);
            return fail();
        }
        for (uint16_t a : netAddresses_)
            if (a > 4047) {
                error(QDX_ERR_WRONG_STATION_ADDRESS_LIST);
                return fail();
            }
        const uint8_t off = 5, on = 10;
        if (!broadcastCommand(128, &off, 1, false) || !allLastRequests(128) || abortRequested()) return fail();
        trace("Radio switched off");
        if (!broadcastCommand(7, nullptr, 0, false) || !allLastRequests(7) || abortRequested()) return fail();
        for (uint16_t a : netAddresses_) {
            currentStation_ = a;
            readTerminalCounters(station(a));
            if (abortRequested()) return fail();
        }
        trace("All GETNUM executed");
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            for (auto& t : terminals_) t->savedCounter = t->order.expected;
        }
        if (!broadcastCommand(5, nullptr, 0, false) || !allLastRequests(5) || abortRequested()) return fail();
        if (!drainAllStations() || abortRequested()) return fail();
        acknowledgePendingStations();
        trace("All frames read from satellites");
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (!st->needsInit || st->state.load() != QDX_STATION_ON) continue;
            currentStation_ = a;
            if (readStationConfig(st) == ConfigRead::Failed) return fail();
        }
        if (abortRequested()) return fail();
        broadcastCommand(5, nullptr, 0, true, true);
        bool bad = false;
        for (uint16_t a : netAddresses_) {
            StationDescriptor* st = station(a);
            if (st->needsInit || a == kFactoryAddress) {
                st->state = QDX_STATION_OFF;
                stationStateCb(st->id(), QDX_STATION_OFF);
                bad = true;
            }
        }
        if (bad) return fail();
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            for (auto& t : terminals_) {
                if (!t->order.queue.empty() && ((t->order.queue.front().counter + 1) & 0x0FFF) == t->savedCounter)
                    t->order.expected = t->order.queue.front().counter;
                t->answerReady = false;
            }
        }
        if (!broadcastCommand(128, &on, 1, false) || !allLastRequests(128) || abortRequested()) return fail();
        trace("Radio switched on and l3,l2,l1 reset");
        initialising_ = false;
        pollingContinues_ = !stopRequested_.load();
        phase_ = Phase::Polling;
        trace("Init polling procedure end");
        return true;
    }

    bool continuePolling() {
        if (!pollingContinues_.load() || stopRequested_.load()) return false;
        auto t = callbacks();
        if (t && t->continuePolling) {
            // A close under way gets no more questions.
            std::unique_lock<std::mutex> g(deferMutex_);
            if (waiters_ > 0) return false;
            g.unlock();
            inFlight_.fetch_add(1);
            const int32_t v = t->continuePolling();
            inFlight_.fetch_sub(1);
            if (v != 1) return false;
        }
        return true;
    }

    void lostFrameWait() {
        const auto start = Clock::now();
        while (phase_.load() == Phase::LostWait) {
            if (!pollingContinues_.load() || stopRequested_.load()) return;
            std::vector<QueuedFrame> out;
            {
                std::lock_guard<std::recursive_mutex> g(descMutex_);
                if (phase_.load() != Phase::LostWait) break;
                const int32_t limit = timeGoingOn_.load();
                if (limit != 0 && Clock::now() - start > std::chrono::minutes(limit)) {
                    TerminalDescriptor* td = findOrAddTerminal(pendingTerminal_.load());
                    out = applyDecision(td, send2pc_.load() != 0);
                }
            }
            if (!out.empty()) deliver(out, false);
            if (phase_.load() != Phase::LostWait) break;
            std::unique_lock<std::mutex> g(phaseMutex_);
            phaseCv_.wait_for(g, milliseconds(20));
        }
    }

    void finishPendingSync() {
        std::optional<PendingSync> p;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            if (phase_.load() == Phase::LostWait) return;
            p.swap(pendingSync_);
        }
        if (!p) return;
        std::lock_guard<std::recursive_timed_mutex> line(lineMutex_);
        continueSync(p->terminal, p->station, std::move(p->frame));
    }

    void pollLoop() {
        trace("->Start polling");
        uint8_t buf[FrameLink::kMaxAnswerData];
        while (pollingContinues_.load()) {
            for (size_t i = 0; i < netAddresses_.size(); ++i) {
                if (!continuePolling()) return;
                const uint16_t a = netAddresses_[i];
                StationDescriptor* st = station(a);
                if (!st) {
                    error(QDX_ERR_STATION_DESCRIPTOR);
                    return;
                }
                const Phase ph = phase_.load();
                if (ph == Phase::LostWait) {
                    lostFrameWait();
                    finishPendingSync();
                    continue;
                }
                if (ph == Phase::Initial) {
                    error(QDX_ERR_NOT_POLLING);
                    continue;
                }
                // A decision that came between two stations still owes the terminal its answer.
                finishPendingSync();
                if (phase_.load() == Phase::LostWait) continue;
                std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
                if (!pollingContinues_.load() || stopRequested_.load()) return;
                currentStation_ = a;
                std::this_thread::sleep_for(milliseconds(5));
                if (st->state.load() != QDX_STATION_OFF) pollStation(st, buf);
                line.unlock();
                std::this_thread::yield();
            }
        }
    }

    void pollStation(StationDescriptor* st, uint8_t* buf) {
        const uint16_t a = st->address;
        if (!st->lastIsMode()) {
            const int r = sendModeCommand(st);
            handleOutcome(r, st, true);
            if (r != kOk) return;
            st->last = st->mode;
        }
        st->delivered = false;
        int len = 0;
        const int r = pollWithRetry(a, buf, len);
        reportTransportResult(r);
        if (r == kOk) {
            st->delivered = true;
            st->failures = 0;
            int32_t expect = QDX_STATION_SLEEPING;
            st->state.compare_exchange_strong(expect, QDX_STATION_ON);
            if (len >= 5) handleTerminalFrame(buf, len, a, false);
            else if (len > 0) error(QDX_ERR_SHORT_POLL_ANSWER);
            updateStationHealth(true, r, a);
        } else if (r < 49) {
            updateStationHealth(true, r, a);
        } else if (r == 50 || r == 52 || r == 53) {
            const int m = sendModeCommand(st);
            reportTransportResult(m);
            if (m != kOk) {
                st->state = QDX_STATION_OFF;
                error(QDX_ERR_RECOVERY_FAILED);
            } else {
                st->last = st->mode;
            }
            stationStateCb(st->id(), st->state.load());
        } else {
            st->state = QDX_STATION_OFF;
            error(QDX_ERR_STATION_BROKEN);
            stationStateCb(st->id(), QDX_STATION_OFF);
        }
    }

    void netThreadMain() {
        tlsLibraryThread = true;
        {
            // A command thread may still be at work on the old descriptors.
            std::lock_guard<std::recursive_timed_mutex> line(lineMutex_);
            freeDescriptors();
            for (uint16_t a : netAddresses_) station(a);
        }
        bool ok = true;
        if (phase_.load() == Phase::Initial) {
            if (!initPolling()) {
                ok = false;
                // A close request ends the start quietly; the close reports.
                if (!stopRequested_.load()) {
                    error(QDX_ERR_INITIAL_PHASE);
                    netClosedCb(1);
                }
            }
        }
        if (ok) pollLoop();
    }

    bool endPolling() {
        netOpen_ = false;
        trace("->End polling procedure init");
        acknowledgePendingStations();
        const uint8_t off = 5;
        if (!broadcastCommand(128, &off, 1, true) || !allLastRequests(128)) return false;
        trace("Switching off radio executed");
        if (!broadcastCommand(5, nullptr, 0, false) || !allLastRequests(5)) return false;
        const bool drained = drainAllStations();
        acknowledgePendingStations();
        if (!drained) return false;
        trace("Reading all frames from satellites executed");
        trace("End polling procedure executed");
        freeDescriptors();
        return true;
    }

    // ---- threads --------------------------------------------------------------------------------
    template <class F>
    bool startWorker(std::vector<Worker>& set, F&& fn) {
        reapFinished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            std::thread t([this, done, fn = std::forward<F>(fn)]() mutable {
                tlsLibraryThread = true;
                fn();
                done->store(true);
                threadCv_.notify_all();
                finishPendingRelease();
            });
            std::lock_guard<std::mutex> g(threadsMutex_);
            set.push_back(Worker{std::move(t), done});
        } catch (...) {
            return false;
        }
        return true;
    }

    void reapFinished() {
        std::vector<std::thread> finished;
        {
            std::lock_guard<std::mutex> g(threadsMutex_);
            for (auto* set : {&pollThreads_, &commandThreads_, &sendThreads_}) {
                for (auto it = set->begin(); it != set->end();) {
                    if (it->done->load() && it->thread.get_id() != std::this_thread::get_id()) {
                        finished.push_back(std::move(it->thread));
                        it = set->erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
        for (auto& t : finished) t.join();
    }

    // Waits for the threads of the sets (other than the calling one) to finish and joins them.
    // With giveUpOnCallback, a library callback that has not come back for a while ends the
    // wait: the host thread waiting here is likely the one that callback waits for.
    bool joinWorkers(std::initializer_list<std::vector<Worker>*> sets, milliseconds bound,
                     bool giveUpOnCallback = false) {
        const auto start = Clock::now();
        const auto deadline = start + bound;
        bool stuck = false;
        Clock::time_point stuckSince = start;
        for (;;) {
            bool all = true;
            {
                std::lock_guard<std::mutex> g(threadsMutex_);
                for (auto* set : sets)
                    for (auto& w : *set)
                        if (!w.done->load() && w.thread.get_id() != std::this_thread::get_id()) all = false;
            }
            if (all) break;
            runDeferred();
            const auto now = Clock::now();
            if (now >= deadline) return false;
            if (giveUpOnCallback) {
                if (inFlight_.load() > 0) {
                    if (!stuck) stuckSince = now;
                    stuck = true;
                } else {
                    stuck = false;
                }
                if (stuck && now - stuckSince > kCallbackStuck) return false;
            }
            std::unique_lock<std::mutex> g(threadsMutex_);
            threadCv_.wait_for(g, milliseconds(5));
        }
        std::vector<std::thread> finished;
        {
            std::lock_guard<std::mutex> g(threadsMutex_);
            for (auto* set : sets)
                for (auto it = set->begin(); it != set->end();) {
                    if (it->thread.get_id() != std::this_thread::get_id()) {
                        finished.push_back(std::move(it->thread));
                        it = set->erase(it);
                    } else {
                        ++it;
                    }
                }
        }
        for (auto& t : finished) t.join();
        return true;
    }

    bool threadsRunning(std::initializer_list<std::vector<Worker>*> sets) {
        std::lock_guard<std::mutex> g(threadsMutex_);
        for (auto* set : sets)
            for (auto& w : *set)
                if (!w.done->load() && w.thread.get_id() != std::this_thread::get_id()) return true;
        return false;
    }

    void requestStop() {
        stopRequested_ = true;
        pollingContinues_ = false;
        phaseCv_.notify_all();
    }

    // ---- line ---------------------------------------------------------------------------------------
    int32_t lineOpen(QDXPH* h) {
        // A release left to the library's last thread ends before a new start.
        for (int i = 0; i < 200 && releasePending_.load(); ++i) std::this_thread::sleep_for(milliseconds(10));
        if (lineCloseRequested_.load()) finishPendingLineClose(milliseconds(2000));
        if (lineOpen_.load()) return 1;
        reapFinished();
        {
            auto t = std::make_shared<QDX_CallbackTable>(h->callbacks);
            t->unused13 = nullptr;
            std::lock_guard<std::mutex> g(cbMutex_);
            cb_ = t;
        }
        mutexCreated_ = true;
        auto port = std::make_unique<ravlin::serial::SerialPort>();
        if (h->baudIndex < 0 || h->baudIndex > 9 || !port->open(h->port, kBaudTable[h->baudIndex]).isOk()) {
            error(QDX_ERR_OPEN_SERIAL);
            return 0;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            port->close();
            error(QDX_ERR_READ_DATA);
            return 0;
        }
        ::fcntl(fds[1], F_SETPIPE_SZ, QDX_PIPE_SIZE);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        {
            std::unique_lock<std::shared_mutex> g(pipeMutex_);
            pipeRead_ = fds[0];
            pipeWrite_ = fds[1];
        }
        h->pipeRead = fds[0];
        h->pipeWrite = fds[1];
        std::lock_guard<std::recursive_timed_mutex> line(lineMutex_);
        port_ = std::move(port);
        if (h->serialTrace) serialTrace_.start(ravlin::platform::dataDir().string());
        else serialTrace_.stop();
        link_.attach(port_.get(), h->timeoutMs, serialTrace_.on() ? &serialTrace_ : nullptr);
        stopRequested_ = false;
        lineOpen_ = true;
        return 1;
    }

    // With the line mutex held.
    int32_t closeLineLocked() {
        {
            std::unique_lock<std::shared_mutex> g(pipeMutex_);
            if (pipeRead_ >= 0) ::close(pipeRead_);
            if (pipeWrite_ >= 0) ::close(pipeWrite_);
            pipeRead_ = pipeWrite_ = -1;
        }
        link_.detach();
        serialTrace_.stop();
        int32_t r = 0;
        if (port_) {
            r = port_->close().isOk() ? 1 : 0;
            port_.reset();
        }
        lineOpen_ = false;
        lineCloseRequested_ = false;
        // Polling stopped by the line's close leaves no network behind it.
        if (stopRequested_.load() && !closeActive_.load()) netOpen_ = false;
        return r;
    }

    // A line close handed over by a host thread that could not get the line in time.
    void finishPendingLineClose(milliseconds wait) {
        if (!lineCloseRequested_.load()) return;
        if (threadsRunning({&pollThreads_, &commandThreads_, &sendThreads_}) && wait.count() == 0) return;
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
        if (!lockWithin(line, wait)) return;
        if (lineCloseRequested_.load() && lineOpen_.load()) closeLineLocked();
        lineCloseRequested_ = false;
    }

    int32_t lineClose(QDXPH* h) {
        if (!mutexCreated_.load()) return 0;
        if (netOpen_.load() || threadsRunning({&pollThreads_})) requestStop();
        WaiterScope waiter(*this);
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
        const auto start = Clock::now();
        bool stuck = false;
        Clock::time_point stuckSince = start;
        while (!lockWithin(line, milliseconds(10))) {
            runDeferred();
            const auto now = Clock::now();
            if (inFlight_.load() > 0) {
                if (!stuck) stuckSince = now;
                stuck = true;
            } else {
                stuck = false;
            }
            if ((stuck && now - stuckSince > kCallbackStuck) || now - start > kJoinBound) {
                // The holder waits for this thread: it closes the line when it lets go.
                lineCloseRequested_ = true;
                return 1;
            }
        }
        if (!lineOpen_.load()) {
            error(QDX_ERR_LINE_CLOSED);
            return 1;
        }
        const int32_t r = closeLineLocked();
        if (h) h->pipeRead = h->pipeWrite = -1;
        return r;
    }

    int32_t netOpen(QDXPH* h) {
        if (netOpen_.load()) return 0;
        if (!lineOpen_.load()) return 1;
        const int count = std::min<int>(h->count, QDX_MAX_STATIONS);
        if (count <= 0) {
            error(QDX_ERR_NO_STATION);
            return 2;
        }
        for (int i = 0; i < count; ++i)
            if (h->addresses[i] > 4047) {
                error(QDX_ERR_WRONG_STATION_ADDRESS_LIST);
                return 2;
            }
        // A close still finishing its work must be over before a new start.
        if (closeActive_.load()) joinWorkers({&commandThreads_}, kJoinBound);
        joinWorkers({&pollThreads_}, kJoinBound);
        netAddresses_.assign(h->addresses, h->addresses + count);
        send2pc_ = h->send2pc;
        timeGoingOn_ = h->timeGoingOn;
        stopRequested_ = false;
        phase_ = Phase::Initial;
        netOpen_ = true;
        if (!startWorker(pollThreads_, [this] { netThreadMain(); })) {
            netOpen_ = false;
            error(QDX_ERR_CREATE_THREAD);
            return 3;
        }
        return 0;
    }

    void netCloseWork(bool onHostThread) {
        requestStop();
        const bool joined = joinWorkers({&pollThreads_, &sendThreads_}, kJoinBound);
        int32_t result;
        {
            std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
            if (!joined || initialising_.load()) result = 0;
            else if (!netOpen_.load()) result = 1;
            else result = endPolling() ? 1 : 0;
        }
        netOpen_ = false;
        netClosedCb(result);
        if (!onHostThread) finishPendingLineClose(milliseconds(0));
    }

    int32_t netClose(QDXPH* h) {
        if (!netOpen_.load()) {
            // Told on the caller's thread, through the record's table before any line was opened.
            auto t = callbacks();
            const QDX_CallbackTable& table = t ? *t : h->callbacks;
            if (table.netClosed) table.netClosed(1);
            return 1;
        }
        requestStop();
        closeActive_ = true;
        if (!startWorker(commandThreads_, [this] {
                netCloseWork(false);
                closeActive_ = false;
                finishPendingLineClose(milliseconds(2000));
            })) {
            closeActive_ = false;
            error(QDX_ERR_CREATE_COMMAND_THREAD);
            return 0;
        }
        return 1;
    }

    void releaseAll(QDXPH* h) {
        {
            WaiterScope waiter(*this);
            requestStop();
            if (!joinWorkers({&pollThreads_, &sendThreads_, &commandThreads_}, kJoinBound, true)) {
                abandonRelease(h);
                return;
            }
            if (netOpen_.load()) netCloseWork(true);
        }
        if (lineOpen_.load()) {
            std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
            if (lockWithin(line, milliseconds(500))) {
                closeLineLocked();
                if (h) h->pipeRead = h->pipeWrite = -1;
            }
        }
        mutexCreated_ = false;
        freeDescriptors();
    }

    // A library thread is held up in a callback that waits for the releasing host thread: the
    // host gets its thread back and hears nothing more; the last library thread to finish ends
    // the network, closes the line and frees the descriptors.
    void abandonRelease(QDXPH* h) {
        {
            std::lock_guard<std::mutex> g(cbMutex_);
            cb_.reset();
        }
        if (h) h->pipeRead = h->pipeWrite = -1;
        releasePending_ = true;
        finishPendingRelease();  // the held-up thread may have ended meanwhile
    }

    void finishPendingRelease() {
        if (!releasePending_.load()) return;
        if (threadsRunning({&pollThreads_, &commandThreads_, &sendThreads_})) return;
        if (!releasePending_.exchange(false)) return;
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
        if (netOpen_.load()) endPolling();
        netOpen_ = false;
        if (lineOpen_.load()) closeLineLocked();
        line.unlock();
        freeDescriptors();
        mutexCreated_ = false;
    }

    // ---- commands --------------------------------------------------------------------------------
    int32_t startCommand(QDXPH* h, int32_t code) {
        h->cmdCode = code;
        CommandArgs a;
        a.target = h->cmdTarget;
        a.code = code;
        a.direction = h->cmdSend;
        const int n = std::clamp<int>(h->bufferLength, 0, QDX_BUFFER_SIZE);
        a.buffer.assign(h->buffer, h->buffer + n);
        a.arg = h->cmdArg;
        a.retries = h->cmdRetries != 0;
        if (!startWorker(commandThreads_, [this, a] { commandThreadMain(a); })) {
            error(QDX_ERR_CREATE_COMMAND_THREAD);
            return 0;
        }
        return 1;
    }

    void commandThreadMain(const CommandArgs& a) {
        if (!mutexCreated_.load()) return;
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
        const bool sendCfg = a.code == 3 && a.direction != 0;
        int32_t errCode;
        switch (a.code) {
        case 1: errCode = QDX_ERR_ALIVE; break;
        case 2: errCode = QDX_ERR_STATUS; break;
        case 3: errCode = sendCfg ? QDX_ERR_SEND_CONFIG : QDX_ERR_GET_CONFIG; break;
        case 128: errCode = QDX_ERR_HW_TEST; break;
        default:
            line.unlock();
            error(QDX_ERR_UNKNOWN_COMMAND);
            netClosedCb(0);
            return;
        }
        if (a.target < 2048 || a.target > 4095) {
            line.unlock();
            error(QDX_ERR_WRONG_STATION_ADDRESS);
            return;
        }
        StationDescriptor* st = station(a.target);
        if (!st) {
            line.unlock();
            error(QDX_ERR_WRONG_STATION_ADDRESS);
            return;
        }
        std::vector<uint8_t> result;
        bool ok = true;
        // A configuration block of another length never goes out.
        if (sendCfg && a.buffer.size() != QDX_STATION_CONFIG_SIZE) ok = false;
        if (ok && st->lastIsMode() && st->delivered) ok = acknowledgeStation(st) == kOk;
        if (ok) {
            const uint8_t arg = a.arg;
            const int argc = a.code == 128 ? 1 : 0;
            const uint8_t code = static_cast<uint8_t>(a.code);
            const int r = a.retries ? link_.sendCommandWithRetry(a.target, &arg, argc, code)
                                    : link_.sendCommand(a.target, &arg, argc, code);
            handleOutcome(r, st, true);
            if (r == kOk) rememberRequest(st, code, &arg, argc);
            else ok = false;
        }
        uint8_t buf[FrameLink::kMaxAnswerData + 1];
        if (ok && (a.code == 1 || a.code == 2)) {
            int len = 0;
            const int r = pollWithRetry(a.target, buf, len);
            handleOutcome(r, st, true);
            if (r == kOk) {
                result.assign(buf, buf + len);
                result.push_back(0);
            } else {
                ok = false;
            }
        } else if (ok && sendCfg) {
            std::vector<uint8_t> block = a.buffer;
            const uint16_t word = static_cast<uint16_t>((block[0] | (block[1] << 8)) + 2048);
            block[0] = static_cast<uint8_t>(word & 0xFF);
            block[1] = static_cast<uint8_t>(word >> 8);
            const int r = sendDataWithRetry(a.target, block.data(), static_cast<int>(block.size()));
            handleOutcome(r, st, true);
            ok = r == kOk;
        } else if (ok && a.code == 3) {
            int len = 0;
            const int r = pollWithRetry(a.target, buf, len);
            handleOutcome(r, st, true);
            if (r == kOk && len == QDX_STATION_CONFIG_SIZE) {
                const uint16_t word = static_cast<uint16_t>((buf[0] | (buf[1] << 8)) - 2048);
                buf[0] = static_cast<uint8_t>(word & 0xFF);
                buf[1] = static_cast<uint8_t>(word >> 8);
                result.assign(buf, buf + len);
            } else {
                ok = false;
            }
        }
        line.unlock();
        const int32_t id = ok ? static_cast<int32_t>(a.target) - 2048 : failureId(a.target);
        if (!ok) error(errCode);
        auto t = callbacks();
        if (!t) return;
        switch (a.code) {
        case 1:
            if (t->aliveResult)
                emit([t, id, ok, result] { t->aliveResult(id, ok ? reinterpret_cast<const char*>(result.data()) : nullptr); });
            break;
        case 2:
            if (t->statusResult) emit([t, id, ok, result] { t->statusResult(id, ok ? result.data() : nullptr); });
            break;
        case 3:
            if (sendCfg) {
                if (t->sendConfigResult) emit([t, id] { t->sendConfigResult(id); });
            } else if (t->getConfigResult) {
                emit([t, id, ok, result] { t->getConfigResult(id, ok ? result.data() : nullptr); });
            }
            break;
        case 128:
            if (t->hwTestResult) emit([t, id] { t->hwTestResult(id); });
            break;
        }
    }

    // ---- sends --------------------------------------------------------------------------------------
    int32_t send(QDXPH* h) {
        if (!netOpen_.load()) return 0;
        const uint16_t term = h->sendTarget;
        bool dialogue = false, stationKnown = false;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            TerminalDescriptor* td = findOrAddTerminal(term);
            dialogue = td->dialogue;
            if (dialogue) {
                const int n = std::clamp<int>(h->bufferLength, 0, QDX_MAX_SEND_DATA);
                uint8_t packed[QDX_MAX_SEND_DATA];
                size_t plen = 0;
                const bool isPacked = packDigitPairs(h->buffer, static_cast<size_t>(n), packed, plen);
                td->answer[0] = static_cast<uint8_t>(plen + 5);
                td->answer[1] = static_cast<uint8_t>(term & 0xFF);
                td->answer[2] = static_cast<uint8_t>(term >> 8);
                td->answer[3] = isPacked ? 0x80 : 0;
                td->answer[4] = static_cast<uint8_t>(td->lastHeader & 0xFF);
                td->answer[5] = static_cast<uint8_t>(td->lastHeader >> 8);
                std::memcpy(td->answer + 6, packed, plen);
                stationKnown = findStation(td->lastStation) != nullptr;
            }
        }
        if (!dialogue) {
            // No open dialogue: there is nothing to answer and no station to send through.
            sendResultCb(0);
            return 0;
        }
        if (!stationKnown) {
            error(QDX_ERR_STATION_DESCRIPTOR);
            return 0;
        }
        if (!startWorker(sendThreads_, [this, term] { sendThreadMain(term); })) {
            error(QDX_ERR_CREATE_COMMAND_THREAD);
            return 0;
        }
        return 1;
    }

    void sendThreadMain(uint16_t term) {
        if (!mutexCreated_.load()) return;
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
        uint8_t answer[256];
        int alen;
        uint16_t stationAddr;
        StationDescriptor* st;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            TerminalDescriptor* td = findOrAddTerminal(term);
            alen = td->answer[0];
            std::memcpy(answer, td->answer + 1, static_cast<size_t>(alen));
            stationAddr = td->lastStation;
            st = findStation(stationAddr);
        }
        auto fail = [&](bool report1022) {
            line.unlock();
            if (report1022) error(QDX_ERR_SEND_DATA);
            sendResultCb(0);
        };
        if (!st || st->state.load() != QDX_STATION_ON) {
            line.unlock();
            error(QDX_ERR_STATION_DESCRIPTOR);
            sendResultCb(0);
            return;
        }
        if (!st->lastIsMode()) {
            const int m = sendModeCommand(st);
            handleOutcome(m, st, true);
            if (m != kOk) return fail(true);
            st->last = st->mode;
        }
        const int r = sendDataWithRetry(stationAddr, answer, alen);
        reportTransportResult(r);
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            findOrAddTerminal(term)->answerReady = true;
        }
        if (r == kOk) {
            line.unlock();
            sendResultCb(1);
            return;
        }
        if (r == kTimeout) return fail(false);
        if (r >= 2 && r <= 48) return fail(true);
        if (r == 50 || r == 52 || r == 53) {
            const int m = sendModeCommand(st);
            reportTransportResult(m);
            if (m != kOk) {
                st->state = QDX_STATION_OFF;
                error(QDX_ERR_RECOVERY_FAILED);
                stationStateCb(st->id(), st->state.load());
            } else {
                st->last = st->mode;
            }
            return fail(false);
        }
        if (r == 57) {
            tracef("Terminal %d has no descriptor on base station", term);
            return fail(false);
        }
        st->state = QDX_STATION_OFF;
        error(QDX_ERR_STATION_BROKEN);
        stationStateCb(st->id(), QDX_STATION_OFF);
        fail(false);
    }

    // ---- host-thread exports --------------------------------------------------------------------
    int32_t setSatState(QDXPH* h, int32_t on) {
        StationDescriptor* st;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            st = findOrAddStation(h->cmdTarget);
            st->state = on ? QDX_STATION_ON : QDX_STATION_OFF;
            if (on) st->failures = 0;
        }
        if (on && phase_.load() == Phase::LostWait && lineOpen_.load()) {
            std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
            if (lockWithin(line, milliseconds(2000))) {
                {
                    std::lock_guard<std::recursive_mutex> g(descMutex_);
                    st = findStation(h->cmdTarget);
                }
                // A station that never accepted a command has nothing to be asked again.
                if (!st || st->last.code == kNoRequest) return 1;
                const int r = link_.sendCommandWithRetry(st->address, st->last.args.data(),
                                                         static_cast<int>(st->last.args.size()),
                                                         static_cast<uint8_t>(st->last.code));
                if (reportTransportResult(r)) recoverStationMode(st);
            }
        }
        return 1;
    }

    int32_t getSatState(QDXPH* h, int32_t* state) {
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        StationDescriptor* st = findOrAddStation(h->cmdTarget);
        if (state) *state = st->state.load();
        return 1;
    }

    int32_t readData(uint8_t* buffer, uint16_t size, uint32_t* bytesRead) {
        if (bytesRead) *bytesRead = 0;
        const auto deadline = Clock::now() + kReadDataBound;
        for (;;) {
            {
                std::shared_lock<std::shared_mutex> g(pipeMutex_);
                if (pipeRead_ < 0 || !buffer) break;
                pollfd p{pipeRead_, POLLIN, 0};
                const int rc = ::poll(&p, 1, 20);
                if (rc > 0 && (p.revents & POLLIN)) {
                    const ssize_t r = ::read(pipeRead_, buffer, size);
                    if (r > 0) {
                        if (bytesRead) *bytesRead = static_cast<uint32_t>(r);
                        return 1;
                    }
                    break;
                }
                if (rc < 0 && errno != EINTR) break;
            }
            if (Clock::now() >= deadline) break;
        }
        error(QDX_ERR_READ_DATA);
        return 0;
    }

    int32_t lostFrame(int32_t send2pc) {
        std::vector<QueuedFrame> out;
        {
            std::lock_guard<std::recursive_mutex> g(descMutex_);
            if (phase_.load() != Phase::LostWait) return 0;
            TerminalDescriptor* td = findOrAddTerminal(pendingTerminal_.load());
            out = applyDecision(td, send2pc != 0);
        }
        phaseCv_.notify_all();
        deliver(out, false);
        return 1;
    }

    // ---- maintenance exports -------------------------------------------------------------------
    template <class F>
    int32_t withLine(F&& f, int32_t failure) {
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
        if (!lockWithin(line, milliseconds(5000))) return failure;
        return f();
    }

    int32_t singlePoll(QDXPH* h, uint8_t* buffer, uint16_t* length) {
        const uint16_t target = h->cmdTarget;
        return withLine([&]() -> int32_t {
            uint8_t buf[FrameLink::kMaxAnswerData];
            int len = 0;
            const int r = pollWithRetry(target, buf, len);
            StationDescriptor* st = station(target);
            handleOutcome(r, st, true);
            if (r != kOk) {
                error(QDX_ERR_HW_EXCHANGE);
                return 0;
            }
            if (buffer && len > 0) std::memcpy(buffer, buf, static_cast<size_t>(len));
            if (length) *length = static_cast<uint16_t>(len);
            return 1;
        }, 0);
    }

    int32_t singleData(QDXPH* h, const uint8_t* bytes, uint16_t length) {
        const uint16_t target = h->cmdTarget;
        return withLine([&]() -> int32_t {
            const int r = sendDataWithRetry(target, bytes, length);
            StationDescriptor* st = station(target);
            handleOutcome(r, st, true);
            if (r != kOk) {
                error(QDX_ERR_HW_EXCHANGE);
                return 0;
            }
            return 1;
        }, 0);
    }

    // Reads the next record's text; 7 when the file ends first.
    static int nextHexRecord(FILE* f, std::string& text) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != ':') {
        }
        if (c == EOF) return kHexFormat;
        text.clear();
        text.push_back(':');
        while ((c = std::fgetc(f)) != EOF && std::isxdigit(c)) text.push_back(static_cast<char>(c));
        return kOk;
    }

    int sendHexRecord(HexParser& parser, uint16_t target, FILE* f, bool countOnly, bool& end) {
        std::string text;
        if (nextHexRecord(f, text) != kOk) return kHexFormat;
        const HexRecord rec = parser.parse(text);
        if (!rec.valid) return kHexFormat;
        const int tries = link_.retryCount();
        if (rec.type == 1) {
            end = true;
            if (countOnly) return kOk;
            int r = kTimeout;
            for (int i = 0; i < tries; ++i) {
                r = link_.sendData(target, nullptr, 0);
                if (r < 1 || r > 6) break;
            }
            return r;
        }
        if (rec.type != 0 || countOnly) return kOk;
        uint32_t address = rec.absoluteAddress;
        for (size_t at = 0; at < rec.data.size();) {
            const size_t piece = std::min<size_t>(241, rec.data.size() - at);
            uint8_t frame[4 + 241];
            frame[0] = static_cast<uint8_t>(address & 0xFF);
            frame[1] = static_cast<uint8_t>((address >> 8) & 0xFF);
            frame[2] = static_cast<uint8_t>((address >> 16) & 0xFF);
            frame[3] = static_cast<uint8_t>(address >> 24);
            std::memcpy(frame + 4, rec.data.data() + at, piece);
            int r = kTimeout;
            for (int i = 0; i < tries; ++i) {
                r = link_.sendData(target, frame, static_cast<int>(4 + piece));
                if (r < 1 || r > 6) break;
            }
            if (r != kOk) return r;
            at += piece;
            address += static_cast<uint32_t>(piece);
        }
        return kOk;
    }

    int32_t download(QDXPH* h, const char* fileName, int32_t setState) {
        const uint16_t target = h->cmdTarget;
        auto t = callbacks();
        auto progress = [&](int32_t id, int32_t sent, int32_t total) {
            if (t && t->downloadProgress) emit([t, id, sent, total] { t->downloadProgress(id, sent, total); });
        };
        const int32_t failId = failureId(target);
        return withLine([&]() -> int32_t {
            StationDescriptor* st = station(target);
            if (!st) {
                error(QDX_ERR_STATION_DESCRIPTOR);
                return 0;
            }
            if (st->lastIsMode() && st->delivered && acknowledgeStation(st) != kOk) {
                error(QDX_ERR_DOWNLOAD_FILE);
                progress(failId, 0, 0);
                return 0;
            }
            if (setState) {
                link_.setRetryCount(200);
                const int r = link_.sendCommandWithRetry(target, nullptr, 0, 4);
                reportTransportResult(r);
                updateStationHealth(true, r, target);
                if (r != kOk) {
                    link_.setRetryCount(3);
                    error(QDX_ERR_DOWNLOAD_STATE);
                    progress(failId, 0, 0);
                    return 0;
                }
                std::this_thread::sleep_for(std::chrono::seconds(1));
                rememberRequest(st, 4, nullptr, 0);
            }
            FILE* f = fileName ? std::fopen(fileName, "rb") : nullptr;
            if (!f) {
                link_.setRetryCount(3);
                error(QDX_ERR_DOWNLOAD_FILE);
                progress(failId, 0, 0);
                return 0;
            }
            HexParser counter;
            int32_t count = 0;
            for (;;) {
                bool end = false;
                if (sendHexRecord(counter, target, f, true, end) != kOk) break;
                ++count;
                if (end) break;
            }
            std::fclose(f);
            f = std::fopen(fileName, "rb");
            if (!f) {
                link_.setRetryCount(3);
                error(QDX_ERR_DOWNLOAD_FILE);
                progress(failId, 0, count);
                return 0;
            }
            link_.setRetryCount(200);
            HexParser parser;
            int r = link_.sendCommandWithRetry(target, nullptr, 0, 4);
            parser.resetBase();
            int32_t sent = 0;
            if (r == kOk) {
                for (;;) {
                    bool end = false;
                    r = sendHexRecord(parser, target, f, false, end);
                    if (r != kOk) break;
                    ++sent;
                    progress(st->id(), sent, count);
                    if (end) {
                        rememberRequest(st, 4, nullptr, 0);
                        link_.setRetryCount(3);
                        std::fclose(f);
                        return 1;
                    }
                }
            }
            link_.setRetryCount(3);
            std::fclose(f);
            reportTransportResult(r);
            rememberRequest(st, 4, nullptr, 0);
            progress(failId, 0, count);
            return 0;
        }, 0);
    }

    // ---- state -------------------------------------------------------------------------------------
    std::mutex cbMutex_;
    std::shared_ptr<const QDX_CallbackTable> cb_;

    std::mutex deferMutex_;
    int waiters_ = 0;
    std::deque<std::function<void()>> deferred_;
    std::atomic<int> inFlight_{0};

    std::recursive_timed_mutex lineMutex_;  // every exchange on the line
    std::recursive_mutex descMutex_;        // descriptor lists and the fields host threads touch
    std::shared_mutex pipeMutex_;

    std::atomic<bool> mutexCreated_{false};
    std::atomic<bool> lineOpen_{false};
    std::atomic<bool> netOpen_{false};
    std::atomic<bool> initialising_{false};
    std::atomic<bool> pollingContinues_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> lineCloseRequested_{false};
    std::atomic<bool> closeActive_{false};
    std::atomic<bool> releasePending_{false};
    std::atomic<Phase> phase_{Phase::Initial};
    std::atomic<uint16_t> pendingTerminal_{0};
    std::atomic<int32_t> send2pc_{1};
    std::atomic<int32_t> timeGoingOn_{0};
    std::mutex phaseMutex_;
    std::condition_variable phaseCv_;

    std::unique_ptr<ravlin::serial::SerialPort> port_;
    FrameLink link_;
    SerialTrace serialTrace_;
    int pipeRead_ = -1;
    int pipeWrite_ = -1;

    std::vector<uint16_t> netAddresses_;
    uint16_t currentStation_ = 0;
    std::vector<std::unique_ptr<StationDescriptor>> stations_;
    std::vector<std::unique_ptr<TerminalDescriptor>> terminals_;
    std::optional<PendingSync> pendingSync_;

    std::mutex threadsMutex_;
    std::condition_variable threadCv_;
    std::vector<Worker> pollThreads_;
    std::vector<Worker> commandThreads_;
    std::vector<Worker> sendThreads_;
};

// Never destroyed: library threads may still run while static objects are torn down.
Library& lib() {
    static Library* l = new Library;
    return *l;
}

}  // namespace
}  // namespace qdx

using qdx::lib;

extern "C" {

QDX_API int32_t Do_Line_Open(QDXPH* h) { return h ? lib().lineOpen(h) : 0; }
QDX_API int32_t Do_Net_Open(QDXPH* h) { return h ? lib().netOpen(h) : 1; }

QDX_API int32_t Do_Alive(QDXPH* h) {
    if (!h || !lib().lineOpen_.load()) return 0;
    return lib().startCommand(h, 1);
}

QDX_API int32_t Do_Status(QDXPH* h) {
    if (!h) return 0;
    if (!lib().lineOpen_.load()) {
        auto t = lib().callbacks();
        const QDX_CallbackTable& table = t ? *t : h->callbacks;
        if (table.statusResult) table.statusResult(0, nullptr);
        return 0;
    }
    return lib().startCommand(h, 2);
}

QDX_API int32_t Do_GetConfig(QDXPH* h) {
    if (!h || !lib().lineOpen_.load()) return 0;
    h->cmdSend = 0;
    return lib().startCommand(h, 3);
}

QDX_API int32_t Do_SendConfig(QDXPH* h) {
    if (!h || !lib().lineOpen_.load()) return 0;
    h->cmdSend = 1;
    return lib().startCommand(h, 3);
}

QDX_API int32_t Do_SetSatState(QDXPH* h, int32_t on) { return h ? lib().setSatState(h, on) : 0; }
QDX_API int32_t Do_GetSatState(QDXPH* h, int32_t* state) { return h ? lib().getSatState(h, state) : 0; }

QDX_API int32_t Do_Download(QDXPH* h, const char* fileName, int32_t setDownloadState) {
    return h ? lib().download(h, fileName, setDownloadState) : 0;
}

QDX_API int32_t Do_Send(QDXPH* h) { return h ? lib().send(h) : 0; }

QDX_API int32_t Do_ReadData(QDXPH* h, uint8_t* buffer, uint16_t size, uint32_t* bytesRead) {
    (void)h;
    return lib().readData(buffer, size, bytesRead);
}

QDX_API int32_t Do_HwTest(QDXPH* h) {
    if (!h) return 0;
    if (!lib().lineOpen_.load()) {
        auto t = lib().callbacks();
        const QDX_CallbackTable& table = t ? *t : h->callbacks;
        if (table.error) table.error(QDX_ERR_LINE_CLOSED, qdx::errorText(QDX_ERR_LINE_CLOSED));
        return 0;
    }
    return lib().startCommand(h, 128);
}

QDX_API int32_t Do_Single_Poll(QDXPH* h, uint8_t* buffer, uint16_t* length) {
    return h ? lib().singlePoll(h, buffer, length) : 0;
}

QDX_API int32_t Do_Single_Data(QDXPH* h, const uint8_t* bytes, uint16_t length) {
    return h ? lib().singleData(h, bytes, length) : 0;
}

QDX_API int32_t Do_LostFrame(QDXPH* h, int32_t send2pc) {
    (void)h;
    return lib().lostFrame(send2pc);
}

QDX_API int32_t Do_Get_Version(char* text) {
    if (!text) return 0;
    return std::sprintf(text, "\r\n %s - Ver. %d.%02d \r\n", "Radio Protocol ZA433 Dll", 1, 21);
}

QDX_API int32_t Do_Line_Close(QDXPH* h) { return lib().lineClose(h); }
QDX_API int32_t Do_Net_Close(QDXPH* h) { return h ? lib().netClose(h) : 0; }
QDX_API void Do_Release_All(QDXPH* h) { lib().releaseAll(h); }

}  // extern "C"
