/*
 * Runs an EventLoop on Qt: posted tasks become queued invocations on a context QObject, and timers
 * are QTimers parented to it and built on the owner thread. The shared state sits behind a
 * shared_ptr, and queued lambdas hold only weak references, so they do nothing once the loop is
 * gone. Timer ids are handed out and marked live at once under the mutex. The QTimer itself is
 * built, restarted or deleted later on the owner thread, and every timeout rechecks liveness, so a
 * stop from any thread takes effect before its QTimer is gone.
 */
#include "platform/events/QtEventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace ravlin::platform {

// Lives as long as any queued call refers to it; `context` dies with the loop, and Qt drops calls
// queued to a destroyed context.
struct QtEventLoop::Shared {
  // Parent of every QTimer and target of every posted task.
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  std::mutex mutex;
  std::map<TimerId, QTimer*> timers;  // owner thread only
  std::map<TimerId, bool> live;       // under mutex: a stopped timer never fires again
  TimerId nextTimer = 1;
};

QtEventLoop::QtEventLoop() : shared_(std::make_shared<Shared>()), owner_(std::this_thread::get_id()) {}

// Timers go first, while their parent context still exists, and the map is cleared so that no
// entry outlives its QTimer.
QtEventLoop::~QtEventLoop() {
  for (auto& [id, timer] : shared_->timers) delete timer;
  shared_->timers.clear();
  shared_->context.reset();
}

void QtEventLoop::post(Task fn) {
  QMetaObject::invokeMethod(shared_->context.get(), std::move(fn), Qt::QueuedConnection);
}

void QtEventLoop::onOwner(Task fn) {
  if (isOwnerThread()) {
    fn();
  } else {
    post(std::move(fn));
  }
}

// The id is marked live at once under the mutex, before the QTimer exists, so a stopTimer that
// follows from any thread makes the queued creation return early.
EventLoop::TimerId QtEventLoop::startTimer(Millis interval, Task fn) {
  TimerId id;
  {
    std::lock_guard lock(shared_->mutex);
    id = shared_->nextTimer++;
    shared_->live[id] = true;
  }
  std::weak_ptr<Shared> weak = shared_;
  onOwner([weak, id, interval, fn = std::move(fn)] {
    auto shared = weak.lock();
    if (!shared || !shared->context) return;
    {
      std::lock_guard lock(shared->mutex);
      if (!shared->live.count(id)) return;
    }
    auto* timer = new QTimer(shared->context.get());
    // Intervals below 1 ms are raised to 1 ms, as in the standalone loop.
    timer->setInterval(std::max<int>(1, static_cast<int>(interval.count())));
    QObject::connect(timer, &QTimer::timeout, shared->context.get(), [weak, id, fn] {
      auto s = weak.lock();
      if (!s) return;
      {
        std::lock_guard lock(s->mutex);
        // Rechecked on every timeout because stopTimer removes the id from live at once but
        // deletes the QTimer only later, on the owner thread.
        if (!s->live.count(id)) return;
      }
      fn();
    });
    shared->timers[id] = timer;
    timer->start();
  });
  return id;
}

bool QtEventLoop::restartTimer(TimerId id) { return restart(id, std::nullopt); }

bool QtEventLoop::restartTimer(TimerId id, Millis interval) { return restart(id, interval); }

// Reports true once the id is live; the restart itself happens on the owner thread, and it is
// skipped if no QTimer exists there yet.
bool QtEventLoop::restart(TimerId id, std::optional<Millis> interval) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->live.count(id)) return false;
  }
  std::weak_ptr<Shared> weak = shared_;
  onOwner([weak, id, interval] {
    auto s = weak.lock();
    if (!s) return;
    auto it = s->timers.find(id);
    if (it == s->timers.end()) return;
    if (interval) {
      it->second->start(std::max<int>(1, static_cast<int>(interval->count())));
    } else {
      it->second->start();
    }
  });
  return true;
}

void QtEventLoop::stopTimer(TimerId id) {
  {
    std::lock_guard lock(shared_->mutex);
    // Unknown or already stopped ids are not in live, so the call ends here.
    if (!shared_->live.erase(id)) return;
  }
  std::weak_ptr<Shared> weak = shared_;
  onOwner([weak, id] {
    auto s = weak.lock();
    if (!s) return;
    auto it = s->timers.find(id);
    if (it == s->timers.end()) return;
    // deleteLater because this may run inside the same timer's timeout handler on the owner
    // thread.
    it->second->deleteLater();
    s->timers.erase(it);
  });
}

// The 5 ms wake timer bounds each blocking processEvents call: with a timeout of 40 the loop wakes
// about every 5 ms and returns pred() once 40 ms have elapsed.
bool QtEventLoop::processEventsUntil(const std::function<bool()>& pred, Millis timeout) {
  QElapsedTimer elapsed;
  elapsed.start();
  if (pred()) return true;
  // Wake at least every few milliseconds so a predicate changed by another thread is seen.
  constexpr qint64 kSlice = 5;
  QTimer wake;
  wake.setInterval(static_cast<int>(kSlice));
  wake.start();
  for (;;) {
    const qint64 left = timeout.count() - elapsed.elapsed();
    QCoreApplication::sendPostedEvents();
    // Once no time is left, events are processed without blocking for one last pass before the
    // final check.
    QCoreApplication::processEvents(left > 0 ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    if (pred()) return true;
    if (elapsed.elapsed() >= timeout.count()) return pred();
  }
}

bool QtEventLoop::isOwnerThread() const { return owner_ == std::this_thread::get_id(); }

}  // namespace ravlin::platform
