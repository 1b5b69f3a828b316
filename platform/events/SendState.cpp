/*
 * Decides, under one mutex, whether a sent task runs. The stage leaves Queued either through begin
 * on the owner thread or through cancel or a timeout on the sender side, and whichever comes first
 * wins.
 */
#include "platform/events/SendState.h"

namespace ravlin::platform {

bool SendState::begin() {
  std::lock_guard lock(mutex_);
  // A sender that timed out, or a ticket dropped unrun, has already moved the stage on.
  if (stage_ != Stage::Queued) return false;
  stage_ = Stage::Running;
  return true;
}

void SendState::finish() {
  {
    std::lock_guard lock(mutex_);
    stage_ = Stage::Done;
  }
  changed_.notify_all();
}

void SendState::cancel() {
  {
    std::lock_guard lock(mutex_);
    if (stage_ != Stage::Queued) return;
    stage_ = Stage::Cancelled;
  }
  changed_.notify_all();
}

bool SendState::wait(std::chrono::steady_clock::duration limit) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return stage_ != Stage::Queued; });
  // Cancelling here under the lock makes any later begin fail, so a timed-out task never runs.
  if (stage_ == Stage::Queued) stage_ = Stage::Cancelled;
  // A task already started is waited for: its captures live in the sender's frame.
  changed_.wait(lock, [&] { return stage_ != Stage::Running; });
  return stage_ == Stage::Done;
}

namespace {
struct Ticket {
  Ticket(std::shared_ptr<SendState> s, std::function<void()> f) : state(std::move(s)), fn(std::move(f)) {}
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
  ~Ticket() { state->cancel(); }
  std::shared_ptr<SendState> state;
  std::function<void()> fn;
  void run() {
    if (!state->begin()) return;
    // Marks Done even when fn throws, so the sender is not left waiting on Running.
    struct Finish {
      SendState& s;
      ~Finish() { s.finish(); }
    } finish{*state};
    fn();
  }
};
}  // namespace

std::function<void()> SendState::wrap(std::shared_ptr<SendState> state, std::function<void()> fn) {
  auto ticket = std::make_shared<Ticket>(std::move(state), std::move(fn));
  return [ticket] { ticket->run(); };
}

}  // namespace ravlin::platform
