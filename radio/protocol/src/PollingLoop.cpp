/*
 * Drives one network's polling thread. netThreadMain waits for older networks' threads, claims the
 * session under sessionMutex_, rebuilds the station descriptors from the start's address list,
 * then runs initPolling and pollLoop. initPolling holds the line for the whole initial phase:
 * radio off, command 7, terminal counters, mode 5 and draining, station configurations, then radio
 * on; any failure ends the session. pollLoop visits the listed stations in turn and takes the line
 * for one station at a time, so command and send threads can get it in between. During
 * Phase::LostWait it stops polling until a decision or the timeGoingOn_ limit; endPolling takes
 * the stations out of polling and frees the descriptors.
 */
#include "Library.h"

namespace qdx {

bool PollingLoop::initPolling(uint64_t session) {
    // The line is held for the whole phase, so no command or send thread gets between its steps;
    // the mutex is recursive, so locking it again on this thread does not block.
    std::unique_lock<std::recursive_timed_mutex> line(lib.lineMutex_);
    lib.initialising_ = true;
    // Every failure path ends the session and clears initialising_, so a failed start never stays
    // flagged as initialising.
    auto fail = [&] {
        lib.endSession(session);
        lib.initialising_ = false;
        return false;
    };
    // Nothing is told while the line is held and closed: the start fails, reported after it.
    if (!lib.lineOpen_.load()) return fail();
    lib.notices.trace("  ");
    lib.notices.trace("*** NEW SESSION ***");
    lib.notices.trace("->Init polling procedure");
    if (lib.netAddresses_.empty()) {
        lib.notices.error(QDX_ERR_NO_STATION);
        return fail();
    }
    // Any address above 4047 fails the start before anything is sent.
    for (uint16_t a : lib.netAddresses_)
        if (a > 4047) {
            lib.notices.error(QDX_ERR_WRONG_STATION_ADDRESS_LIST);
            return fail();
        }
    const uint8_t off = 5, on = 10;
    // Each broadcast step must succeed, must find every station's last request equal to the
    // command, and must see no abort; otherwise the start fails.
    if (!lib.book.broadcastCommand(128, &off, 1, false) || !lib.book.allLastRequests(128) || lib.frames.abortRequested()) return fail();
    lib.notices.trace("Radio switched off");
    if (!lib.book.broadcastCommand(7, nullptr, 0, false) || !lib.book.allLastRequests(7) || lib.frames.abortRequested()) return fail();
    // Terminal counters are read station by station in list order, and an abort between two
    // stations fails the start.
    for (uint16_t a : lib.netAddresses_) {
        lib.currentStation_ = a;
        lib.frames.readTerminalCounters(lib.book.station(a));
        if (lib.frames.abortRequested()) return fail();
    }
    lib.notices.trace("All GETNUM executed");
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        // Each terminal's expected counter is saved before the drain below, so it can be compared
        // after it.
        for (auto& t : lib.terminals_) t->savedCounter = t->order.expected;
    }
    if (!lib.book.broadcastCommand(5, nullptr, 0, false) || !lib.book.allLastRequests(5) || lib.frames.abortRequested()) return fail();
    if (!lib.book.drainAllStations() || lib.frames.abortRequested()) return fail();
    lib.book.acknowledgePendingStations();
    lib.notices.trace("All frames read from satellites");
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = lib.book.station(a);
        // Only stations that still need init and are on have their configuration read; only
        // ConfigRead::Failed ends the start.
        if (!st->needsInit || st->state.load() != QDX_STATION_ON) continue;
        lib.currentStation_ = a;
        if (lib.frames.readStationConfig(st) == ConfigRead::Failed) return fail();
    }
    if (lib.frames.abortRequested()) return fail();
    lib.book.broadcastCommand(5, nullptr, 0, true, true);
    bool bad = false;
    for (uint16_t a : lib.netAddresses_) {
        StationDescriptor* st = lib.book.station(a);
        // A station still needing init, or at the factory address, is turned off and told to the
        // host; once every station is checked, any such station fails the whole start.
        if (st->needsInit || a == kFactoryAddress) {
            st->state = QDX_STATION_OFF;
            lib.notices.stationStateCb(st->id(), QDX_STATION_OFF);
            bad = true;
        }
    }
    if (bad) return fail();
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        for (auto& t : lib.terminals_) {
            // If the oldest queued frame's counter is one behind the saved counter modulo 4096, it
            // becomes the expected counter again: a front of 0x0FFF matches a saved 0x000.
            if (!t->order.queue.empty() && ((t->order.queue.front().counter + 1) & 0x0FFF) == t->savedCounter)
                t->order.expected = t->order.queue.front().counter;
            t->answerReady = false;
        }
    }
    if (!lib.book.broadcastCommand(128, &on, 1, false) || !lib.book.allLastRequests(128) || lib.frames.abortRequested()) return fail();
    lib.notices.trace("Radio switched on and l3,l2,l1 reset");
    lib.initialising_ = false;
    // Polling continues only if no stop came during the initial phase; otherwise pollLoop ends at
    // once.
    lib.pollingContinues_ = !lib.stopRequested_.load();
    lib.phase_ = Phase::Polling;
    lib.notices.trace("Init polling procedure end");
    return true;
}

