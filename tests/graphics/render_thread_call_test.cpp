// Engine work handed to the render thread from other threads, and what
// happens once the render worker has stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "framework/Worker.h"
#include "framework/rendering/RenderThreadCall.h"
#include "tests/support/WaitFor.h"

namespace {

using framework::Worker;
using framework::irrlicht::invokeOnRenderThread;
using framework::irrlicht::invokeOnRenderThreadAndWait;
using framework::irrlicht::runOnRenderThread;

// Gives each test its own started worker. TearDown stops and joins it on every path, also after a
// test that has stopped it itself, so stopping twice has to be harmless.
struct RenderWorker : ::testing::Test {
  void SetUp() override { worker->start(); }
  void TearDown() override { worker->stopAndJoin(); }
  std::shared_ptr<Worker> worker = std::make_shared<Worker>("RenderTest");
};

TEST_F(RenderWorker, CallFromAnotherThreadRunsOnTheRenderThreadAndReturnsItsResult) {
  std::thread::id ranOn;
  const int answer = invokeOnRenderThread<int>(worker, [&ranOn] {
    ranOn = std::this_thread::get_id();
    return 42;
  });
  // 42 can only come from the lambda, since no fallback was passed that could look like it.
  EXPECT_EQ(answer, 42);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  std::thread::id workerThread;
  // The inequality above only rules out the test's thread. Asking the worker directly for its id
  // pins the call to that one thread.
  worker->invokeAndWait([&workerThread] { workerThread = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, workerThread);
}

TEST_F(RenderWorker, CallOnTheRenderThreadRunsInlineBeforeQueuedWork) {
  std::vector<int> order;
  // This outer task occupies the worker until it returns, so the posted 2 cannot run before the
  // inline 1. If the inner call were queued as well, it would wait for the very task that is
  // waiting for it.
  worker->invokeAndWait([&] {
    // Queued first, but the inline call must not wait behind it.
    worker->post([&order] { order.push_back(2); });
    const int inlineAnswer = invokeOnRenderThread<int>(worker, [&order] {
      order.push_back(1);
      return 7;
    });
    EXPECT_EQ(inlineAnswer, 7);
  });
  // An empty waited task goes in behind the posted one, so its return means the 2 has been pushed
  // and the vector can be read here.
  worker->invokeAndWait([] {});
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RenderWorker, StoppedWorkerAnswersAtOnceWithTheFallbackAndRunsNothing) {
  worker->stopAndJoin();
  std::atomic<bool> ran{false};
  auto pending = std::async(std::launch::async, [&] {
    return invokeOnRenderThread<int>(
        worker,
        [&ran] {
          ran = true;
          return 1;
        },
        -5);
  });
  // A hang here is the fault: the suite's time limit would end the test.
  EXPECT_EQ(pending.get(), -5);
  EXPECT_FALSE(ran);
  // The waiting form reports by its result that nothing ran, while the next call has no result, so
  // the flag is the only evidence for it.
  EXPECT_FALSE(invokeOnRenderThreadAndWait(worker, [&ran] { ran = true; }));
  runOnRenderThread(worker, [&ran] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(RenderThreadCall, NeverStartedOrMissingWorkerGivesTheFallback) {
  auto idle = std::make_shared<Worker>("NeverStarted");
  EXPECT_EQ(invokeOnRenderThread<int>(idle, [] { return 3; }, 9), 9);
  EXPECT_EQ(invokeOnRenderThread<int>(nullptr, [] { return 3; }, 8), 8);
}

TEST_F(RenderWorker, CallersRacingTheStopAllComeBack) {
  std::atomic<int> answered{0}, ran{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 6; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const int v = invokeOnRenderThread<int>(worker, [&ran] {
          ++ran;
          return 1;
        }, 0);
        answered += 1;
        EXPECT_TRUE(v == 0 || v == 1);
      }
    });
  }
  // The stop comes while the callers are at it.
  ASSERT_TRUE(testsupport::waitFor([&] { return ran.load() > 0; }));
  // Only asks for the stop, without joining, so calls may be queued, running or just arriving.
  // Each must still return, with 1 if it ran or the fallback 0 if not, which makes 6 * 200 = 1200
  // answers either way.
  worker->stop();
  for (auto& c : callers) c.join();
  EXPECT_EQ(answered.load(), 6 * 200);
  EXPECT_LE(ran.load(), 6 * 200);
}

TEST_F(RenderWorker, RunOnRenderThreadQueuesFromElsewhereInPostingOrder) {
  std::vector<int> order;
  // The index is captured by value because the task runs after the loop has moved on.
  for (int i = 0; i < 5; ++i) runOnRenderThread(worker, [&order, i] { order.push_back(i); });
  worker->invokeAndWait([] {});
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
