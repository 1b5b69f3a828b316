/*
 * Keeps the library's station and terminal descriptors and runs the retrying exchanges with each
 * station over the library's frame link. Each exchange result goes through handleOutcome. It
 * reports the result, resends the station's mode command when the result calls for it, and then
 * updates the station's health. Fifty-one timeouts in a row put an on station to sleep, and a
 * later non-timeout result can revive it by rerunning its switch-off, switch-on, configuration
 * read and mode sequence. The drains poll stations until the empty answers reach a limit set by
 * the terminal count.
 */
#include "Library.h"

namespace qdx {

// Returns null for an unknown address instead of adding one.
StationDescriptor* StationBook::findStation(uint16_t a) {
    for (auto& s : lib.stations_)
        if (s->address == a) return s.get();
    return nullptr;
}

StationDescriptor* StationBook::findOrAddStation(uint16_t a) {
    if (auto* s = findStation(a)) return s;
    lib.stations_.push_back(std::make_unique<StationDescriptor>(a));
    return lib.stations_.back().get();
}

TerminalDescriptor* StationBook::findOrAddTerminal(uint16_t n) {
    for (auto& t : lib.terminals_)
        if (t->number == n) return t.get();
    lib.terminals_.push_back(std::make_unique<TerminalDescriptor>(n));
    return lib.terminals_.back().get();
}

// The mutex is recursive, so code that already holds descMutex_ can call this too.
StationDescriptor* StationBook::station(uint16_t a) {
    std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
    return findOrAddStation(a);
}

void StationBook::freeDescriptors() {
    std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
    lib.stations_.clear();
    lib.terminals_.clear();
    lib.pendingSync_.reset();
}

// Codes 5 and 6 are also kept as the station's mode, which recoverStationMode later resends and
// restores as the last request.
void StationBook::rememberRequest(StationDescriptor* st, uint16_t code, const uint8_t* args, int n) {
    st->last.code = code;
    st->last.args.assign(args, args + n);
    if (code == 5 || code == 6) st->mode = st->last;
}

int StationBook::sendModeCommand(StationDescriptor* st) {
    return lib.link_.sendCommandWithRetry(st->address, st->mode.args.data(), static_cast<int>(st->mode.args.size()),
                                      static_cast<uint8_t>(st->mode.code));
}

// kOk returns false silently, and 1 to 10 are traced and return false. A result of 49 or above is
// a server refusal: its text is read and reported as 3000 + r (for example, r 52 with text gives
// 3052). It becomes 3001 when no text came, or 3000 when the parameters were refused while the
// link is not attached. Every other value reports the station broken. Only these last two classes
// return true.
bool StationBook::reportTransportResult(int r) {
    if (r == kOk) return false;
    if (r >= 1 && r <= 10) {
        if (const char* t = transportText(r)) lib.notices.trace(t);
        return false;
    }
    if (r >= 49) {
        char text[82];
        const int code = lib.link_.readNakAnswer(text, sizeof text);
        std::string msg;
        int32_t ecode;
        if (code == kBadParameters && !lib.link_.attached()) {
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
        lib.notices.error(ecode, msg);
        lib.notices.trace(msg);
        return true;
    }
    lib.notices.error(QDX_ERR_STATION_BROKEN);
    return true;
}

// Does nothing once polling has stopped. The mode becomes the last request whether or not the
// resend worked; a failed resend switches the station off and tells the host.
void StationBook::recoverStationMode(StationDescriptor* st) {
    if (!lib.pollingContinues_.load()) return;
    const int r = sendModeCommand(st);
    reportTransportResult(r);
    if (r != kOk) {
        st->state = QDX_STATION_OFF;
        lib.notices.error(QDX_ERR_RECOVERY_FAILED);
        lib.notices.stationStateCb(st->id(), QDX_STATION_OFF);
    }
    st->last = st->mode;
}

// Only a timeout counts as a failure. Any other result resets the count of an on station, even a
// server refusal.
void StationBook::updateStationHealth(bool revival, int r, uint16_t address) {
    StationDescriptor* st = station(address);
    if (!st) {
        lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
        return;
    }
    const int32_t state = st->state.load();
    if (r == kTimeout) {
        if (state == QDX_STATION_ON) {
            // Compared and set: a host that switched the station off meanwhile keeps it off.
            int32_t on = QDX_STATION_ON;
            // fetch_add returns the old count, so the 51st timeout in a row is the first one to
            // put the station to sleep.
            if (st->failures.fetch_add(1) + 1 > 50) st->state.compare_exchange_strong(on, QDX_STATION_SLEEPING);
        } else if (state == QDX_STATION_SLEEPING) {
            // A sleeping station reports its state to the host on every timeout.
            lib.notices.stationStateCb(st->id(), QDX_STATION_SLEEPING);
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

// Mode recovery runs before the health update, so a revival finds the last request already set to
// the mode.
void StationBook::handleOutcome(int r, StationDescriptor* st, bool revival, bool health) {
    if (reportTransportResult(r)) recoverStationMode(st);
    if (health) updateStationHealth(revival, r, st->address);
}

// Refused in the initial phase and for stations not marked needsInit. A station with no request
// yet is first sent code 128 with argument 5 and then code 7, stopping if the first fails. A
// station whose last request was neither 5 nor 128 is left alone. After that, the terminals'
// answer flags are cleared, code 128 with argument 10 is sent and the configuration is read.
// Success depends only on the final code 5, which clears needsInit.
bool StationBook::reviveStation(StationDescriptor* st) {
    if (!st->needsInit || lib.phase_.load() == Phase::Initial) return false;
    if (st->last.code == kNoRequest) {
        const uint8_t off = 5;
        int r = lib.link_.sendCommandWithRetry(st->address, &off, 1, 128);
        if (r == kOk) {
            lib.notices.trace("One satellite radio switched off");
            rememberRequest(st, 128, &off, 1);
        }
        if (reportTransportResult(r)) recoverStationMode(st);
        if (r != kOk) return false;
        r = lib.link_.sendCommandWithRetry(st->address, nullptr, 0, 7);
        if (r == kOk) rememberRequest(st, 7, nullptr, 0);
        if (reportTransportResult(r)) recoverStationMode(st);
    } else if (st->last.code != 5 && st->last.code != 128) {
        return false;
    }
    clearAnswerReady();
    const uint8_t on = 10;
    int r = lib.link_.sendCommandWithRetry(st->address, &on, 1, 128);
    if (r == kOk) {
        lib.notices.trace("One satellite radio switched on");
        rememberRequest(st, 128, &on, 1);
    }
    if (reportTransportResult(r)) recoverStationMode(st);
    lib.frames.readStationConfig(st);
    r = lib.link_.sendCommandWithRetry(st->address, nullptr, 0, 5);
    if (r == kOk) {
        rememberRequest(st, 5, nullptr, 0);
        st->needsInit = false;
        return true;
    }
    if (reportTransportResult(r)) recoverStationMode(st);
    return false;
}

void StationBook::clearAnswerReady() {
    std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
    for (auto& t : lib.terminals_) t->answerReady = false;
}

// Makes up to three tries and returns the last result; len is whatever the last poll left.
int StationBook::pollWithRetry(uint16_t address, uint8_t* buf, int& len) {
    int r = kTimeout;
    for (int i = 0; i < 3; ++i) {
        r = lib.link_.poll(address, buf, len);
        if (r == kOk) break;
    }
    return r;
}

// Makes up to six tries and returns the last result.
int StationBook::sendDataWithRetry(uint16_t address, const uint8_t* data, int len) {
    int r = kTimeout;
    for (int i = 0; i < 6; ++i) {
        r = lib.link_.sendData(address, data, len);
        if (r == kOk) break;
    }
    return r;
}

// Makes up to three tries and returns the last result.
int StationBook::acknowledgeWithRetry(uint16_t address) {
    int r = kTimeout;
    for (int i = 0; i < 3; ++i) {
        r = lib.link_.acknowledge(address);
        if (r == kOk) break;
    }
    return r;
}

int StationBook::acknowledgeStation(StationDescriptor* st) {
    const int r = acknowledgeWithRetry(st->address);
    handleOutcome(r, st, true);
    return r;
}

// A missing descriptor ends the whole loop, so later stations go unacknowledged. Only stations
// that are not off, whose last request was their mode and whose last poll delivered data are
// acknowledged.
void StationBook::acknowledgePendingStations() {
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = station(a);
        if (!st) return;
        if (st->state.load() != QDX_STATION_OFF && st->lastIsMode() && st->delivered) acknowledgeStation(st);
    }
}

// Sets the link's retry count to 3, which stays in force for later commands. Each station that is
// not off gets the command, with currentStation_ set first. Failures are reported per station and
// the loop goes on; false comes only from a missing descriptor, which abandons the remaining
// stations.
bool StationBook::broadcastCommand(uint8_t code, const uint8_t* args, int n, bool revival, bool clearNeedsInit) {
    lib.link_.setRetryCount(3);
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = station(a);
        if (!st) {
            lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
            return false;
        }
        lib.currentStation_ = a;
        if (st->state.load() == QDX_STATION_OFF) continue;
        const int r = lib.link_.sendCommandWithRetry(a, args, n, code);
        if (r == kOk) {
            rememberRequest(st, code, args, n);
            if (clearNeedsInit) st->needsInit = false;
        }
        handleOutcome(r, st, revival);
    }
    return true;
}

// True for an empty address list.
bool StationBook::allLastRequests(uint16_t code) {
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = station(a);
        if (!st || st->last.code != code) return false;
    }
    return true;
}

// The terminal count is copied under the lock and the lock is released, so polling never holds
// descMutex_. The drain ends with true after limit empty answers in total, not in a row: twice the
// terminal count (6 for 3 terminals), or 1 with none. Answers of 1 to 4 bytes are neither handled
// nor counted.
bool StationBook::drainStation(StationDescriptor* st) {
    size_t terminals;
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        terminals = lib.terminals_.size();
    }
    const size_t limit = terminals == 0 ? 1 : 2 * terminals;
    size_t empty = 0;
    int failedInRow = 0;
    uint8_t buf[FrameLink::kMaxAnswerData];
    for (;;) {
        // Only a start is cut short by a close; the close itself drains to the end.
        if (lib.initialising_.load() && lib.frames.abortRequested()) return false;
        // Cleared before each poll, so a failed poll leaves the station marked as not delivered.
        st->delivered = false;
        int len = 0;
        const int r = pollWithRetry(st->address, buf, len);
        handleOutcome(r, st, true);
        if (r != kOk) {
            // Each failed poll has already made three tries, so this gives up after as many as
            // nine link polls.
            if (++failedInRow >= 3) return false;
            continue;
        }
        failedInRow = 0;
        st->delivered = true;
        if (len >= 5) {
            lib.frames.handleTerminalFrame(buf, len, st->address, true);
        } else if (len == 0) {
            if (++empty >= limit) return true;
        }
    }
}

// A failed drain makes the result false, but the other stations are still drained; a missing
// descriptor returns at once.
bool StationBook::drainAllStations() {
    bool ok = true;
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = station(a);
        if (!st) return false;
        lib.currentStation_ = a;
        if (st->state.load() == QDX_STATION_OFF) continue;
        if (!drainStation(st)) ok = false;
    }
    return ok;
}

}  // namespace qdx
