/*
 * A watcher thread polls a wake pipe and the socket, and posts a notice to the event loop when the
 * socket becomes readable. State is shared by shared_ptr among the owner, the thread and each
 * posted task. While pending or paused is set the thread polls only the pipe. The posted task
 * clears pending and writes to the pipe, so the socket is polled again.
 */
#include "platform/net/UdpWatcher.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ravlin::platform {

// Lives as long as its last holder, so a notice still queued after the watcher is gone has valid
// state. The pipe ends are closed when it goes.
struct UdpWatcher::State {
    int fd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> pending{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> stop{false};
    bool alive = true;  // owner thread only
    std::function<void()> onReadable;

    // Writes one byte to the non-blocking pipe, retrying on EINTR. If the pipe is full the byte is
    // dropped, but the bytes already queued still wake poll.
    void wake() const
    {
        const char c = 1;
        ssize_t n;
        do
            n = ::write(wakeWrite, &c, 1);
        while (n < 0 && errno == EINTR);
    }
    ~State()
    {
        if (wakeRead >= 0)
            ::close(wakeRead);
        if (wakeWrite >= 0)
            ::close(wakeWrite);
    }
};

UdpWatcher::UdpWatcher(int fd, EventLoop& loop, std::function<void()> onReadable)
    : state_(std::make_shared<State>()), loop_(loop)
{
    state_->fd = fd;
    state_->onReadable = std::move(onReadable);
    int p[2];
    // If the pipe cannot be made no thread starts, and started() reports false.
    if (::pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    state_->wakeRead = p[0];
    state_->wakeWrite = p[1];
    thread_ = std::thread([this] { run(); });
}

UdpWatcher::~UdpWatcher()
{
    // Cleared before stopping so a notice still queued on the loop skips onReadable. It needs no
    // atomic because both the destructor and posted tasks run on the owner thread.
    state_->alive = false;
    if (thread_.joinable()) {
        state_->stop = true;
        state_->wake();
        thread_.join();
    }
}

void UdpWatcher::setPaused(bool paused)
{
    // exchange returns the old value, so the thread is woken only on a change from paused to
    // running. It then polls the socket at once instead of after its 1000 ms timeout.
    if (state_->paused.exchange(paused) && !paused)
        state_->wake();
}

void UdpWatcher::run()
{
    // The thread's own reference keeps State alive while it runs.
    const std::shared_ptr<State> s = state_;
    char drain[64];
    while (!s->stop) {
        pollfd fds[2] = {{s->wakeRead, POLLIN, 0}, {s->fd, POLLIN, 0}};
        // While a notice waits on the loop, or the owner reads by itself, only the wake pipe counts.
        const nfds_t n = s->pending || s->paused ? 1 : 2;
        // An error other than EINTR ends the thread.
        if (::poll(fds, n, 1000) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            while (::read(s->wakeRead, drain, sizeof drain) > 0) {
            }
        if (s->stop)
            break;
        // Only when the socket was polled, and not paused since. POLLERR also posts, so the
        // owner's receive reports the error.
        if (n == 2 && !s->paused && (fds[1].revents & (POLLIN | POLLERR))) {
            // Set before posting, so the next pass polls only the pipe until the task finishes.
            s->pending = true;
            loop_.post([s] {
                // Its destructor runs even if onReadable throws, clearing pending and waking the
                // thread. Datagrams left unread then make the next poll post again at once.
                struct Rearm {
                    State& s;
                    ~Rearm()
                    {
                        s.pending = false;
                        s.wake();
                    }
                } rearm{*s};
                if (s->alive && s->onReadable)
                    s->onReadable();
            });
        }
    }
}

}  // namespace ravlin::platform
