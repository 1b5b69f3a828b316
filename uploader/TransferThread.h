#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "TransferThreadProc.h"

// One transfer worker on a thread of its own, with its abort flag. Whoever owns it must let the
// worker's sent notices through until finished() before join() or destruction.
class TransferThread {
public:
    // Starts a thread running the given body; throws std::system_error when it cannot.
    using Launcher = std::function<std::thread(std::function<void()>)>;

    // line: the line every transfer uses in place of the serial port of its COM number.
    explicit TransferThread(TransferSleeper sleeper = sleepMilliseconds, Launcher launcher = {},
                            ravlin::serial::PortLine* line = nullptr);
    ~TransferThread();
    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

    // False when a worker is still there or no thread could be started.
    bool start(TransferRequest request, TransferListener& listener);
    void requestAbort() { abort_.store(true); }
    bool abortRequested() const { return abort_.load(); }
    bool running() const { return thread_.joinable(); }
    // The worker has returned (its last notice is out); join() then waits no longer.
    bool finished() const { return finished_.load(); }
    void join();

private:
    TransferSleeper sleeper_;
    Launcher launcher_;
    ravlin::serial::PortLine* line_;
    std::atomic<bool> abort_{false};
    std::atomic<bool> finished_{true};
    std::thread thread_;
};
