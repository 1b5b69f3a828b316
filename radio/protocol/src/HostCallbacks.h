#pragma once
// The host's callback table as the library calls it: every callback goes through emit(), which
// hands it to a host thread waiting inside the library instead of calling it on a library thread.

#include "LibraryTypes.h"

namespace qdx {

// Owns the host's table and the queue of callbacks deferred to a waiting host thread; the rest
// of the library reaches the host only through it.
class HostCallbacks {
public:
    // Held by a host thread while it waits for library threads: their callbacks queue up and
    // run on it when it stops waiting.
    struct WaiterScope {
        explicit WaiterScope(HostCallbacks& c);
        ~WaiterScope();
        HostCallbacks& callbacks;
    };
    // The host's table as the line takes it; dropped when the host gives up its threads.
    void setTable(std::shared_ptr<const QDX_CallbackTable> t);
    void dropTable();
    std::shared_ptr<const QDX_CallbackTable> callbacks();
    // True while a library thread is inside a host callback.
    bool inFlight() const { return inFlight_.load() > 0; }
    // Calls a host callback. While a host thread waits inside the library for library threads,
    // their callbacks go to that host thread instead, so a host that forwards callbacks to its
    // own thread is never waited on by the thread it waits for.
    void emit(std::function<void()> f);
    void runDeferred();
    // Asks the host whether polling goes on: false while a host thread waits for the library
    // (a close under way gets no more questions) or when the host answers other than 1; true
    // when the host has no such callback.
    bool continuePolling();
    void error(int32_t code, const std::string& text);
    void error(int32_t code);
    void trace(const std::string& text);
    void tracef(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void stationStateCb(int32_t id, int32_t state);
    // The end of network `session`, told only while stillCurrent() holds: a notice deferred to a
    // host thread is checked again when it runs, as a newer network may have started meanwhile.
    void netClosedCb(int32_t flag, uint64_t session, std::function<bool()> stillCurrent = nullptr);
    void dataReadyCb();
    void sendResultCb(int32_t v);

private:
    std::mutex cbMutex_;
    std::shared_ptr<const QDX_CallbackTable> cb_;
    std::mutex deferMutex_;
    int waiters_ = 0;
    std::deque<std::function<void()>> deferred_;
    std::atomic<int> inFlight_{0};
};

}  // namespace qdx
