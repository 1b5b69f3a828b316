#pragma once
// A thread-affine event loop: what hidden message windows, posted and sent messages and window
// timers gave the programs. Every task and timer runs on the loop's owner thread, in the order
// it was posted. Two implementations: StandaloneEventLoop (its own queue and timer heap, any
// clock) and QtEventLoop (the Qt event loop of the thread that made it).
//
// All calls may be made from any thread unless said otherwise. No wait is unbounded: send() and
// processEventsUntil() take a limit.

#include <chrono>
#include <functional>
#include <thread>

namespace ravlin::platform {

class EventLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = int;
  using Millis = std::chrono::milliseconds;
  static constexpr Millis kDefaultSendLimit = std::chrono::seconds(30);

  virtual ~EventLoop() = default;

  // Queues fn to run on the owner thread after everything posted before it.
  virtual void post(Task fn) = 0;

  // Runs fn on the owner thread and returns when it has run: at once when called on the owner
  // thread, else through the queue. Returns false, and fn never runs, when the owner has not
  // started it within `limit` (or the loop is being destroyed). Once started, fn is waited for.
  bool send(Task fn, Millis limit = kDefaultSendLimit);

  // A repeating timer: fn runs on the owner thread every `interval` from now on, until stopped.
  // A timer that falls behind runs once, not once per missed interval.
  virtual TimerId startTimer(Millis interval, Task fn) = 0;
  // Starts the interval again from now, with a new length when one is given. False when the
  // timer is unknown (stopped or never started).
  virtual bool restartTimer(TimerId id) = 0;
  virtual bool restartTimer(TimerId id, Millis interval) = 0;
  // Stops a timer; its function does not run afterwards. Unknown ids are ignored.
  virtual void stopTimer(TimerId id) = 0;

  // Owner thread only. Runs tasks and due timers until pred() holds (checked first and after each
  // one) or `timeout` has passed on the loop's clock. Returns pred()'s last value.
  virtual bool processEventsUntil(const std::function<bool()>& pred, Millis timeout) = 0;

  // Owner thread only. Runs what is queued and due now, without waiting.
  void processPending() {
    processEventsUntil([] { return false; }, Millis(0));
  }

  virtual bool isOwnerThread() const = 0;
};

}  // namespace ravlin::platform
