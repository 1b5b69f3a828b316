/*
 * Runs an event loop from its own task queue and timer table, both guarded by one mutex, on
 * whichever thread built it or last called adoptCurrentThread. post and the timer calls only
 * change that state and notify the condition variable. processEventsUntil on the owner takes one
 * ready item at a time through takeReady, runs it with the lock released and checks the predicate;
 * with nothing ready it sleeps until the next due time, its deadline, a post, a wake or a timer
 * change. Due times come from the injected clock, and a real-time cap keeps a manual clock that
 * nobody moves from stalling the caller.
 */
#include "platform/events/StandaloneEventLoop.h"

namespace ravlin::platform {

SteadyClock& SteadyClock::instance() {
  static SteadyClock clock;
  return clock;
}

StandaloneEventLoop::StandaloneEventLoop(const Clock& clock)
    : clock_(clock), owner_(std::this_thread::get_id()) {}

StandaloneEventLoop::~StandaloneEventLoop() {
  // Dropping queued send tickets releases their senders.
  std::deque<Task> dropped;
  // dropped is declared before the lock, so it is destroyed after the mutex is released and the
  // tickets' cancel calls run unlocked.
  std::lock_guard lock(mutex_);
  dropped.swap(queue_);
  timers_.clear();
}

void StandaloneEventLoop::post(Task fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  wakeup_.notify_all();
}

EventLoop::TimerId StandaloneEventLoop::startTimer(Millis interval, Task fn) {
  // Intervals below 1 ms become 1 ms, so a timer's next due time always lies after the time it
  // ran.
  if (interval < Millis(1)) interval = Millis(1);
  std::lock_guard lock(mutex_);
  TimerId id = nextTimer_++;
  timers_[id] = Timer{interval, clock_.now() + interval, std::make_shared<Task>(std::move(fn))};
  // Tells a waiting owner to recompute its sleep, which may now end at this timer's due time.
  timersChanged_ = true;
  wakeup_.notify_all();
  return id;
}

bool StandaloneEventLoop::restartTimer(TimerId id) {
  std::lock_guard lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  // Restarting counts the interval from now and discards the earlier due time.
  it->second.due = clock_.now() + it->second.interval;
  timersChanged_ = true;
  wakeup_.notify_all();
  return true;
}

bool StandaloneEventLoop::restartTimer(TimerId id, Millis interval) {
  if (interval < Millis(1)) interval = Millis(1);
  {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    it->second.interval = interval;
  }
  // Takes the lock again through the other overload; if the timer was stopped in between, that
  // overload reports false.
  return restartTimer(id);
}

void StandaloneEventLoop::stopTimer(TimerId id) {
  std::shared_ptr<Task> fn;  // released outside the lock: its captures may own anything
  std::lock_guard lock(mutex_);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  fn = std::move(it->second.fn);
  timers_.erase(it);
}

bool StandaloneEventLoop::takeReady(std::unique_lock<std::mutex>&, Task& task) {
  if (!queue_.empty()) {
    task = std::move(queue_.front());
    queue_.pop_front();
    return true;
  }
  // Timers come after queued tasks, earliest due first.
  const auto now = clock_.now();
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    // The strict < keeps the first of several equally due timers, which is the lowest id because
    // the map is ordered.
    if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due)) best = it;
  }
  if (best == timers_.end()) return false;
  // The next due time counts from now, not from the old due time, so a timer far behind runs once:
  // with a 100 ms interval, due at 200 and run at 450, it is next due at 550.
  best->second.due = now + best->second.interval;
  TimerId id = best->first;
  // A weak reference, so a timer stopped before the task runs does not keep its function alive.
  std::weak_ptr<Task> fn = best->second.fn;
  // A timer stopped by an earlier item of this pass must not run.
  task = [this, id, fn] {
    {
      // Checked with the lock taken just before the call, so a stop at any point after this timer
      // was picked keeps fn from running.
      std::lock_guard lock(mutex_);
      if (!timers_.count(id)) return;
    }
    if (auto f = fn.lock()) (*f)();
  };
  return true;
}

bool StandaloneEventLoop::processEventsUntil(const std::function<bool()>& pred, Millis timeout) {
  // The deadline is on the loop's clock, which for a ManualClock moves only when advanced.
  const auto deadline = clock_.now() + timeout;
  const auto realStart = std::chrono::steady_clock::now();
  // A manual clock that nobody moves must not hold the caller forever.
  const auto realLimit = clock_.isReal() ? Clock::duration(timeout)
                                         : std::max(Clock::duration(timeout), Clock::duration(std::chrono::seconds(10)));
  // When the predicate already holds, this returns before any queued task runs.
  if (pred()) return true;
  std::unique_lock lock(mutex_);
  for (;;) {
    Task task;
    if (takeReady(lock, task)) {
      lock.unlock();
      task();
      // Releases the task's captures before pred runs and before the lock is taken again.
      task = nullptr;
      if (pred()) return true;
      lock.lock();
      continue;
    }
    const auto now = clock_.now();
    // Ends when the loop's clock reaches the deadline or the real-time cap passes; for example, a
    // 25 ms wait on a manual clock is capped at 10 s of real time.
    if (now >= deadline || std::chrono::steady_clock::now() - realStart >= realLimit) {
      lock.unlock();
      return pred();
    }
    // A timer started or restarted from now on (by another thread too) ends the wait early.
    timersChanged_ = false;
    // Sleeps until the earlier of the deadline and the first timer due time, shortened by the
    // clock: a ManualClock caps each real sleep at 1 ms, so time moved by another thread is seen
    // soon.
    auto until = deadline;
    for (const auto& [id, t] : timers_) until = std::min(until, t.due);
    auto wait = clock_.realWait(until - now);
    const auto realLeft = realLimit - (std::chrono::steady_clock::now() - realStart);
    // Never sleeps past the real-time cap.
    if (wait > realLeft) wait = realLeft;
    if (wait > Clock::duration::zero()) {
      // A post, a wake or a timer change ends the sleep early; a timeout just loops back to look
      // for due timers.
      wakeup_.wait_for(lock, wait, [&] { return !queue_.empty() || woken_ || timersChanged_; });
    }
    // wake only asks for the predicate to be checked again; it runs no task.
    if (woken_) {
      woken_ = false;
      lock.unlock();
      if (pred()) return true;
      lock.lock();
    }
  }
}

std::size_t StandaloneEventLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

bool StandaloneEventLoop::isOwnerThread() const {
  std::lock_guard lock(mutex_);
  // owner_ is read under the mutex because adoptCurrentThread may change it from another thread.
  return owner_ == std::this_thread::get_id();
}

void StandaloneEventLoop::adoptCurrentThread() {
  std::lock_guard lock(mutex_);
  owner_ = std::this_thread::get_id();
}

void StandaloneEventLoop::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeup_.notify_all();
}

}  // namespace ravlin::platform
