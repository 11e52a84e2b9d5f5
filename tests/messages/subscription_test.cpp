// A handler subscribed on another object's dispatcher must end with its own
// object: after the object is gone it is never called again, and while it
// runs the object cannot die under it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/MessageDispatcher.h"
#include "framework/messages/Subscription.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

namespace fm = framework::messages;
using Position = fm::PositionMessage;

// Stands for a protection that follows its station's position.
class Follower {
 public:
  // The counter is borrowed and must outlive the follower, which is why the tests declare it
  // first.
  explicit Follower(std::atomic<int>* calls) : m_Calls(calls) {}
  ~Follower() { m_Alive = false; }

  void onPosition(const Position& message) {
    EXPECT_TRUE(m_Alive) << "called on a destroyed follower";
    m_Last = message.getVector();
    m_Calls->fetch_add(1);
  }

 private:
  std::atomic<int>* m_Calls;
  bool m_Alive = true;
  framework::Vector4d m_Last;
};

TEST(TrackedSubscription, EndsWithItsOwnerEvenWhenTheConnectionIsDropped) {
  framework::MessageDispatcher station;
  std::atomic<int> calls{0};
  auto follower = std::make_shared<Follower>(&calls);
  auto connection = fm::connectTracked(station, follower, &Follower::onPosition);

  station.send(Position(framework::Vector4d(1, 2, 3, 0)));
  EXPECT_EQ(calls.load(), 1);

  follower.reset();
  // The connection object is still held here, so only the follower's end can keep the handler from
  // running.
  station.send(Position(framework::Vector4d(4, 5, 6, 0)));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_FALSE(connection.connected()) << "an expired subscription is dropped";
}

TEST(TrackedSubscription, AScopedConnectionEndsItWhenTheOwnerStopsEarlier) {
  framework::MessageDispatcher station;
  std::atomic<int> calls{0};
  auto follower = std::make_shared<Follower>(&calls);
  {
    // Leaving the block disconnects the handler while the follower is still alive, so the count
    // stays at 1 for a reason other than expiry.
    fm::ScopedConnection kept = fm::connectTracked(station, follower, &Follower::onPosition);
    station.send(Position(framework::Vector4d()));
  }
  station.send(Position(framework::Vector4d()));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(follower.use_count(), 1) << "the subscription never owned the follower";
}

TEST(TrackedSubscription, TheOwnerCannotDieWhileItsHandlerRuns) {
  framework::MessageDispatcher station;
  std::atomic<int> calls{0};
  std::atomic<bool> inHandler{false};
  std::atomic<bool> released{false};
  auto follower = std::make_shared<Follower>(&calls);
  // The handler captures the test's locals by reference, so the sender must be joined before they
  // go out of scope.
  auto connection = fm::connectTracked<Position>(station, follower, [&](const Position&) {
    inHandler = true;
    while (!released) std::this_thread::yield();
    EXPECT_EQ(calls.load(), 0);
  });

  // The handler spins until it is released, so the send needs a thread of its own; on this one it
  // would never return.
  std::thread sender([&] { station.send(Position(framework::Vector4d())); });
  while (!inHandler) std::this_thread::yield();
  // A weak pointer watches the follower without adding to what keeps it alive.
  std::weak_ptr<Follower> watch = follower;
  follower.reset();
  // A failure here must not leave the test early, because the handler would spin on and the thread
  // would be destroyed unjoined.
  EXPECT_FALSE(watch.expired()) << "the running handler holds its owner";
  released = true;
  sender.join();
  // Checked only after the join, when the send has returned and given up its hold on the follower.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
