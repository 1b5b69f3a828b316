/*
 * Tests StandaloneEventLoop, mostly on a ManualClock so that time moves through advance and not
 * through sleeping. It checks the order of posted tasks and sends, a sender released when its task
 * is dropped unrun, and timer due times after lateness and restarts. It also checks that tasks run
 * before timers, and that waits end on a predicate, a bound, a timer change from another thread or
 * a change of owner thread.
 */
#include "platform/events/StandaloneEventLoop.h"
#include "platform/events/SendState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace ravlin::platform;
using namespace std::chrono_literals;

namespace {

// Every fixture loop runs on a ManualClock, so timers fire only when the test advances time.
struct Fixture : ::testing::Test {
  ManualClock clock;
  StandaloneEventLoop loop{clock};
  std::vector<std::string> seen;
};

TEST_F(Fixture, PostedTasksRunInOrderOnlyWhenProcessed) {
  loop.post([&] { seen.push_back("a"); });
  loop.post([&] {
    seen.push_back("b");
    loop.post([&] { seen.push_back("d"); });  // queued behind c
  });
  loop.post([&] { seen.push_back("c"); });
  EXPECT_TRUE(seen.empty());
  loop.processPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Fixture, SendOnTheOwnerThreadRunsAtOnceAheadOfQueuedTasks) {
  loop.post([&] { seen.push_back("posted"); });
  // On the owner thread send bypasses the queue, so the earlier posted task is still waiting.
  EXPECT_TRUE(loop.send([&] { seen.push_back("sent"); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"sent"}));
  loop.processPending();
  EXPECT_EQ(seen.back(), "posted");
}

TEST_F(Fixture, SendFromAnotherThreadRunsOnTheOwnerAndBlocksUntilRun) {
  std::atomic<bool> returned{false};
  std::thread::id ranOn;
  std::thread sender([&] {
    EXPECT_TRUE(loop.send([&] { ranOn = std::this_thread::get_id(); }, 10s));
    returned = true;
  });
  EXPECT_TRUE(loop.processEventsUntil([&] { return ranOn != std::thread::id(); }, 5s));
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Fixture, SendThatIsNeverServedGivesUpAndNeverRuns) {
  bool ran = false;
  // Nobody serves the loop during the 20 ms, so send times out; processPending afterwards meets
  // the cancelled ticket and skips the task.
  std::thread sender([&] { EXPECT_FALSE(loop.send([&] { ran = true; }, 20ms)); });
  sender.join();
  loop.processPending();
  EXPECT_FALSE(ran);
}

TEST(StandaloneEventLoop, ASendDroppedUnrunReleasesItsSender) {
  // What a loop destroyed with sends in its queue does to their senders.
  auto state = std::make_shared<SendState>();
  bool ran = false;
  // The wrapper is destroyed unrun on another thread, and its Ticket's cancel wakes the waiter
  // long before 30 s.
  auto task = std::make_unique<std::function<void()>>(SendState::wrap(state, [&] { ran = true; }));
  std::thread dropper([&] { task.reset(); });
  EXPECT_FALSE(state->wait(30s));
  dropper.join();
  EXPECT_FALSE(ran);
}

TEST_F(Fixture, TimersRepeatOnTheClockAndRestartFromNow) {
  int ticks = 0;
  auto id = loop.startTimer(100ms, [&] { ++ticks; });
  clock.advance(99ms);
  loop.processPending();
  EXPECT_EQ(ticks, 0);
  clock.advance(1ms);
  loop.processPending();
  EXPECT_EQ(ticks, 1);
  // Due at 200 and run at 450: the next due time becomes 550, with no backlog of runs.
  clock.advance(350ms);  // far behind: one run, not three
  loop.processPending();
  EXPECT_EQ(ticks, 2);

  clock.advance(60ms);
  // With the clock at 510 the restart moves the due time from 550 to 610, so 570 is too early and
  // 610 fires.
  EXPECT_TRUE(loop.restartTimer(id));
  clock.advance(60ms);  // 120 ms after the last run, 60 after the restart
  loop.processPending();
  EXPECT_EQ(ticks, 2);
  clock.advance(40ms);
  loop.processPending();
  EXPECT_EQ(ticks, 3);

  // A new 10 ms interval counted from 610, so the timer is due at 620.
  EXPECT_TRUE(loop.restartTimer(id, 10ms));
  clock.advance(10ms);
  loop.processPending();
  EXPECT_EQ(ticks, 4);

  loop.stopTimer(id);
  clock.advance(1s);
  loop.processPending();
  EXPECT_EQ(ticks, 4);
  // Restarting a stopped timer reports false.
  EXPECT_FALSE(loop.restartTimer(id));
}

TEST_F(Fixture, TimerStoppedByAnEarlierTaskOfThePassDoesNotRun) {
  int a = 0, b = 0;
  EventLoop::TimerId second = 0;
  loop.startTimer(10ms, [&] {
    ++a;
    loop.stopTimer(second);
  });
  // Both timers are due at 10 ms; the first has the lower id and runs first, so its stop removes
  // the second before it is taken.
  second = loop.startTimer(10ms, [&] { ++b; });
  clock.advance(10ms);
  loop.processPending();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(Fixture, QueuedTasksRunBeforeDueTimers) {
  loop.startTimer(5ms, [&] { seen.push_back("timer"); });
  clock.advance(5ms);
  // Posted after the timer became due, yet run before it.
  loop.post([&] { seen.push_back("task"); });
  loop.processPending();
  EXPECT_EQ(seen, (std::vector<std::string>{"task", "timer"}));
}

TEST_F(Fixture, ProcessEventsUntilStopsAtItsPredicateOrItsBound) {
  int ticks = 0;
  loop.startTimer(10ms, [&] { ++ticks; });
  // The predicate holds after the third tick; the clock moves from another thread.
  std::atomic<bool> stop{false};
  // Moves the manual clock 1 ms every 50 µs so that the loop's clock-based waits can end.
  std::thread mover([&] {
    while (!stop) {
      clock.advance(1ms);
      std::this_thread::sleep_for(50us);
    }
  });
  // Ticks come at 10, 20 and 30 ms on the clock, and the loop returns right after the third tick
  // runs.
  EXPECT_TRUE(loop.processEventsUntil([&] { return ticks == 3; }, 1000ms));
  EXPECT_EQ(ticks, 3);
  const auto before = clock.now();
  // Bounded by 25 ms on the manual clock, which the mover advances long before the 10 s real-time
  // cap.
  EXPECT_FALSE(loop.processEventsUntil([] { return false; }, 25ms));
  stop = true;
  mover.join();
  EXPECT_GE(clock.now() - before, 25ms);
  EXPECT_LT(clock.now() - before, 1s);
}

TEST_F(Fixture, ProcessEventsUntilReturnsAtOnceWhenThePredicateAlreadyHolds) {
  loop.post([&] { seen.push_back("x"); });
  // The queued task does not run because the predicate is checked first.
  EXPECT_TRUE(loop.processEventsUntil([] { return true; }, 1h));
  EXPECT_TRUE(seen.empty());
}

TEST(StandaloneEventLoop, OnTheSteadyClockAWaitEndsAtItsBound) {
  StandaloneEventLoop loop;
  const auto start = std::chrono::steady_clock::now();
  // With the steady clock, the real-time cap equals the timeout.
  EXPECT_FALSE(loop.processEventsUntil([] { return false; }, 30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

// The owner is already asleep until its bound when another thread starts or restarts a timer:
// the timer must wake it, not wait for the bound.
TEST(StandaloneEventLoop, ATimerStartedFromAnotherThreadWakesAWaitingOwner) {
  StandaloneEventLoop loop;
  std::atomic<int> fired{0};
  StandaloneEventLoop::TimerId id = 0;
  // Starts the timer while the owner sleeps toward its 60 s deadline; timersChanged_ wakes it.
  std::thread other([&] {
    std::this_thread::sleep_for(20ms);
    id = loop.startTimer(1ms, [&] { ++fired; });
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(loop.processEventsUntil([&] { return fired.load() >= 1; }, 60s));
  other.join();
  loop.stopTimer(id);
  std::thread again([&] {
    std::this_thread::sleep_for(20ms);
    id = loop.startTimer(1h, [&] { ++fired; });
    // Only the restart to 1 ms lets the timer fire soon, since a due time 1 h away would not.
    loop.restartTimer(id, 1ms);
  });
  EXPECT_TRUE(loop.processEventsUntil([&] { return fired.load() >= 2; }, 60s));
  again.join();
  // Far below either 60 s bound, so the timer changes must have ended both waits.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(StandaloneEventLoop, AnotherThreadCanOwnTheLoop) {
  StandaloneEventLoop loop;
  std::atomic<bool> done{false};
  std::thread host([&] {
    // From here the host thread owns the loop, and isOwnerThread turns false for the test thread.
    loop.adoptCurrentThread();
    loop.processEventsUntil([&] { return done.load(); }, 10s);
  });
  while (loop.isOwnerThread()) std::this_thread::yield();
  std::thread::id ranOn;
  // Crosses to the host thread through its queue and waits until the task has run.
  EXPECT_TRUE(loop.send([&] { ranOn = std::this_thread::get_id(); }));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  // The posted task sets done, which the host's predicate sees right after the task runs.
  loop.post([&] { done = true; });
  host.join();
}

}  // namespace