bool PollingLoop::continuePolling() {
    // Both library flags are checked before the host's continuePolling callback is asked.
    if (!lib.pollingContinues_.load() || lib.stopRequested_.load()) return false;
    return lib.notices.continuePolling();
}

void PollingLoop::lostFrameWait() {
    const auto start = Clock::now();
    // Checks again every 20 ms while the phase stays LostWait; a stop or the end of polling
    // returns.
    while (lib.phase_.load() == Phase::LostWait) {
        if (!lib.pollingContinues_.load() || lib.stopRequested_.load()) return;
        std::vector<QueuedFrame> out;
        {
            std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
            if (lib.phase_.load() != Phase::LostWait) break;
            const int32_t limit = lib.timeGoingOn_.load();
            // With timeGoingOn_ set, the decision is applied with send2pc_ once that many minutes
            // have passed, for example after 2 minutes for a limit of 2; 0 waits with no limit.
            if (limit != 0 && Clock::now() - start > std::chrono::minutes(limit)) {
                TerminalDescriptor* td = lib.book.findOrAddTerminal(lib.pendingTerminal_.load());
                out = lib.frames.applyDecision(td, lib.send2pc_.load() != 0);
            }
        }
        // Delivered after descMutex_ is let go, so the host callbacks do not run under it.
        if (!out.empty()) lib.frames.deliver(out, false);
        if (lib.phase_.load() != Phase::LostWait) break;
        std::unique_lock<std::mutex> g(lib.phaseMutex_);
        lib.phaseCv_.wait_for(g, milliseconds(20));
    }
}

void PollingLoop::finishPendingSync() {
    std::optional<PendingSync> p;
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        // While the phase is still LostWait the sync is kept for later; otherwise it is taken out
        // under descMutex_, so it is finished only once.
        if (lib.phase_.load() == Phase::LostWait) return;
        p.swap(lib.pendingSync_);
    }
    if (!p) return;
    // continueSync runs with the line held, after descMutex_ has been let go.
    std::lock_guard<std::recursive_timed_mutex> line(lib.lineMutex_);
    lib.frames.continueSync(p->terminal, p->station, std::move(p->frame));
}

