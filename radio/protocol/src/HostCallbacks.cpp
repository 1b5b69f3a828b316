/*
 * Every host callback goes through emit. On a library thread, while any host thread holds a
 * WaiterScope, the call is queued in deferred_ and later run by runDeferred on a waiting host
 * thread; otherwise it runs at once, counted in inFlight_. Calls made on a host thread always run
 * directly. Each queued lambda holds its own shared_ptr to the table, so dropTable does not free a
 * table that queued calls still use.
 */
#include "HostCallbacks.h"

namespace qdx {

HostCallbacks::WaiterScope::WaiterScope(HostCallbacks& c) : callbacks(c) {
    std::lock_guard<std::mutex> g(c.deferMutex_);
    ++c.waiters_;
}

// The count drops before the queue is drained. From then on, new emits run directly, while those
// already queued run here on this host thread.
HostCallbacks::WaiterScope::~WaiterScope() {
    {
        std::lock_guard<std::mutex> g(callbacks.deferMutex_);
        --callbacks.waiters_;
    }
    callbacks.runDeferred();
}

void HostCallbacks::setTable(std::shared_ptr<const QDX_CallbackTable> t) {
    std::lock_guard<std::mutex> g(cbMutex_);
    cb_ = std::move(t);
}

void HostCallbacks::dropTable() { setTable(nullptr); }

// The waiter check and the call are separate steps, so a waiter that arrives in between does not
// stop a question already on its way.
bool HostCallbacks::continuePolling() {
    auto t = callbacks();
    if (!t || !t->continuePolling) return true;
    {
        std::lock_guard<std::mutex> g(deferMutex_);
        if (waiters_ > 0) return false;
    }
    // inFlight_ lets waiting host threads tell a library thread that is stuck inside the host from
    // one that is merely busy.
    inFlight_.fetch_add(1);
    const int32_t v = t->continuePolling();
    inFlight_.fetch_sub(1);
    return v == 1;
}

std::shared_ptr<const QDX_CallbackTable> HostCallbacks::callbacks() {
    std::lock_guard<std::mutex> g(cbMutex_);
    return cb_;
}

// deferMutex_ is released before f runs, so a callback that emits again, or a waiter starting,
// never blocks on it.
void HostCallbacks::emit(std::function<void()> f) {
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

// Entries are taken one at a time and run outside the lock, so callbacks queued while this loop
// runs are picked up by the same loop.
void HostCallbacks::runDeferred() {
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

void HostCallbacks::error(int32_t code, const std::string& text) {
    auto t = callbacks();
    if (t && t->error) emit([t, code, text] { t->error(code, text.c_str()); });
}

void HostCallbacks::error(int32_t code) { error(code, errorText(code)); }

void HostCallbacks::trace(const std::string& text) {
    auto t = callbacks();
    if (t && t->trace) emit([t, text] { t->trace(text.c_str()); });
}

// The formatted text is cut to 255 characters by vsnprintf.
void HostCallbacks::tracef(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    trace(buf);
}

void HostCallbacks::stationStateCb(int32_t id, int32_t state) {
    auto t = callbacks();
    if (t && t->stationState) emit([t, id, state] { t->stationState(id, state); });
}

void HostCallbacks::netClosedCb(int32_t flag, uint64_t session, std::function<bool()> stillCurrent) {
    auto t = callbacks();
    if (!t || !t->netClosed) return;
    emit([t, flag, session, stillCurrent = std::move(stillCurrent)] {
        // stillCurrent is checked when the notice runs, not when it was queued. A notice that
        // waited in the queue while a new network started is therefore dropped.
        if (stillCurrent && !stillCurrent()) return;
        // Do_Net_Session inside the callback names this network, whatever started since.
        const uint64_t outer = tlsToldSession;
        tlsToldSession = session;
        t->netClosed(flag);
        tlsToldSession = outer;
    });
}

void HostCallbacks::dataReadyCb() {
    auto t = callbacks();
    if (t && t->dataReady) emit([t] { t->dataReady(); });
}

void HostCallbacks::sendResultCb(int32_t v) {
    auto t = callbacks();
    if (t && t->sendResult) emit([t, v] { t->sendResult(v); });
}

}  // namespace qdx
