#pragma once
// Delivers the readiness of a UDP endpoint through an event loop: a watcher thread waits for
// datagrams and posts onReadable to the loop, which reads what is waiting. While a notice is
// pending the thread does not look at the socket again, so a busy endpoint costs one post per
// batch, not one per datagram.

#include <functional>
#include <memory>
#include <thread>

#include "platform/events/EventLoop.h"

namespace ravlin::platform {

class UdpWatcher {
public:
    // onReadable runs on the loop's owner thread. The watcher must be destroyed on that thread.
    UdpWatcher(int fd, EventLoop& loop, std::function<void()> onReadable);
    ~UdpWatcher();  // stops and joins the thread; a notice already posted does nothing
    UdpWatcher(const UdpWatcher&) = delete;
    UdpWatcher& operator=(const UdpWatcher&) = delete;

    bool started() const { return thread_.joinable(); }
    // While paused the owner reads the endpoint on its own schedule and no notice is posted;
    // resuming looks at the endpoint again at once. Owner thread only.
    void setPaused(bool paused);

private:
    struct State;
    void run();

    std::shared_ptr<State> state_;
    EventLoop& loop_;
    std::thread thread_;
};

}  // namespace ravlin::platform
