/*
 * Checks when, on which thread and with what data a Callback runs its function. Without a worker
 * the call runs the function directly; with one it queues the reply and returns. The worker tests
 * therefore pass an empty task to invokeAndWait as a barrier before they read what a reply wrote.
 * The returned bool tells whether there was a function to run or queue.
 */
#include <gtest/gtest.h>

#include <future>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "framework/Callback.h"

namespace {

using framework::Callback;
using framework::Worker;

TEST(Callback, AnEmptyCallbackRunsNothingAndSaysSo) {
  Callback<void (*)(int)> none;
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none(7));
  auto worker = std::make_shared<Worker>("CallbackEmptyWorker");
  Callback<void (*)(int)> workerOnly(Callback<void (*)(int)>::Function(), worker);
  EXPECT_FALSE(workerOnly(7));  // a worker without a function still runs nothing
}

TEST(Callback, WithoutWorkerTheReplyRunsBeforeTheCallReturnsOnTheCallingThread) {
  std::thread::id ranOn;
  int seen = 0;
  Callback<void (*)(int)> reply([&](int value) {
    seen = value;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(reply(5));
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Callback, WithAWorkerTheReplyIsQueuedWithACopyOfTheAnswer) {
  auto worker = std::make_shared<Worker>("CallbackReplyWorker");
  worker->start();
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  worker->post([open] { open.wait(); });  // the reply cannot run before the gate opens

  std::list<int> received;
  std::thread::id ranOn;
  using ListReply = Callback<void (*)(const std::list<int>&)>;
  // Held on the heap so that reset can end its life while the reply is still queued. A reply that
  // kept just a reference would read a dead list, or show the 4 added below.
  auto answer = std::make_unique<std::list<int>>(std::list<int>{1, 2, 3});
  {
    ListReply reply(
        [&](const std::list<int>& values) {
          received = values;
          ranOn = std::this_thread::get_id();
        },
        worker);
    EXPECT_TRUE(reply(*answer));
  }  // the callback is gone...
  answer->push_back(4);
  answer.reset();  // ...and so is the answer the caller passed
  EXPECT_TRUE(received.empty());
  // The gate must open before the wait, or the worker would stay blocked and invokeAndWait would
  // never return. The empty task queues behind the reply, so received is complete when it is read.
  gate.set_value();
  worker->invokeAndWait([] {});
  EXPECT_EQ(received, (std::list<int>{1, 2, 3}));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  worker->stopAndJoin();
}

TEST(Callback, AnsweredOnItsOwnWorkerTheReplyStillWaitsItsTurn) {
  auto worker = std::make_shared<Worker>("CallbackOwnWorker");
  worker->start();
  std::vector<int> order;
  Callback<void (*)(int)> reply([&](int value) { order.push_back(value); }, worker);
  // Runs on the worker itself: 1 is posted, the reply queues 2 behind it, and 0 is pushed inline,
  // which gives 0, 1, 2.
  worker->invokeAndWait([&] {
    worker->post([&] { order.push_back(1); });
    reply(2);
    order.push_back(0);  // still inside the answering call
  });
  worker->invokeAndWait([] {});
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  worker->stopAndJoin();
}

TEST(Callback, CopiesShareFunctionAndWorker) {
  auto worker = std::make_shared<Worker>("CallbackCopyWorker");
  int calls = 0;
  Callback<void (*)(int)> original([&](int) { ++calls; }, nullptr);
  Callback<void (*)(int)> copy(original);
  copy(1);
  original(1);
  EXPECT_EQ(calls, 2);
  Callback<void (*)(int)> withWorker([&calls](int value) { calls += value; }, worker);
  Callback<void (*)(int)> copied = withWorker;
  EXPECT_EQ(copied.getWorker(), worker);
}

}  // namespace
