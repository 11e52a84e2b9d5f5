// Waiting for a call on a worker with a time-out and a fallback: the answer
// when the call ran, the fallback and one "[warn ] " line naming the worker
// and the purpose when it did not, and never two workers waiting on each
// other.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "framework/Worker.h"
#include "tests/support/LogCapture.h"

namespace {

using framework::Worker;
using testsupport::LogCapture;

constexpr Worker::Patience kShort{50};  // for waits the test means to give up
// For waits that must succeed, however busy the machine.
constexpr Worker::Patience kAmple = Worker::kWaitUntilRun;

// A started worker, stopped and joined at the end.
struct Running {
  explicit Running(const char* name) : worker(std::make_shared<Worker>(name)) { worker->start(); }
  ~Running() { worker->stopAndJoin(); }
  std::shared_ptr<Worker> worker;
};

TEST(TimedWait, AnswersWithTheCallsResultOnTheWorkersThread) {
  Running target("TimedAnswerWorker");
  auto ranOn = std::make_shared<std::thread::id>();
  const int answer = target.worker->callAndWait("the answer", kAmple, -1, [ranOn] {
    *ranOn = std::this_thread::get_id();
    return 42;
  });
  EXPECT_EQ(answer, 42);
  EXPECT_NE(*ranOn, std::this_thread::get_id());
  EXPECT_NE(*ranOn, std::thread::id());
  EXPECT_TRUE(target.worker->runAndWait("a plain call", Worker::Patience(60000), [] {}));
}

TEST(TimedWait, OnItsOwnThreadTheCallRunsInlineBeforeQueuedWork) {
  Running target("TimedInlineWorker");
  auto order = std::make_shared<std::string>();
  int inlineAnswer = 0;
  ASSERT_TRUE(target.worker->invokeAndWait([&] {
    target.worker->post([order] { *order += "queued "; });
    // Waiting for itself would hang until the time-out: it runs at once.
    inlineAnswer = target.worker->callAndWait("inline", kShort, -1, [order] {
      *order += "inline ";
      return 5;
    });
  }));
  ASSERT_TRUE(target.worker->invokeAndWait([] {}));
  EXPECT_EQ(inlineAnswer, 5);
  EXPECT_EQ(*order, "inline queued ");
}

TEST(TimedWait, ABusyWorkerGivesTheFallbackAfterThePatienceAndRunsTheCallLater) {
  LogCapture log;
  Running target("TimedBusyWorker");
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  target.worker->post([open] { open.wait(); });  // busy until the test says

  auto ran = std::make_shared<std::atomic<bool>>(false);
  {
    // A result that lives on the heap: the late call writes it after this
    // caller has given up and its frame is gone, which the sanitizers see
    // if the answer is not owned by the call.
    const std::string answer =
        target.worker->callAndWait("counting the stones", kShort, std::string("none"), [ran] {
          ran->store(true);
          return std::string("three stones, counted one by one");
        });
    EXPECT_EQ(answer, "none");
  }
  EXPECT_FALSE(ran->load());
  EXPECT_EQ(log.count({"[warn ] ", "Gave up waiting for TimedBusyWorker after 50 ms: counting the stones"}), 1u);

  // The call was not withdrawn: it runs once the worker is free, on state
  // of its own.
  gate.set_value();
  ASSERT_TRUE(target.worker->invokeAndWait([] {}));
  EXPECT_TRUE(ran->load());
}

TEST(TimedWait, AStoppedWorkerGivesTheFallbackAtOnce) {
  LogCapture log;
  Worker never("TimedNeverStartedWorker");
  bool ran = false;
  EXPECT_EQ(never.callAndWait("reading the map", kAmple, 9, [&ran] {
    ran = true;
    return 1;
  }),
            9);
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.count({"[warn ] ", "Worker TimedNeverStartedWorker is stopped: reading the map not run"}), 1u);
}

// A waits on B, B on C, and C would wait on A: that last wait is refused at
// once instead of running out its patience, and the chain still answers.
TEST(TimedWait, AWaitThatClosesACircleIsRefusedAtOnce) {
  LogCapture log;
  Running a("CircleWorkerA");
  Running b("CircleWorkerB");
  Running c("CircleWorkerC");
  const int answer = a.worker->callAndWait("A's part", kAmple, -1, [&] {
    return b.worker->callAndWait("B's part", kAmple, -1, [&] {
      return c.worker->callAndWait("C's part", kAmple, -1, [&] {
        return a.worker->callAndWait("back to A", Worker::Patience(60000), -2, [] { return 1; });
      });
    });
  });
  EXPECT_EQ(answer, -2);
  EXPECT_EQ(log.count({"[warn ] ", "Worker CircleWorkerC would wait on CircleWorkerA, which waits on it: back to A not run"}),
            1u);
  EXPECT_EQ(log.count("Gave up waiting"), 0u);
  // With no circle the same chain answers.
  EXPECT_EQ(a.worker->callAndWait("A's part", kAmple, -1,
                                  [&] { return b.worker->callAndWait("B's part", kAmple, -1, [] { return 2; }); }),
            2);
}

}  // namespace
