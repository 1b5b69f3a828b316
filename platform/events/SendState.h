#pragma once
// What a sender waits on while its task crosses to the owner thread. The task wrapper holds a
// Ticket; a task dropped unrun (loop destroyed, queue cleared) cancels the send on destruction.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace ravlin::platform {

class SendState {
 public:
  enum class Stage { Queued, Running, Done, Cancelled };

  // Owner side: false when the sender gave up, and the task must not run.
  bool begin();
  void finish();
  void cancel();
  // Sender side: waits at most `limit` for the task to start, then for it to finish. True when it
  // ran; false when it was cancelled or not started in time (it then never runs).
  bool wait(std::chrono::steady_clock::duration limit);

  // Wraps fn so that it runs under this state's rules; the wrapper cancels the send when it is
  // destroyed unrun.
  static std::function<void()> wrap(std::shared_ptr<SendState> state, std::function<void()> fn);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Stage stage_ = Stage::Queued;
};

}  // namespace ravlin::platform
