/*
 * send for every loop: a direct call on the owner thread, else a posted SendState wrapper that the
 * caller waits on for up to limit.
 */
#include "platform/events/EventLoop.h"

#include "platform/events/SendState.h"

namespace ravlin::platform {

bool EventLoop::send(Task fn, Millis limit) {
  if (isOwnerThread()) {
    fn();
    return true;
  }
  auto state = std::make_shared<SendState>();
  post(SendState::wrap(state, std::move(fn)));
  return state->wait(limit);
}

}  // namespace ravlin::platform
