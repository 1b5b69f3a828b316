/*
 * Holds the library's state and its C exports. Each export enters through a CallScope, which
 * counts active calls at a gate, so a release can wait for exports to leave and keep new ones out
 * while it frees the state. Poll, command and send workers are kept with the session number they
 * belong to. Every network open takes the next session number, and stops and closes compare
 * against it, so a late close cannot touch a newer network. When waiting for lineMutex_ or for
 * workers runs past its bound, the work is left to the last thread out through lineCloseRequested_
 * and releasePending_. Host threads drain deferred callbacks while they wait.
 */
#include "Library.h"

namespace qdx {

// Read by emit and CallScope to tell library threads apart from host threads.
thread_local bool tlsLibraryThread = false;
// Counts nested exports on this thread. Only the outermost one takes part in the gate.
thread_local int tlsCallDepth = 0;
// Non-zero only while a netClosed notice runs on this thread, and then it is that notice's
// session; Do_Net_Session reports it.
thread_local uint64_t tlsToldSession = 0;

CallScope::CallScope(Library& l) : lib_(l) {
    // A nested export, such as one made from inside a host callback, passes straight through.
    // Waiting at the gate would hang on its own thread's outer call.
    if (tlsCallDepth++ > 0) return;
    std::unique_lock<std::mutex> g(l.gateMutex_);
    // A release freeing the state lets only its own thread in (its callbacks may call back).
    l.gateCv_.wait(g, [&] { return !l.freeing_ || l.freeingThread_ == std::this_thread::get_id(); });
    ++l.activeCalls_;
}

CallScope::~CallScope() {
    if (--tlsCallDepth > 0) return;
    {
        std::lock_guard<std::mutex> g(lib_.gateMutex_);
        --lib_.activeCalls_;
    }
    lib_.gateCv_.notify_all();
    // The last export out finishes a release that had to leave it running.
    if (!tlsLibraryThread) lib_.finishPendingRelease();
}

bool Library::closeGate(milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    std::unique_lock<std::mutex> g(gateMutex_);
    // The gate closes only when no export is active and no other release is freeing. Deferred
    // callbacks are run each round, because an export on another thread may be waiting for a
    // callback queued to this waiting thread.
    while (activeCalls_ > 0 || freeing_) {
        g.unlock();
        notices.runDeferred();
        g.lock();
        // On timeout freeing_ stays false, so exports go on as before.
        if (Clock::now() >= deadline) return false;
        gateCv_.wait_for(g, milliseconds(5));
    }
    freeing_ = true;
    // Recording this thread lets its own nested exports through CallScope while the state is
    // freed.
    freeingThread_ = std::this_thread::get_id();
    return true;
}

void Library::openGate() {
    {
        std::lock_guard<std::mutex> g(gateMutex_);
        freeing_ = false;
        freeingThread_ = {};
    }
    gateCv_.notify_all();
}


// Done workers are collected under the lock and joined after it is released, so no join runs while
// threadsMutex_ is held. The calling thread is skipped because a thread cannot join itself.
void Library::reapFinished() {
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

// Waits until every worker of a session no newer than upTo is done. The calling thread is left
// out. The loop rechecks every 5 ms or on threadCv_, and drains deferred callbacks between checks.
bool Library::joinWorkers(std::initializer_list<std::vector<Worker>*> sets, milliseconds bound,
                     bool giveUpOnCallback, uint64_t upTo) {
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
                    if (!w.done->load() && w.session <= upTo && w.thread.get_id() != std::this_thread::get_id())
                        all = false;
        }
        if (all) break;
        notices.runDeferred();
        const auto now = Clock::now();
        if (now >= deadline) return false;
        // With giveUpOnCallback, one library thread staying inside a host callback longer than
        // kCallbackStuck without a break ends the wait early. Any moment with no callback in
        // flight resets stuckSince.
        if (giveUpOnCallback) {
            if (notices.inFlight()) {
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
    // Only after all of them are done are the workers removed and joined, so a false return leaves
    // every worker in place.
    std::vector<std::thread> finished;
    {
        std::lock_guard<std::mutex> g(threadsMutex_);
        for (auto* set : sets)
            for (auto it = set->begin(); it != set->end();) {
                if (it->session <= upTo && it->thread.get_id() != std::this_thread::get_id()) {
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

bool Library::threadsRunning(std::initializer_list<std::vector<Worker>*> sets) {
    std::lock_guard<std::mutex> g(threadsMutex_);
    for (auto* set : sets)
        for (auto& w : *set)
            if (!w.done->load() && w.thread.get_id() != std::this_thread::get_id()) return true;
    return false;
}

// Returns false as soon as this session is stopped or replaced, so its thread can end without
// polling. Returns true once no worker of an older session is still running.
bool Library::waitOlderWorkers(uint64_t session) {
    std::unique_lock<std::mutex> g(threadsMutex_);
    for (;;) {
        if (stoppedUpTo_.load() >= session || session_.load() != session) return false;
        bool older = false;
        for (auto* set : {&pollThreads_, &commandThreads_, &sendThreads_})
            for (auto& w : *set)
                if (w.session < session && !w.done->load()) older = true;
        if (!older) return true;
        threadCv_.wait_for(g, milliseconds(20));
    }
}

// netOpen_ is cleared only if no newer network has started since.
bool Library::endSession(uint64_t session) {
    std::lock_guard<std::mutex> s(sessionMutex_);
    if (session_.load() != session) return false;
    netOpen_ = false;
    return true;
}

// unasked marks an end the host did not request. It is not told when a stop already covers this
// session, because the close under way reports it.
void Library::reportNetClosed(uint64_t session, int32_t result, bool unasked) {
    // No lock is held while the host hears it: a host may hand it to the thread that starts the
    // next network and wait, or start one from it. A start that slips in after the check makes
    // the notice stale; the host knows it by Do_Net_Session.
    {
        std::lock_guard<std::mutex> s(sessionMutex_);
        if (session_.load() != session || (unasked && stoppedUpTo_.load() >= session)) return;
        netOpen_ = false;
    }
    notices.netClosedCb(result, session, [this, session] { return session_.load() == session; });
}

void Library::requestStop(uint64_t upTo) {
    {
        std::lock_guard<std::mutex> s(sessionMutex_);
        // A close that comes late never stops a network started after the one it closes.
        stoppedUpTo_ = std::max(stoppedUpTo_.load(), std::min(upTo, session_.load()));
        stopRequested_ = true;
        // phaseCv_ wakes workers blocked on a phase so they see the stop.
        pollingContinues_ = false;
    }
    phaseCv_.notify_all();
}

int32_t Library::lineOpen(QDXPH* h) {
    // A release left to the library's last thread ends before a new start.
    for (int i = 0; i < 200 && releasePending_.load(); ++i) std::this_thread::sleep_for(milliseconds(10));
    if (lineCloseRequested_.load()) finishPendingLineClose(milliseconds(2000));
    if (lineOpen_.load()) return 1;
    reapFinished();
    {
        // The host's table is copied, so later changes to the record do not reach library threads.
        auto t = std::make_shared<QDX_CallbackTable>(h->callbacks);
        t->unused13 = nullptr;
        notices.setTable(t);
    }
    // Set before the port is opened, so lineClose and releaseAll work even after a failed open.
    mutexCreated_ = true;
    // A line given for the port stands in for its device.
    auto port = portLines.lineFor(h->port);
    // baudIndex is range-checked before it indexes kBaudTable.
    if (h->baudIndex < 0 || h->baudIndex > 9 || !port->open(h->port, kBaudTable[h->baudIndex], {}).isOk()) {
        notices.error(QDX_ERR_OPEN_SERIAL);
        return 0;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        port->close();
        notices.error(QDX_ERR_READ_DATA);
        return 0;
    }
    ::fcntl(fds[1], F_SETPIPE_SZ, QDX_PIPE_SIZE);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    {
        // Taken exclusively against readData's shared lock, so a read never sees half-set
        // descriptors.
        std::unique_lock<std::shared_mutex> g(pipeMutex_);
        pipeRead_ = fds[0];
        pipeWrite_ = fds[1];
    }
    h->pipeRead = fds[0];
    h->pipeWrite = fds[1];
    // Library threads that hold a closed line call no host back while they do: this wait never
    // waits for a callback in progress.
    std::lock_guard<std::recursive_timed_mutex> line(lineMutex_);
    port_ = std::move(port);
    if (h->serialTrace) serialTrace_.start(ravlin::platform::dataDir().string());
    else serialTrace_.stop();
    link_.attach(port_.get(), h->timeoutMs, serialTrace_.on() ? &serialTrace_ : nullptr);
    // Threads of a network still ending keep their stop; a new network clears it when it starts.
    if (!threadsRunning({&pollThreads_, &commandThreads_})) stopRequested_ = false;
    cancelLong_ = false;
    lineOpen_ = true;
    return 1;
}

// The caller holds lineMutex_. Returns 1 only when a port existed and closed without error.
int32_t Library::closeLineLocked() {
    {
        // The exclusive lock waits out any readData poll round before the descriptors are closed.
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

void Library::finishPendingLineClose(milliseconds wait) {
    if (!lineCloseRequested_.load()) return;
    // With no wait allowed, the close stays pending for the last running thread.
    if (threadsRunning({&pollThreads_, &commandThreads_, &sendThreads_}) && wait.count() == 0) return;
    std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
    if (!lockWithin(line, wait)) return;
    if (lineCloseRequested_.load() && lineOpen_.load()) closeLineLocked();
    lineCloseRequested_ = false;
}

// Returns 0 only if no line was ever opened. Otherwise it returns 1, even when the close is left
// to a library thread.
int32_t Library::lineClose(QDXPH* h) {
    if (!mutexCreated_.load()) return 0;
    cancelLong_ = true;
    if (netOpen_.load() || threadsRunning({&pollThreads_})) requestStop();
    // While this thread waits for the line, callbacks from threads holding it are queued here and
    // run in the loop below. The holder is then never stuck waiting on this thread.
    HostCallbacks::WaiterScope waiter(notices);
    std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
    const auto start = Clock::now();
    bool stuck = false;
    Clock::time_point stuckSince = start;
    while (!lockWithin(line, milliseconds(10))) {
        notices.runDeferred();
        const auto now = Clock::now();
        if (notices.inFlight()) {
            if (!stuck) stuckSince = now;
            stuck = true;
        } else {
            stuck = false;
        }
        if ((stuck && now - stuckSince > kCallbackStuck) || now - start > kJoinBound) {
            // The holder waits for this thread: the last library thread to end closes the line.
            lineCloseRequested_ = true;
            return 1;
        }
    }
    // A second close, or a close after a release, reports the line as closed.
    if (!lineOpen_.load()) {
        notices.error(QDX_ERR_LINE_CLOSED);
        return 1;
    }
    const int32_t r = closeLineLocked();
    if (h) h->pipeRead = h->pipeWrite = -1;
    return r;
}

// Returns 0 when started or already polling, 1 when no line is open, 2 for a bad station list, and
// 3 when the thread cannot start.
int32_t Library::netOpen(QDXPH* h) {
    // A network that is closing counts as closed: the next one starts at once.
    if (netOpen_.load() && !stopRequested_.load()) return 0;
    if (!lineOpen_.load()) return 1;
    // Counts above QDX_MAX_STATIONS are cut to it; addresses above 4047 are refused.
    const int count = std::min<int>(h->count, QDX_MAX_STATIONS);
    if (count <= 0) {
        notices.error(QDX_ERR_NO_STATION);
        return 2;
    }
    for (int i = 0; i < count; ++i)
        if (h->addresses[i] > 4047) {
            notices.error(QDX_ERR_WRONG_STATION_ADDRESS_LIST);
            return 2;
        }
    // Nothing here waits for a thread of the network before: they may be waiting for this very
    // caller. The new polling thread waits for them instead.
    NetStart start{std::vector<uint16_t>(h->addresses, h->addresses + count), h->send2pc, h->timeGoingOn};
    uint64_t session;
    {
        std::lock_guard<std::mutex> s(sessionMutex_);
        // The session is taken and netOpen_ is set under one lock, so requestStop and
        // reportNetClosed see a consistent pair.
        session = session_.load() + 1;
        session_ = session;
        netOpen_ = true;
    }
    if (!startWorker(pollThreads_, [this, session, start] { polling.netThreadMain(session, start); }, session)) {
        // netOpen_ is cleared only if no newer network has replaced this one.
        endSession(session);
        notices.error(QDX_ERR_CREATE_THREAD);
        return 3;
    }
    return 0;
}

void Library::netCloseWork(uint64_t session, bool onHostThread) {
    requestStop(session);
    // Command workers are not joined: this can run on one of them.
    const bool joined = joinWorkers({&pollThreads_, &sendThreads_}, kJoinBound, false, session);
    int32_t result = 0;
    bool current;
    {
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
        // A network started meanwhile brings the stations into a known state itself.
        current = session_.load() == session;
        // The result is 1 when the stations left polling or the network was already closed. It is
        // 0 when the network was replaced, the join timed out or it is still initialising.
        if (!current) result = 0;
        else if (!joined || initialising_.load()) result = 0;
        else if (!netOpen_.load()) result = 1;
        else result = polling.endPolling(session) ? 1 : 0;
    }
    if (current) reportNetClosed(session, result);
    // onHostThread is set only by releaseAll, which closes the line itself.
    if (!onHostThread) finishPendingLineClose(milliseconds(0));
}

int32_t Library::netClose(QDXPH* h) {
    // With no network open, the host is told at once on its own thread, through the stored table
    // if there is one and otherwise the record's.
    if (!netOpen_.load()) {
        // Told on the caller's thread, through the record's table before any line was opened.
        auto t = notices.callbacks();
        const QDX_CallbackTable& table = t ? *t : h->callbacks;
        if (table.netClosed) table.netClosed(1);
        return 1;
    }
    requestStop();
    // closeActive_ keeps closeLineLocked from clearing netOpen_ while this worker settles the
    // result.
    closeActive_ = true;
    const uint64_t session = session_.load();
    if (!startWorker(commandThreads_, [this, session] {
            netCloseWork(session, false);
            closeActive_ = false;
            // A line close left pending during the network's close is finished here, waiting up to
            // 2 s.
            finishPendingLineClose(milliseconds(2000));
        }, session)) {
        closeActive_ = false;
        notices.error(QDX_ERR_CREATE_COMMAND_THREAD);
        return 0;
    }
    return 1;
}

void Library::releaseAll(QDXPH* h) {
    cancelLong_ = true;
    // Called from inside an export or on a library thread, the caller's own stack still uses
    // the state: the last one out frees it.
    if (tlsCallDepth > 0 || tlsLibraryThread) {
        requestStop();
        abandonRelease(h);
        return;
    }
    {
        // The scope ends before the line is closed, and its destructor runs any callbacks still
        // queued.
        HostCallbacks::WaiterScope waiter(notices);
        requestStop();
        // Exports on other threads end first (a download sees the cancel within one exchange);
        // none starts again until the state is freed.
        if (!closeGate(kJoinBound)) {
            // The gate could not close; the table is dropped and the release finishes later.
            abandonRelease(h);
            return;
        }
        if (!joinWorkers({&pollThreads_, &sendThreads_, &commandThreads_}, kJoinBound, true)) {
            // Reopened so exports continue until the pending release can run.
            openGate();
            abandonRelease(h);
            return;
        }
        if (netOpen_.load()) netCloseWork(session_.load(), true);
    }
    if (lineOpen_.load()) {
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
        if (lockWithin(line, milliseconds(500))) {
            closeLineLocked();
            if (h) h->pipeRead = h->pipeWrite = -1;
        }
    }
    mutexCreated_ = false;
    book.freeDescriptors();
    // This release did the work of one given up before: none is left for a later open to run.
    releasePending_ = false;
    openGate();
}

void Library::abandonRelease(QDXPH* h) {
    // Dropping the table stops further host callbacks before the host forgets it.
    notices.dropTable();
    if (h) h->pipeRead = h->pipeWrite = -1;
    releasePending_ = true;
    finishPendingRelease();  // the held-up thread may have ended meanwhile
}

// Only a thread with no running workers and no active or nested export does the work. The exchange
// lets just one of several such threads do it.
void Library::finishPendingRelease() {
    if (!releasePending_.load()) return;
    if (threadsRunning({&pollThreads_, &commandThreads_, &sendThreads_})) return;
    {
        std::lock_guard<std::mutex> g(gateMutex_);
        if (activeCalls_ > 0 || freeing_ || tlsCallDepth > 0) return;
        if (!releasePending_.exchange(false)) return;
        // The gate is closed during the free, so a new export waits for it to end.
        freeing_ = true;
        freeingThread_ = std::this_thread::get_id();
    }
    std::unique_lock<std::recursive_timed_mutex> line(lineMutex_);
    if (netOpen_.load()) polling.endPolling(session_.load());
    netOpen_ = false;
    if (lineOpen_.load()) closeLineLocked();
    line.unlock();
    book.freeDescriptors();
    mutexCreated_ = false;
    openGate();
}

int32_t Library::setSatState(QDXPH* h, int32_t on) {
    StationDescriptor* st;
    {
        // Unknown targets are added. Turning a station on also clears its failure count.
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        st = book.findOrAddStation(h->cmdTarget);
        st->state = on ? QDX_STATION_ON : QDX_STATION_OFF;
        if (on) st->failures = 0;
    }
    // During a lost-frame wait, the station's last command is sent again, if the line lock comes
    // within 2 s.
    if (on && phase_.load() == Phase::LostWait && lineOpen_.load()) {
        std::unique_lock<std::recursive_timed_mutex> line(lineMutex_, std::defer_lock);
        if (lockWithin(line, milliseconds(2000))) {
            {
                std::lock_guard<std::recursive_mutex> g(descMutex_);
                // Looked up again because the book may have changed while descMutex_ was released.
                st = book.findStation(h->cmdTarget);
            }
            // A station that never accepted a command has nothing to be asked again.
            if (!st || st->last.code == kNoRequest) return 1;
            const int r = link_.sendCommandWithRetry(st->address, st->last.args.data(),
                                                     static_cast<int>(st->last.args.size()),
                                                     static_cast<uint8_t>(st->last.code));
            if (book.reportTransportResult(r)) book.recoverStationMode(st);
        }
    }
    return 1;
}

int32_t Library::getSatState(QDXPH* h, int32_t* state) {
    std::lock_guard<std::recursive_mutex> g(descMutex_);
    // Asking about an unknown station adds it.
    StationDescriptor* st = book.findOrAddStation(h->cmdTarget);
    if (state) *state = st->state.load();
    return 1;
}

// Polls the pipe in 20 ms steps until data comes or kReadDataBound passes. The shared lock is
// released between steps so a line close can take it.
int32_t Library::readData(uint8_t* buffer, uint16_t size, uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    const auto deadline = Clock::now() + kReadDataBound;
    for (;;) {
        {
            std::shared_lock<std::shared_mutex> g(pipeMutex_);
            if (pipeRead_ < 0 || !buffer) break;
            pollfd p{pipeRead_, POLLIN, 0};
            const int rc = ::poll(&p, 1, 20);
            if (rc > 0 && (p.revents & POLLIN)) {
                // A read of 0 means the write end is closed, and it ends the wait with an error
                // just like a failed read.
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
    notices.error(QDX_ERR_READ_DATA);
    return 0;
}

int32_t Library::lostFrame(int32_t send2pc) {
    std::vector<QueuedFrame> out;
    {
        std::lock_guard<std::recursive_mutex> g(descMutex_);
        // Only a lost-frame wait takes a decision; otherwise it returns 0.
        if (phase_.load() != Phase::LostWait) return 0;
        TerminalDescriptor* td = book.findOrAddTerminal(pendingTerminal_.load());
        out = frames.applyDecision(td, send2pc != 0);
    }
    phaseCv_.notify_all();
    // Frames are delivered after descMutex_ is released.
    frames.deliver(out, false);
    return 1;
}

namespace {

// Set once by lib(), so the unload hook can reach the library without creating one.
std::atomic<Library*> gLibrary{nullptr};

// A thread that ends after the host's last call (one finishing a release or a line close that
// the host's thread gave up waiting for) has no later start or release to join it: the library's
// unloading does.
struct JoinAtUnload {
    ~JoinAtUnload() {
        if (Library* l = gLibrary.load()) l->reapFinished();
    }
} joinAtUnload;

}  // namespace

Library& lib() {
    // Created on first use and never deleted.
    static Library* l = gLibrary = new Library;
    return *l;
}

}  // namespace qdx

using qdx::lib;

extern "C" {

QDX_API int32_t Do_Line_Open(QDXPH* h) {
    qdx::CallScope g(lib());
    return h ? lib().lineOpen(h) : 0;
}
QDX_API int32_t Do_Net_Open(QDXPH* h) {
    qdx::CallScope g(lib());
    return h ? lib().netOpen(h) : 1;
}

QDX_API int32_t Do_Alive(QDXPH* h) {
    qdx::CallScope g(lib());
    if (!h || !lib().lineOpen_.load()) return 0;
    return lib().commands.startCommand(h, 1);
}

QDX_API int32_t Do_Status(QDXPH* h) {
    qdx::CallScope g(lib());
    if (!h) return 0;
    // With no line open, the host hears a result at once, on its own thread.
    if (!lib().lineOpen_.load()) {
        auto t = lib().notices.callbacks();
        const QDX_CallbackTable& table = t ? *t : h->callbacks;
        if (table.statusResult) table.statusResult(0, nullptr);
        return 0;
    }
    return lib().commands.startCommand(h, 2);
}

QDX_API int32_t Do_GetConfig(QDXPH* h) {
    qdx::CallScope g(lib());
    if (!h || !lib().lineOpen_.load()) return 0;
    // Do_GetConfig and Do_SendConfig start the same command and differ only in h->cmdSend.
    h->cmdSend = 0;
    return lib().commands.startCommand(h, 3);
}

QDX_API int32_t Do_SendConfig(QDXPH* h) {
    qdx::CallScope g(lib());
    if (!h || !lib().lineOpen_.load()) return 0;
    h->cmdSend = 1;
    return lib().commands.startCommand(h, 3);
}

QDX_API int32_t Do_SetSatState(QDXPH* h, int32_t on) {
    qdx::CallScope g(lib());
    return h ? lib().setSatState(h, on) : 0;
}
QDX_API int32_t Do_GetSatState(QDXPH* h, int32_t* state) {
    qdx::CallScope g(lib());
    return h ? lib().getSatState(h, state) : 0;
}

QDX_API int32_t Do_Download(QDXPH* h, const char* fileName, int32_t setDownloadState) {
    qdx::CallScope g(lib());
    return h ? lib().maintenance.download(h, fileName, setDownloadState) : 0;
}

QDX_API int32_t Do_Send(QDXPH* h) {
    qdx::CallScope g(lib());
    return h ? lib().sender.send(h) : 0;
}

QDX_API int32_t Do_ReadData(QDXPH* h, uint8_t* buffer, uint16_t size, uint32_t* bytesRead) {
    qdx::CallScope g(lib());
    (void)h;
    // h is not needed: the pipe belongs to the library.
    return lib().readData(buffer, size, bytesRead);
}

QDX_API int32_t Do_HwTest(QDXPH* h) {
    qdx::CallScope g(lib());
    if (!h) return 0;
    if (!lib().lineOpen_.load()) {
        auto t = lib().notices.callbacks();
        const QDX_CallbackTable& table = t ? *t : h->callbacks;
        if (table.error) table.error(QDX_ERR_LINE_CLOSED, qdx::errorText(QDX_ERR_LINE_CLOSED));
        return 0;
    }
    return lib().commands.startCommand(h, 128);
}

QDX_API int32_t Do_Single_Poll(QDXPH* h, uint8_t* buffer, uint16_t* length) {
    qdx::CallScope g(lib());
    return h ? lib().maintenance.singlePoll(h, buffer, length) : 0;
}

QDX_API int32_t Do_Single_Data(QDXPH* h, const uint8_t* bytes, uint16_t length) {
    qdx::CallScope g(lib());
    return h ? lib().maintenance.singleData(h, bytes, length) : 0;
}

QDX_API int32_t Do_LostFrame(QDXPH* h, int32_t send2pc) {
    qdx::CallScope g(lib());
    (void)h;
    return lib().lostFrame(send2pc);
}

QDX_API int32_t Do_Get_Version(char* text) {
    if (!text) return 0;
    return std::sprintf(text, "\r\n %s - Ver. %d.%02d \r\n", "Radio Protocol ZA433 Dll", 1, 21);
}

QDX_API int32_t Do_Line_Close(QDXPH* h) {
    qdx::CallScope g(lib());
    return lib().lineClose(h);
}
QDX_API int32_t Do_Net_Close(QDXPH* h) {
    qdx::CallScope g(lib());
    return h ? lib().netClose(h) : 0;
}
// No CallScope here: releaseAll checks tlsCallDepth itself to learn whether it runs inside an
// export.
QDX_API void Do_Release_All(QDXPH* h) { lib().releaseAll(h); }

QDX_API uint32_t Do_Net_Session(QDXPH* h) {
    (void)h;
    // Inside a netClosed callback this is the closed network's session; otherwise it is the
    // current one. It is cut to 32 bits.
    const uint64_t n = qdx::tlsToldSession != 0 ? qdx::tlsToldSession : lib().session_.load();
    return static_cast<uint32_t>(n);
}

}  // extern "C"
