#pragma once
// The event loop on its own: a task queue and a timer table under one mutex, a condition variable
// to wake the owner, and a clock that tests can replace with a ManualClock.

#include "platform/events/Clock.h"
#include "platform/events/EventLoop.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace ravlin::platform {

class StandaloneEventLoop final : public EventLoop {
 public:
  // The calling thread owns the loop until adoptCurrentThread() is called elsewhere.
  explicit StandaloneEventLoop(const Clock& clock = SteadyClock::instance());
  ~StandaloneEventLoop() override;
  StandaloneEventLoop(const StandaloneEventLoop&) = delete;
  StandaloneEventLoop& operator=(const StandaloneEventLoop&) = delete;

  void post(Task fn) override;
  TimerId startTimer(Millis interval, Task fn) override;
  bool restartTimer(TimerId id) override;
  bool restartTimer(TimerId id, Millis interval) override;
  void stopTimer(TimerId id) override;
  bool processEventsUntil(const std::function<bool()>& pred, Millis timeout) override;
  bool isOwnerThread() const override;

  // Makes the calling thread the owner (a loop built by one thread and run by another).
  void adoptCurrentThread();
  // Wakes a loop waiting in processEventsUntil so it looks at its predicate again.
  void wake();
  const Clock& clock() const { return clock_; }
  // Timers started and not stopped: tests see whether an idle owner keeps any ticking.
  std::size_t timerCount() const;

 private:
  struct Timer {
    Millis interval;
    Clock::time_point due;
    std::shared_ptr<Task> fn;
  };
  // One ready item under the lock: a queued task, else a due timer. False when none.
  bool takeReady(std::unique_lock<std::mutex>& lock, Task& task);

  const Clock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable wakeup_;
  std::deque<Task> queue_;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimer_ = 1;
  std::thread::id owner_;
  bool woken_ = false;
  bool timersChanged_ = false;  // the timer table changed while the owner may be waiting
};

}  // namespace ravlin::platform
