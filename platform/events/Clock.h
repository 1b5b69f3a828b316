#pragma once
// Time source of an event loop. The steady clock serves programs; tests give a loop a ManualClock
// and move time themselves, so timers and time-outs are checked without sleeping.

#include <atomic>
#include <chrono>

namespace ravlin::platform {

class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // The longest real time a waiting loop may sleep when its next deadline is `untilDue` away on
  // this clock. A manual clock only moves when a test moves it, so the loop looks again soon.
  virtual duration realWait(duration untilDue) const = 0;
  // True when the clock follows real time.
  virtual bool isReal() const = 0;
};

class SteadyClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  duration realWait(duration untilDue) const override { return untilDue; }
  bool isReal() const override { return true; }
  // The one shared instance used where no clock is given.
  static SteadyClock& instance();
};

// Moves only through advance(); safe to read and advance from any thread.
class ManualClock final : public Clock {
 public:
  time_point now() const override { return time_point(duration(ticks_.load())); }
  duration realWait(duration untilDue) const override {
    return untilDue < kSlice ? untilDue : kSlice;
  }
  bool isReal() const override { return false; }
  void advance(duration d) { ticks_.fetch_add(d.count()); }

 private:
  static constexpr duration kSlice = std::chrono::milliseconds(1);
  std::atomic<duration::rep> ticks_{0};
};

}  // namespace ravlin::platform
