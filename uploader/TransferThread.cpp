/*
 * Runs one worker thread at a time. start() launches TransferThreadProc with the shared abort
 * flag, and finished_ turns true when the body returns, or at once if launching throws.
 */
#include "TransferThread.h"

#include <system_error>

TransferThread::TransferThread(TransferSleeper sleeper, Launcher launcher, ravlin::serial::PortLine* line)
    : sleeper_(std::move(sleeper)), launcher_(std::move(launcher)), line_(line)
{
}

TransferThread::~TransferThread() { join(); }

bool TransferThread::start(TransferRequest request, TransferListener& listener)
{
    // A worker that has not been joined blocks a new start, even when it has already finished.
    if (thread_.joinable())
        return false;
    abort_.store(false);
    finished_.store(false);
    auto body = [this, request = std::move(request), &listener]() mutable {
        TransferThreadProc(std::move(request), abort_, listener, sleeper_, line_);
        finished_.store(true);
    };
    try {
        thread_ = launcher_ ? launcher_(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error&) {
        finished_.store(true);
        return false;
    }
    return thread_.joinable();
}

void TransferThread::join()
{
    if (thread_.joinable())
        thread_.join();
}
