#pragma once
// The library of one process: the serial line, the network and the threads, with the parts
// that do the work. The exported C functions reach it through lib().

#include "HostCallbacks.h"
#include "StationBook.h"
#include "TerminalFrames.h"
#include "PollingLoop.h"
#include "StationCommands.h"
#include "TerminalSender.h"
#include "Maintenance.h"
#include "LibraryState.h"
#include "PortLines.h"

namespace qdx {

class Library : public LibraryState {
public:
    // The worker belongs to `session`, by default the network started last.
    template <class F>
    bool startWorker(std::vector<Worker>& set, F&& fn, uint64_t session = kAnySession);
    void reapFinished();
    // Waits for the threads of the sets (other than the calling one) to finish and joins them.
    // With giveUpOnCallback, a library callback that has not come back for a while ends the
    // wait: the host thread waiting here is likely the one that callback waits for.
    // Threads of networks started after upTo are left alone.
    bool joinWorkers(std::initializer_list<std::vector<Worker>*> sets, milliseconds bound,
                     bool giveUpOnCallback = false, uint64_t upTo = kAnySession);
    // On a new network's polling thread: waits until the threads of the networks before it have
    // ended (they may wait for the host, which a start never holds up). False when the network
    // was stopped or replaced meanwhile.
    bool waitOlderWorkers(uint64_t session);
    // The end of a network is told only while it is the latest one; a network started after it
    // never hears of it.
    bool endSession(uint64_t session);
    // unasked: the network ended by itself, told only when no stop was asked for it.
    void reportNetClosed(uint64_t session, int32_t result, bool unasked = false);
    bool threadsRunning(std::initializer_list<std::vector<Worker>*> sets);
    void requestStop(uint64_t upTo = kAnySession);
    int32_t lineOpen(QDXPH* h);
    // With the line mutex held.
    int32_t closeLineLocked();
    // A line close handed over by a host thread that could not get the line in time.
    void finishPendingLineClose(milliseconds wait);
    int32_t lineClose(QDXPH* h);
    int32_t netOpen(QDXPH* h);
    void netCloseWork(uint64_t session, bool onHostThread);
    int32_t netClose(QDXPH* h);
    void releaseAll(QDXPH* h);
    // A library thread is held up in a callback that waits for the releasing host thread: the
    // host gets its thread back and hears nothing more; the last library thread to finish ends
    // the network, closes the line and frees the descriptors.
    void abandonRelease(QDXPH* h);
    void finishPendingRelease();
    // True when no host thread is inside an export and no library thread runs, the calling
    // one excepted only when it holds no state up its own stack.
    // Waits until no other thread is inside an export and keeps them out until openGate();
    // false when the bound passes first.
    bool closeGate(milliseconds bound);
    void openGate();
    int32_t setSatState(QDXPH* h, int32_t on);
    int32_t getSatState(QDXPH* h, int32_t* state);
    int32_t readData(uint8_t* buffer, uint16_t size, uint32_t* bytesRead);
    int32_t lostFrame(int32_t send2pc);

    HostCallbacks notices;
    StationBook book{*this};
    TerminalFrames frames{*this};
    PollingLoop polling{*this};
    StationCommands commands{*this};
    TerminalSender sender{*this};
    Maintenance maintenance{*this};
    PortLines portLines;
};

template <class F>
bool Library::startWorker(std::vector<Worker>& set, F&& fn, uint64_t session) {
    reapFinished();
    if (session == kAnySession) session = session_.load();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread t([this, done, fn = std::forward<F>(fn)]() mutable {
            tlsLibraryThread = true;
            fn();
            done->store(true);
            threadCv_.notify_all();
            // The last thread out finishes what a host thread handed over to it.
            finishPendingLineClose(milliseconds(0));
            finishPendingRelease();
        });
        std::lock_guard<std::mutex> g(threadsMutex_);
        set.push_back(Worker{std::move(t), done, session});
    } catch (...) {
        return false;
    }
    return true;
}

// Held by every export that works on the library's state, so a release on another thread
// never frees what it uses.
class CallScope {
public:
    explicit CallScope(Library& l);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    Library& lib_;
};

// Never destroyed: library threads may still run while static objects are torn down.
Library& lib();

}  // namespace qdx