void PollingLoop::pollLoop() {
    lib.notices.trace("->Start polling");
    uint8_t buf[FrameLink::kMaxAnswerData];
    while (lib.pollingContinues_.load()) {
        for (size_t i = 0; i < lib.netAddresses_.size(); ++i) {
            if (!continuePolling()) return;
            const uint16_t a = lib.netAddresses_[i];
            StationDescriptor* st = lib.book.station(a);
            if (!st) {
                lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
                return;
            }
            const Phase ph = lib.phase_.load();
            // In LostWait no station is polled: the thread waits for the decision, finishes any
            // pending sync and moves on to the next station.
            if (ph == Phase::LostWait) {
                lostFrameWait();
                finishPendingSync();
                continue;
            }
            // In the initial phase an error is told for each station turn, and no station is
            // polled.
            if (ph == Phase::Initial) {
                lib.notices.error(QDX_ERR_NOT_POLLING);
                continue;
            }
            // A decision that came between two stations still owes the terminal its answer.
            finishPendingSync();
            if (lib.phase_.load() == Phase::LostWait) continue;
            // The line is taken for one station at a time, and the flags are checked again under
            // it because a stop may have come while this thread waited.
            std::unique_lock<std::recursive_timed_mutex> line(lib.lineMutex_);
            if (!lib.pollingContinues_.load() || lib.stopRequested_.load()) return;
            lib.currentStation_ = a;
            std::this_thread::sleep_for(milliseconds(5));
            // A station that is off keeps its turn in the list but gets no exchange.
            if (st->state.load() != QDX_STATION_OFF) pollStation(st, buf);
            line.unlock();
            std::this_thread::yield();
            // A waiting command or send thread gets the line between two stations.
            for (int i = 0; i < 100 && lib.lineWanted_.load() > 0; ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}

void PollingLoop::pollStation(StationDescriptor* st, uint8_t* buf) {
    const uint16_t a = st->address;
    // If the last accepted command is not 5 or 6, the mode command is sent first; if that fails,
    // the poll is skipped this round.
    if (!st->lastIsMode()) {
        const int r = lib.book.sendModeCommand(st);
        lib.book.handleOutcome(r, st, true);
        if (r != kOk) return;
        st->last = st->mode;
    }
    st->delivered = false;
    int len = 0;
    const int r = lib.book.pollWithRetry(a, buf, len);
    lib.book.reportTransportResult(r);
    if (r == kOk) {
        st->delivered = true;
        st->failures = 0;
        int32_t expect = QDX_STATION_SLEEPING;
        // A sleeping station that answers is on again; any other state is left as it is.
        st->state.compare_exchange_strong(expect, QDX_STATION_ON);
        // Answers of five bytes or more are terminal frames, one to four bytes is an error, and an
        // empty answer means nothing is waiting.
        if (len >= 5) lib.frames.handleTerminalFrame(buf, len, a, false);
        else if (len > 0) lib.notices.error(QDX_ERR_SHORT_POLL_ANSWER);
        lib.book.updateStationHealth(true, r, a);
    } else if (r < 49) {
        lib.book.updateStationHealth(true, r, a);
    } else if (r == 50 || r == 52 || r == 53) {
        const int m = lib.book.sendModeCommand(st);
        lib.book.reportTransportResult(m);
        if (m != kOk) {
            st->state = QDX_STATION_OFF;
            lib.notices.error(QDX_ERR_RECOVERY_FAILED);
        } else {
            st->last = st->mode;
        }
        lib.notices.stationStateCb(st->id(), st->state.load());
    } else {
        st->state = QDX_STATION_OFF;
        lib.notices.error(QDX_ERR_STATION_BROKEN);
        lib.notices.stationStateCb(st->id(), QDX_STATION_OFF);
    }
}

void PollingLoop::netThreadMain(uint64_t session, const NetStart& start) {
    tlsLibraryThread = true;
    // Waits for the threads of older networks, so their descriptors are not replaced while those
    // threads still run.
    bool begun = lib.waitOlderWorkers(session);
    if (begun) {
        std::lock_guard<std::mutex> s(lib.sessionMutex_);
        // Under sessionMutex_, the start goes on only if no stop has reached this session and no
        // newer network has started.
        begun = lib.stoppedUpTo_.load() < session && lib.session_.load() == session;
        if (begun) {
            // The per-network settings are copied in only after that check, so a start that lost
            // never touches them.
            lib.stopRequested_ = false;
            lib.phase_ = Phase::Initial;
            lib.send2pc_ = start.send2pc;
            lib.timeGoingOn_ = start.timeGoingOn;
        }
    }
    if (!begun) {
        // Stopped before it began: there is nothing to end.
        lib.endSession(session);
        return;
    }
    {
        // A command thread may still be at work on the old descriptors.
        std::lock_guard<std::recursive_timed_mutex> line(lib.lineMutex_);
        lib.netAddresses_ = start.addresses;
        // The old descriptors are freed, and station(a) is called for each listed address to make
        // its descriptor.
        lib.book.freeDescriptors();
        for (uint16_t a : lib.netAddresses_) lib.book.station(a);
    }
    if (!initPolling(session)) {
        // A close request ends the start quietly; the close reports.
        if (lib.stoppedUpTo_.load() < session) lib.notices.error(QDX_ERR_INITIAL_PHASE);
        // With unasked set, the host hears of the close only if no stop was asked for this
        // network.
        lib.reportNetClosed(session, 1, true);
        return;
    }
    pollLoop();
}

bool PollingLoop::endPolling(uint64_t session) {
    // The session is ended first, then the stations are taken out of polling; the descriptors are
    // freed only when every step succeeds.
    lib.endSession(session);
    lib.notices.trace("->End polling procedure init");
    lib.book.acknowledgePendingStations();
    const uint8_t off = 5;
    if (!lib.book.broadcastCommand(128, &off, 1, true) || !lib.book.allLastRequests(128)) return false;
    lib.notices.trace("Switching off radio executed");
    if (!lib.book.broadcastCommand(5, nullptr, 0, false) || !lib.book.allLastRequests(5)) return false;
    const bool drained = lib.book.drainAllStations();
    // Pending stations are acknowledged even when the drain fails, before the failure is returned.
    lib.book.acknowledgePendingStations();
    if (!drained) return false;
    lib.notices.trace("Reading all frames from satellites executed");
    lib.notices.trace("End polling procedure executed");
    lib.book.freeDescriptors();
    return true;
}

}  // namespace qdx
