#pragma once
// Connection-point stand-in: listeners connected to a source, fired in connection order. A
// listener may disconnect itself, or connect another, while an event is being fired; the firing
// goes on over the list as it stood when it began, skipping those disconnected meanwhile.
// Owner-thread only, like the objects that fire.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ravlin::platform {

template <class Listener>
class EventSinks {
 public:
  using Cookie = std::uint32_t;

  // The listener must outlive its connection. Returns the cookie that disconnects it.
  Cookie connect(Listener* listener) {
    const Cookie cookie = next_++;
    sinks_.push_back({cookie, listener});
    return cookie;
  }
  bool disconnect(Cookie cookie) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
    if (it == sinks_.end()) return false;
    sinks_.erase(it);
    return true;
  }
  std::size_t size() const { return sinks_.size(); }

  // Calls fn(listener) for each connected listener in connection order.
  template <class Fn>
  void fire(Fn&& fn) {
    const auto snapshot = sinks_;
    for (const Sink& s : snapshot) {
      if (std::any_of(sinks_.begin(), sinks_.end(), [&](const Sink& x) { return x.cookie == s.cookie; })) fn(*s.listener);
    }
  }

 private:
  struct Sink {
    Cookie cookie;
    Listener* listener;
  };
  std::vector<Sink> sinks_;
  Cookie next_ = 1;
};

}  // namespace ravlin::platform
