// A send posted to a worker: the entity hears the message on the worker's
// thread, in the order one thread posted, even when the poster dropped its
// handle before the worker came to it; a stopped worker takes nothing and
// keeps nothing of the entity.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/Entity.h"
#include "framework/PostedSend.h"
#include "framework/Worker.h"
#include "framework/messages/Message.h"
#include "support/WorkerGate.h"

namespace posted_send_test {

using framework::Entity;
using framework::Worker;
namespace fm = framework::messages;

// A made-up message; its id only picks a dispatcher slot.
constexpr std::uint16_t kNumberedId = 43;
class Numbered : public fm::Message<kNumberedId, fm::kWorldMessage> {
 public:
  explicit Numbered(int n) : number(n) {}
  int number;
};

// What the entity heard, and whether each message arrived on the worker.
struct Heard {
  std::mutex lock;
  std::vector<int> numbers;
  bool allOnWorker = true;
};

using Gate = testsupport::WorkerGate;

class PostedSend : public ::testing::Test {
 protected:
  void SetUp() override {
    worker = std::make_shared<Worker>(std::string("PostedSendTest"));
    worker->start();
    entity = std::make_shared<Entity>(Entity::Position(), nullptr);
    std::weak_ptr<Worker> weakWorker = worker;
    const std::shared_ptr<Heard> into = heard;
    entity->connect<Numbered>([into, weakWorker](const Numbered& message) {
      const std::shared_ptr<Worker> on = weakWorker.lock();
      std::lock_guard<std::mutex> lock(into->lock);
      into->numbers.push_back(message.number);
      into->allOnWorker = into->allOnWorker && on && on->isCurrentThread();
    });
  }
  void TearDown() override { worker->stopAndJoin(); }

  std::vector<int> numbers() {
    std::lock_guard<std::mutex> lock(heard->lock);
    return heard->numbers;
  }
  bool allOnWorker() {
    std::lock_guard<std::mutex> lock(heard->lock);
    return heard->allOnWorker;
  }

  std::shared_ptr<Worker> worker;
  std::shared_ptr<Entity> entity;
  const std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(PostedSend, TheEntityHearsEachMessageOnTheWorkerInTheOrderPosted) {
  std::thread poster([this] {
    for (int n = 1; n <= 50; ++n) EXPECT_TRUE(framework::postSend(*worker, entity, Numbered(n)));
  });
  poster.join();
  ASSERT_TRUE(worker->invokeAndWait([] {}));
  std::vector<int> expected;
  for (int n = 1; n <= 50; ++n) expected.push_back(n);
  EXPECT_EQ(numbers(), expected);
  EXPECT_TRUE(allOnWorker());
}

TEST_F(PostedSend, TheQueuedSendKeepsTheEntityThatItsPosterDropped) {
  std::weak_ptr<Entity> weak = entity;
  {
    Gate gate(*worker);
    ASSERT_TRUE(framework::postSend(*worker, entity, Numbered(7)));
    entity.reset();
    EXPECT_FALSE(weak.expired()) << "the queued send holds the entity";
  }
  ASSERT_TRUE(worker->invokeAndWait([] {}));
  EXPECT_EQ(numbers(), std::vector<int>{7});
  EXPECT_TRUE(allOnWorker());
  EXPECT_TRUE(weak.expired()) << "the send has run and let the entity go";
}

TEST_F(PostedSend, NothingIsTakenWithoutATargetOrByAStoppedWorker) {
  EXPECT_FALSE(framework::postSend(*worker, nullptr, Numbered(1)));
  worker->stopAndJoin();
  std::weak_ptr<Entity> weak = entity;
  EXPECT_FALSE(framework::postSend(*worker, entity, Numbered(2)));
  entity.reset();
  EXPECT_TRUE(weak.expired()) << "a refused send keeps nothing of the entity";
  EXPECT_TRUE(numbers().empty());
}

}  // namespace posted_send_test
