#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qdxcli32.h"

#include "basestation/SimFrameCodec.h"

namespace ravlin::testkit {

// One call of the library's callback table.
struct CallbackEvent {
    int slot = -1;
    std::thread::id thread;
    std::int32_t a = 0;       // first argument (station ID, terminal, code, value, flag)
    std::int32_t b = 0;       // second argument where there is one
    std::int32_t c = 0;       // third argument (download total), or Do_LostFrame's result
    bool hasPointer = false;  // the pointer argument was not null
    std::string text;         // error, alive and trace texts
    Bytes block;              // device information, configuration or status block
};

// A delivered frame as read from the data pipe.
struct PipeRecordView {
    std::uint8_t kind = 0;
    std::uint16_t station = 0;
    std::uint16_t terminal = 0;
    Bytes data;
};

// A test host for the protocol library: fills every slot of the callback table and records each
// call with its arguments and thread. The table has no context pointer, so one recorder at a time
// is active; it must outlive the library's threads (destroy it after Do_Release_All).
class CallbackRecorder {
public:
    enum class Delivery {
        Direct,     // callbacks are handled on the library's threads
        HostThread, // like a window host: most callbacks are handed to one host thread and the
                    // library thread waits (bounded) until it has handled them
    };

    explicit CallbackRecorder(Delivery delivery = Delivery::Direct);
    ~CallbackRecorder();
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    QDX_CallbackTable table() const;
    // The record used for Do_ReadData and Do_LostFrame inside callbacks.
    void bind(QDXPH* record);
    // Read the pipe inside the data-ready callback (default on).
    void setReadOnDataReady(bool on);
    // Reads every record announced so far (for hosts that do not read inside the callback).
    void readAnnounced();
    std::size_t announcedRecords() const;
    // Decision given through Do_LostFrame inside the lost-frame callback; none: no call.
    void setLostFrameDecision(std::optional<std::int32_t> send2pc);
    // What the continue-polling callback answers (default 1).
    void setContinuePolling(bool on);

    // Runs fn on the host thread (HostThread delivery) and waits at most timeout for it.
    // A host thread that does not come back within the time is a deadlock: the process ends.
    void runOnHost(const std::function<void()>& fn, std::chrono::milliseconds timeout);
    // Queues fn on the host thread without waiting.
    void postToHost(std::function<void()> fn);
    // Runs on the library's thread at each callback that goes to the host thread, before it goes.
    void setBeforeForward(std::function<void(int slot)> hook);
    // Runs where a callback is handled (the host thread in HostThread delivery), once it is recorded.
    void setAfterHandled(std::function<void(const CallbackEvent&)> hook);
    // How often a library thread gave up waiting for the host thread.
    std::size_t hostWaitTimeouts() const;

    std::vector<CallbackEvent> events() const;
    std::vector<CallbackEvent> events(int slot) const;
    std::size_t count(int slot) const;
    std::vector<PipeRecordView> records() const;
    std::vector<std::pair<std::int32_t, std::string>> errors() const;
    std::vector<std::string> traces() const;

    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const;
    bool waitForCount(int slot, std::size_t n, std::chrono::milliseconds timeout) const;

    // Entry points used by the table; public so the table's plain functions can reach them.
    void record(CallbackEvent ev);
    void onDataReady();
    void onLostFrame(std::int32_t terminal, std::int32_t missing);
    std::int32_t continuePolling() const;
    // Hands work to the host thread and waits; runs it here in Direct delivery.
    void deliver(const std::function<void()>& fn, bool wait);
    void beforeForward(int slot);

private:
    void hostLoop();
    void readPipe();

    Delivery delivery_;
    QDXPH* record_ = nullptr;
    bool readOnDataReady_ = true;
    std::optional<std::int32_t> lostFrameDecision_ = 1;
    std::atomic<bool> continuePolling_{true};

    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::uint64_t generation_ = 0;
    std::vector<CallbackEvent> events_;
    std::vector<PipeRecordView> records_;
    std::size_t hostWaitTimeouts_ = 0;

    mutable std::mutex pipeMu_;
    std::size_t announced_ = 0;
    std::size_t parsed_ = 0;
    Bytes partial_;

    std::mutex hookMu_;
    std::function<void(int)> beforeForward_;
    std::function<void(const CallbackEvent&)> afterHandled_;

    std::mutex hostMu_;
    std::condition_variable hostCv_;
    std::deque<std::function<void()>> hostQueue_;
    bool hostStop_ = false;
    std::thread host_;
};

} // namespace ravlin::testkit
