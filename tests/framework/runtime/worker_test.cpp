#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/interfaces/SendLog.h"
#include "framework/platform/Random.h"
#include "framework/platform/ThreadName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitFor.h"

namespace {

using framework::Worker;

using testsupport::LogCapture;

std::thread::id threadOf(Worker& worker) {
  std::thread::id id;
  worker.invokeAndWait([&] { id = std::this_thread::get_id(); });
  return id;
}

TEST(Worker, StartTwiceKeepsOneThreadAndStopBeforeStartDoesNothing) {
  Worker worker("TwiceWorker");
  worker.stop();  // never started: nothing happens
  worker.join();  // and there is nothing to wait for
  EXPECT_TRUE(worker.isStopped());

  worker.start();
  const std::thread::id first = threadOf(worker);
  worker.start();
  EXPECT_EQ(threadOf(worker), first);
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_FALSE(worker.isStopped());
  worker.stopAndJoin();
  EXPECT_TRUE(worker.isStopped());
}

TEST(Worker, ThreadCarriesTheWorkerName) {
  Worker worker("ProcessingWorker");
  worker.start();
  std::string seen;
  worker.invokeAndWait([&] { seen = framework::platform::currentThreadName(); });
  EXPECT_EQ(seen, "ProcessingWorker");
  worker.stopAndJoin();
}

TEST(Worker, InvokeRunsInlineOnItsOwnThreadAndQueuesFromOthers) {
  Worker worker("InvokeWorker");
  worker.start();
  std::vector<int> order;  // touched only on the worker
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  // Hold the worker so that the posts below queue up behind this call.
  worker.post([open] { open.wait(); });
  worker.post([&] { order.push_back(1); });
  worker.invoke([&] {  // from another thread: queued behind 1
    order.push_back(2);
    worker.invoke([&] { order.push_back(3); });  // own thread: runs inside, at once
    order.push_back(4);
  });
  worker.post([&] { order.push_back(5); });
  gate.set_value();
  worker.invokeAndWait([] {});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  worker.stopAndJoin();
}

TEST(Worker, InvokeAndWaitReturnsAfterTheCallAndRunsInlineOnItsOwnThread) {
  Worker worker("WaitWorker");
  worker.start();
  std::atomic<bool> ran{false};
  EXPECT_TRUE(worker.invokeAndWait([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ran = true;
  }));
  EXPECT_TRUE(ran.load());

  bool innerRan = false;
  bool innerResult = false;
  worker.invokeAndWait([&] { innerResult = worker.invokeAndWait([&] { innerRan = true; }); });
  EXPECT_TRUE(innerResult);
  EXPECT_TRUE(innerRan);
  worker.stopAndJoin();
}

TEST(Worker, CallsQueuedBeforeStopStillRunBeforeJoinReturns) {
  Worker worker("DrainWorker");
  worker.start();
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> count{0};
  worker.post([open] { open.wait(); });
  for (int i = 0; i < 100; ++i) worker.post([&] { ++count; });
  worker.stop();
  gate.set_value();
  worker.join();
  EXPECT_EQ(count.load(), 100);
}

TEST(Worker, AnEndedWorkerRefusesCallsAndHoldsNothingOfThemUntilStartedAgain) {
  auto worker = std::make_shared<Worker>("RestartWorker");
  std::atomic<int> count{0};
  EXPECT_TRUE(worker->post([&] { ++count; })) << "a worker not yet started keeps calls for its start";
  worker->start();
  EXPECT_TRUE(worker->invokeAndWait([] {}));
  EXPECT_EQ(count.load(), 1);
  worker->stopAndJoin();

  // The poster holds the worker, and its calls hold the poster: were a
  // refused call kept in the queue, the two would keep each other alive.
  struct Poster {
    std::shared_ptr<Worker> worker;
  };
  auto poster = std::make_shared<Poster>(Poster{worker});
  std::weak_ptr<Poster> watch = poster;
  EXPECT_FALSE(worker->post([&count, poster] { ++count; }));
  EXPECT_FALSE(worker->invoke([&count, poster] { ++count; }));
  EXPECT_FALSE(worker->postWhileAlive(poster, [&count](Poster&) { ++count; }));
  poster.reset();
  EXPECT_TRUE(watch.expired()) << "a refused call is still held";

  worker->start();
  EXPECT_TRUE(worker->post([&] { ++count; }));
  EXPECT_TRUE(worker->invokeAndWait([&] { ++count; }));
  EXPECT_EQ(count.load(), 3) << "a refused call ran after all, or an accepted one did not";
  worker->stopAndJoin();
}

// Posts racing with the thread's end: each one either runs or says it was
// refused; none is accepted and then left in the queue.
TEST(Worker, EveryCallPostedWhileItsThreadEndsRunsOrIsRefused) {
  for (int round = 0; round < 50; ++round) {
    Worker worker("EndingWorker");
    worker.start();
    std::atomic<int> ran{0};
    std::atomic<bool> posting{false};
    std::thread stopper([&] {
      while (!posting.load()) std::this_thread::yield();
      worker.stop();
    });
    // Posting on until the first refusal crosses the moment the thread ends;
    // the bound only keeps a worker slower than this loop from running on.
    int accepted = 0;
    for (int i = 0; i < 100000; ++i) {
      if (!worker.post([&ran] { ++ran; })) break;
      ++accepted;
      posting = true;
    }
    stopper.join();
    worker.join();
    ASSERT_EQ(ran.load(), accepted) << "round " << round;
    EXPECT_FALSE(worker.post([&ran] { ++ran; }));
  }
}

TEST(Worker, StartWhileDrainingKeepsTheQueueRunning) {
  Worker worker("RedrainWorker");
  for (int round = 0; round < 50; ++round) {
    worker.start();
    std::atomic<int> count{0};
    for (int i = 0; i < 20; ++i) worker.post([&] { ++count; });
    worker.stop();
    worker.start();  // its run may or may not have returned yet
    EXPECT_TRUE(worker.invokeAndWait([&] { ++count; }));
    EXPECT_EQ(count.load(), 21);
    worker.stop();
  }
  worker.join();
}

TEST(Worker, ReleasedOnItsOwnThreadItDetachesInsteadOfJoiningItself) {
  LogCapture log;
  auto worker = std::make_shared<Worker>("SelfReleasedWorker");
  worker->start();
  std::weak_ptr<Worker> watch = worker;
  Worker* raw = worker.get();
  raw->post([held = std::move(worker)]() mutable {
    held.reset();  // the posted copies hold the last references...
  });
  // ...and asio destroys that copy on the worker thread after it ran.
  EXPECT_TRUE(testsupport::waitFor([&] { return watch.expired(); }));
  EXPECT_FALSE(log.contains("cannot join its own thread"));
}

TEST(Worker, RefusesToWaitOnAWorkerThatWaitsOnIt) {
  LogCapture log;
  auto a = std::make_shared<Worker>("WorkerA");
  auto b = std::make_shared<Worker>("WorkerB");
  a->start();
  b->start();
  bool outer = false;
  bool inner = true;
  bool innerRan = false;
  // A waits on B, and B's call asks to wait on A: that would hang both.
  ASSERT_TRUE(a->invokeAndWait([&] {
    outer = b->invokeAndWait([&] { inner = a->invokeAndWait([&] { innerRan = true; }); });
  }));
  EXPECT_TRUE(outer);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(innerRan);
  EXPECT_TRUE(log.contains("[error] Worker WorkerB would wait on WorkerA"));
  // With no circle the same waits work.
  bool later = false;
  EXPECT_TRUE(b->invokeAndWait([&] { later = a->invokeAndWait([] {}); }));
  EXPECT_TRUE(later);
  a->stopAndJoin();
  b->stopAndJoin();
}

// The World thread at the stop: it must wait for the chunk helper, which may
// be waiting for it already. Refused, it runs what is queued for it (the
// helper's request among it) and asks again, instead of both waiting; the
// refusals it expects write no error lines (it would write one per pass).
TEST(Worker, AWaitServingItsOwnQueueLetsTheWorkerWaitingOnItGoOn) {
  LogCapture log;
  auto world = std::make_shared<Worker>("ServingWorld");
  auto helper = std::make_shared<Worker>("ServedHelper");
  world->start();
  helper->start();
  std::atomic<bool> helperAsking{false}, served{false}, helperWaited{false}, dropped{false};
  std::promise<void> helperDone;
  helper->post([&] {
    helperAsking = true;
    helperWaited = world->invokeAndWait([&] { served = true; });
    helperDone.set_value();
  });
  std::promise<bool> worldDone;
  world->post([&] {
    testsupport::waitFor([&] { return helperAsking.load(); });
    worldDone.set_value(helper->invokeAndWaitServingOwnQueue([&] { dropped = true; }));
  });
  std::future<bool> worldAnswer = worldDone.get_future();
  ASSERT_EQ(worldAnswer.wait_for(testsupport::kPatience), std::future_status::ready);
  EXPECT_TRUE(worldAnswer.get());
  EXPECT_TRUE(dropped);
  ASSERT_EQ(helperDone.get_future().wait_for(testsupport::kPatience), std::future_status::ready);
  // Almost always the helper asked first and was served; should the World
  // have been quicker, the helper's own wait was the one refused.
  EXPECT_EQ(served.load(), helperWaited.load()) << "the helper's request ran exactly when its wait was answered";
  EXPECT_EQ(log.count({"[error] ", "ServingWorld would wait"}), 0u);
  world->stopAndJoin();
  helper->stopAndJoin();
}

TEST(Worker, AWaitServingItsOwnQueueOnAStoppedWorkerIsRefusedAtOnce) {
  LogCapture log;
  Worker stopped("StoppedServed");
  bool ran = false;
  EXPECT_FALSE(stopped.invokeAndWaitServingOwnQueue([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.count("[warn ] "), 1u);
}

TEST(Worker, WaitOnAStoppedWorkerIsRefusedAtOnce) {
  LogCapture log;
  Worker worker("StoppedWorker");
  bool ran = false;
  EXPECT_FALSE(worker.invokeAndWait([&] { ran = true; }));
  worker.start();
  worker.stopAndJoin();
  EXPECT_FALSE(worker.invokeAndWait([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.contains("[warn ] Worker StoppedWorker is stopped"));
}

TEST(Worker, PostAndWaitOnTheQueuesOwnThreadRunsInline) {
  Worker worker("PostAndWaitWorker");
  worker.start();
  auto queue = worker.getIoService();
  int value = 0;
  framework::postAndWait(*queue, [&] { value = 1; });
  EXPECT_EQ(value, 1);
  worker.invokeAndWait([&] { framework::postAndWait(*queue, [&] { value = 2; }); });
  EXPECT_EQ(value, 2);
  worker.stopAndJoin();
}

TEST(Worker, EachWorkerHasItsOwnRandomSequence) {
  Worker first("RandomOne");
  Worker second("RandomTwo");
  first.start();
  second.start();
  auto draw = [](Worker& worker) {
    std::vector<int> numbers;
    worker.invokeAndWait([&] {
      for (int i = 0; i < 8; ++i) numbers.push_back(framework::platform::random());
    });
    return numbers;
  };
  const auto a = draw(first);
  const auto b = draw(second);
  EXPECT_NE(a, b);
  for (int n : a) {
    EXPECT_GE(n, 0);
    EXPECT_LE(n, framework::platform::kRandomMax);
  }
  first.stopAndJoin();
  second.stopAndJoin();
}

// --- The crash path ends the process; each case runs in a child process. ---

class RecordingSendLog : public framework::SendLog {
 public:
  void sendStatistics(bool crashed) override { std::cerr << "upload crashed=" << crashed << std::endl; }
  ~RecordingSendLog() override { std::cerr << "upload finished" << std::endl; }
};

[[noreturn]] void crashAWorker(bool answer, bool standardException) {
  framework::logger().addListener([](const std::string& line) { std::cerr << line << std::endl; });
  Worker::setCrashQuestion([answer](const std::string& title, const std::string& text) {
    std::cerr << "asked [" << title << "] [" << text << "]" << std::endl;
    return answer;
  });
  framework::setSendLogFactory([] { return std::make_unique<RecordingSendLog>(); });
  static Worker worker("CrashingWorker");
  worker.start();
  if (standardException) {
    worker.post([] { throw std::runtime_error("boom in a task"); });
  } else {
    worker.post([] { throw 42; });
  }
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

struct CrashCase {
  bool answer;
  bool standardException;
  const char* expected;
};

class WorkerCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(WorkerCrash, LogsAsksAndExitsWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const CrashCase c = GetParam();
  EXPECT_EXIT(crashAWorker(c.answer, c.standardException), ::testing::ExitedWithCode(1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WorkerCrash,
    ::testing::Values(
        CrashCase{false, true,
                  "\\[error\\] doThreadStart exception: boom in a task\n"
                  "asked \\[Game has crashed!\\] \\[Game has crashed, send log file to developers\\?\r\n\r\n"
                  "Only anonymous information is sent.\\]\n"},
        CrashCase{true, true,
                  "\\[error\\] doThreadStart exception: boom in a task\n"
                  "asked \\[Game has crashed!\\].*\nupload crashed=1\nupload finished\n"},
        CrashCase{false, false, "\\[error\\] Shit really hit the fan...\nasked \\[Game has crashed!\\]"}));

}  // namespace
