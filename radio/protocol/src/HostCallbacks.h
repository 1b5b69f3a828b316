#pragma once
// The host's callback table as the library calls it: every callback goes through emit(), which
// hands it to a host thread waiting inside the library instead of calling it on a library thread.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class HostCallbacks {
public:
    explicit HostCallbacks(Library& l) : lib(l) {}

    // Held by a host thread while it waits for library threads: their callbacks queue up and
    // run on it when it stops waiting.
    struct WaiterScope {
        explicit WaiterScope(HostCallbacks& c);
        ~WaiterScope();
        HostCallbacks& callbacks;
    };
    std::shared_ptr<const QDX_CallbackTable> callbacks();
    // Calls a host callback. While a host thread waits inside the library for library threads,
    // their callbacks go to that host thread instead, so a host that forwards callbacks to its
    // own thread is never waited on by the thread it waits for.
    void emit(std::function<void()> f);
    void runDeferred();
    void error(int32_t code, const std::string& text);
    void error(int32_t code);
    void trace(const std::string& text);
    void tracef(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void stationStateCb(int32_t id, int32_t state);
    void netClosedCb(int32_t flag);
    void dataReadyCb();
    void sendResultCb(int32_t v);

    Library& lib;
};

}  // namespace qdx
