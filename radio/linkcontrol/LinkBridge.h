#pragma once
// The library's callbacks carry no context: they reach the process's current control through
// this bridge. Each notice that carries data is sent to the control's event loop (the library's
// thread waits until the control has handled it); the two result notices and the network-closed
// notice are posted. Library threads touch only the shared state below.

#include "platform/events/Clock.h"
#include "platform/events/EventLoop.h"
#include "qdxcli32.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ravlin::linkcontrol {

class QDXCCTL;

struct LinkShared {
  LinkShared(platform::EventLoop& l, const platform::Clock& c) : loop(l), clock(c) {}
  platform::EventLoop& loop;
  const platform::Clock& clock;
  std::atomic<std::int32_t> synchro{1};
  std::atomic<std::int32_t> timerMs{500};
  std::atomic<std::int32_t> continuePolling{1};
  // The network opened last (owner thread writes): tags the library's network-closed notices.
  // The library's own number where it gives one (netSession), else a count of the opens.
  std::atomic<std::uint64_t> netEpoch{0};
  std::atomic<decltype(&Do_Net_Session)> netSession{nullptr};
  std::atomic<bool> pendingNotice{true};
  std::atomic<std::int64_t> lastPostMs{INT64_MIN / 2};
  std::mutex timerMutex;
  platform::EventLoop::TimerId dataTimer = 0;  // under timerMutex; 0 while none
  // Owner thread only; null once the control is gone, so late notices are dropped.
  QDXCCTL* control = nullptr;
  // Owner thread only: sent notices being handled, each holding a library thread (and the line).
  int heldNotices = 0;
};

namespace bridge {
// Makes `shared` the control that receives the library's notices.
void setCurrent(std::shared_ptr<LinkShared> shared);
// Stops notices to `shared` if it is still the current one.
void clearCurrent(const LinkShared* shared);
// The callback table that the control hands to the library.
QDX_CallbackTable callbackTable();
}  // namespace bridge

}  // namespace ravlin::linkcontrol
