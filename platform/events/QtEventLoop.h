#pragma once
// The event loop bound to Qt: tasks and timers run in the Qt event loop of the thread that made
// it (a Qt host's GUI thread), so a control's events reach Qt windows where they may touch them.

#include "platform/events/EventLoop.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QObject;
class QTimer;

namespace ravlin::platform {

class QtEventLoop final : public EventLoop {
 public:
  // Needs a QCoreApplication; the calling thread is the owner.
  QtEventLoop();
  ~QtEventLoop() override;
  QtEventLoop(const QtEventLoop&) = delete;
  QtEventLoop& operator=(const QtEventLoop&) = delete;

  void post(Task fn) override;
  TimerId startTimer(Millis interval, Task fn) override;
  bool restartTimer(TimerId id) override;
  bool restartTimer(TimerId id, Millis interval) override;
  void stopTimer(TimerId id) override;
  bool processEventsUntil(const std::function<bool()>& pred, Millis timeout) override;
  bool isOwnerThread() const override;

 private:
  struct Shared;
  // Runs fn on the owner thread: at once there, else queued.
  void onOwner(Task fn);
  // Restarts a timer, with a new interval when one is given.
  bool restart(TimerId id, std::optional<Millis> interval);

  std::shared_ptr<Shared> shared_;
  std::thread::id owner_;
};

}  // namespace ravlin::platform
