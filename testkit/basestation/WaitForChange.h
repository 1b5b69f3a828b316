#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace ravlin::testkit {

// Waits until pred() holds or the time-out passes. pred takes `mu` itself, so it is called with
// `mu` released; `generation` (guarded by `mu`) is bumped and `cv` notified on every change.
// The short cap on each wait also catches changes made without a notification.
inline bool waitForChange(std::mutex& mu, std::condition_variable& cv, const std::uint64_t& generation,
                          const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred())
            return true;
        std::unique_lock lk(mu);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            lk.unlock();
            return pred();
        }
        const std::uint64_t seen = generation;
        cv.wait_until(lk, std::min(deadline, now + std::chrono::milliseconds(10)),
                      [&] { return generation != seen; });
    }
}

} // namespace ravlin::testkit
