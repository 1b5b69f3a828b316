/*
 * Tests QtEventLoop inside a QCoreApplication on the test thread: posted tasks keep their order, a
 * send from a worker runs on the owner while the owner processes events, timers repeat, restart
 * and stop, and processEventsUntil keeps to its time bound.
 */
#include "platform/events/QtEventLoop.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace ravlin::platform;
using namespace std::chrono_literals;

namespace {

struct QtLoop : ::testing::Test {
  // One QCoreApplication serves the whole process; argc and argv are static because Qt keeps
  // referring to them.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "events";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = new QCoreApplication(argc, argv);
  }
  static QCoreApplication* app;
  QtEventLoop loop;
  std::vector<std::string> seen;
};
QCoreApplication* QtLoop::app = nullptr;

TEST_F(QtLoop, PostedTasksRunInOrderInTheQtLoop) {
  loop.post([&] { seen.push_back("a"); });
  loop.post([&] { seen.push_back("b"); });
  EXPECT_TRUE(seen.empty());
  // Tasks posted from the owner run only once events are processed.
  EXPECT_TRUE(loop.processEventsUntil([&] { return seen.size() == 2; }, 2000ms));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(QtLoop, SendFromAWorkerRunsOnTheQtThread) {
  std::thread::id ranOn;
  std::atomic<bool> result{false};
  // The worker blocks in send until the owner thread, below, processes its queued task.
  std::thread worker([&] { result = loop.send([&] { ranOn = std::this_thread::get_id(); }, 5s); });
  EXPECT_TRUE(loop.processEventsUntil([&] { return ranOn != std::thread::id(); }, 5000ms));
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // On the owner thread send runs the task directly, with no event processing.
  EXPECT_TRUE(loop.send([&] { seen.push_back("direct"); }));
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(QtLoop, TimersRepeatRestartAndStop) {
  int ticks = 0;
  auto id = loop.startTimer(5ms, [&] { ++ticks; });
  EXPECT_TRUE(loop.processEventsUntil([&] { return ticks >= 2; }, 5000ms));
  // A 1 ms restart makes three more ticks arrive quickly.
  EXPECT_TRUE(loop.restartTimer(id, 1ms));
  const int before = ticks;
  EXPECT_TRUE(loop.processEventsUntil([&] { return ticks >= before + 3; }, 5000ms));
  loop.stopTimer(id);
  const int stopped = ticks;
  // Runs 30 ms of events after the stop, so a stray timeout would show up.
  loop.processEventsUntil([] { return false; }, 30ms);
  EXPECT_EQ(ticks, stopped);
  // Restarting a stopped timer reports false because its id is no longer live.
  EXPECT_FALSE(loop.restartTimer(id));
}

TEST_F(QtLoop, ProcessEventsUntilEndsAtItsBound) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(loop.processEventsUntil([] { return false; }, 40ms));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 40ms);
  EXPECT_LT(took, 5s);
}

}  // namespace
