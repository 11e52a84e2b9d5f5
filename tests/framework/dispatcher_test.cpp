/*
 * Sends small made-up messages through a MessageDispatcher and checks who hears them, in which
 * order and how often. A handler is connected for one message type, and send runs the handlers of
 * that id before it returns, on the calling thread. Each test builds its own dispatcher and lets
 * the handlers write into captured locals, so no state passes between tests. The first group
 * covers handlers that connect, disconnect, clear, send or throw in the middle of a delivery; the
 * second repeats such steps with several threads sending at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/MessageDispatcher.h"
#include "framework/messages/Message.h"

namespace {

using framework::MessageDispatcher;

// Made-up messages of this test, unknown to the game: their ids only pick
// dispatcher slots, low, high and the last one.
constexpr std::uint16_t kAlphaId = 3;
constexpr std::uint16_t kBetaId = 200;
constexpr std::uint16_t kSilentId = 17;
// Derived from the count, so it stays the last slot when the number of ids changes.
constexpr std::uint16_t kNumberedId = framework::messages::kMessageIdCount - 1;

using Alpha = framework::messages::Message<kAlphaId, framework::messages::kWorldMessage>;
using Beta = framework::messages::Message<kBetaId, framework::messages::kApplicationMessage>;
using Silent = framework::messages::Message<kSilentId, 0>;  // flags 0: no mask matches

// A message that carries a number, to see which send a handler served.
class Numbered : public framework::messages::Message<kNumberedId, framework::messages::kWorldMessage> {
 public:
  explicit Numbered(int n) : number(n) {}
  int number;
};

// The holder is looked up after the send, which shows that sending to an id without handlers does
// not create one either.
TEST(MessageDispatcher, AFreshDispatcherReachesNobodyAndBuildsNoSlot) {
  MessageDispatcher dispatcher;
  dispatcher.send(Alpha());
  EXPECT_EQ(dispatcher.holderOf(Alpha::id), nullptr);
}

// The final count is 1, not 2: a message sent while disabled is lost, not kept for later.
TEST(MessageDispatcher, DisablingStopsDeliveryWithoutDroppingSubscriptions) {
  MessageDispatcher dispatcher;
  int heard = 0;
  dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
  dispatcher.setDisabled(true);
  dispatcher.send(Alpha());
  EXPECT_EQ(heard, 0);
  dispatcher.setDisabled(false);
  dispatcher.send(Alpha());
  EXPECT_EQ(heard, 1);
}

// Three handlers are connected in all, but the last send must count 1. A 2 or 3 would mean that a
// subscription from before the clear had survived.
TEST(MessageDispatcher, ClearEndsEverySubscriptionAndConnectAfterwardsBuildsANewHolder) {
  MessageDispatcher dispatcher;
  int heard = 0;
  dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
  auto first = dispatcher.holderOf(Alpha::id);
  dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
  EXPECT_EQ(dispatcher.holderOf(Alpha::id), first);  // reused for the same id
  dispatcher.clear();
  dispatcher.send(Alpha());
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(dispatcher.holderOf(Alpha::id), nullptr);
  dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
  EXPECT_NE(dispatcher.holderOf(Alpha::id), nullptr);
  EXPECT_NE(dispatcher.holderOf(Alpha::id), first);
  dispatcher.send(Alpha());
  EXPECT_EQ(heard, 1);
}

// Beta is connected between the Alpha handlers, so "abc" shows that another id neither joins in
// nor disturbs the order.
TEST(MessageDispatcher, HandlersRunInConnectionOrderOnlyForTheirOwnId) {
  MessageDispatcher dispatcher;
  std::string order;
  dispatcher.connect<Alpha>([&](const Alpha&) { order += "a"; });
  dispatcher.connect<Beta>([&](const Beta&) { order += "B"; });
  dispatcher.connect<Alpha>([&](const Alpha&) { order += "b"; });
  dispatcher.connect<Alpha>([&](const Alpha&) { order += "c"; });
  dispatcher.send(Alpha());
  EXPECT_EQ(order, "abc");
  dispatcher.send(Beta());
  EXPECT_EQ(order, "abcB");
}

TEST(MessageDispatcher, AMessageWithFlagsZeroReachesNoHandler) {
  MessageDispatcher dispatcher;
  int heard = 0;
  dispatcher.connect<Silent>([&](const Silent&) { ++heard; });
  dispatcher.send(Silent());
  EXPECT_EQ(heard, 0);
}

TEST(MessageDispatcher, AHandlerConnectedDuringADeliveryHearsOnlyTheNextMessage) {
  MessageDispatcher dispatcher;
  std::vector<int> late;
  bool connected = false;
  dispatcher.connect<Numbered>([&](const Numbered&) {
    // Without this guard every delivery would connect one more handler. Message 1 connects the
    // late handler, which misses it; message 2 returns here and then reaches the late one, so the
    // list is {2}.
    if (connected) return;
    connected = true;
    dispatcher.connect<Numbered>([&](const Numbered& m) { late.push_back(m.number); });
  });
  dispatcher.send(Numbered(1));
  dispatcher.send(Numbered(2));
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(MessageDispatcher, AHandlerThatDisconnectsALaterOneBeforeItsTurnSilencesIt) {
  MessageDispatcher dispatcher;
  // Declared first because the earlier handler captures it by reference; it is filled in before
  // the first send. The second send disconnects it again, which does nothing on a connection that
  // has already ended.
  boost::signals2::connection later;
  int laterHeard = 0;
  dispatcher.connect<Alpha>([&](const Alpha&) { later.disconnect(); });
  later = dispatcher.connect<Alpha>([&](const Alpha&) { ++laterHeard; });
  dispatcher.send(Alpha());
  dispatcher.send(Alpha());
  EXPECT_EQ(laterHeard, 0);
}

// If nested sends were queued until the outer one ended, the trace would be "[a1]a2b1b2" instead.
TEST(MessageDispatcher, ANestedSendIsDeliveredCompletelyBeforeTheOuterGoesOn) {
  MessageDispatcher dispatcher;
  std::string trace;
  dispatcher.connect<Alpha>([&](const Alpha&) {
    trace += "[a1";
    dispatcher.send(Beta());
    trace += "]";
  });
  dispatcher.connect<Alpha>([&](const Alpha&) { trace += "a2"; });
  dispatcher.connect<Beta>([&](const Beta&) { trace += "b1"; });
  dispatcher.connect<Beta>([&](const Beta&) { trace += "b2"; });
  dispatcher.send(Alpha());
  EXPECT_EQ(trace, "[a1b1b2]a2");
}

TEST(MessageDispatcher, AThrowingHandlerReachesTheSenderAndSkipsTheRestOfThatMessage) {
  MessageDispatcher dispatcher;
  int after = 0;
  bool thrown = false;
  dispatcher.connect<Alpha>([&](const Alpha&) {
    // Only the first delivery throws, so the second send can show that the handler behind it is
    // still connected and gets its turn.
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("handler failed");
    }
  });
  dispatcher.connect<Alpha>([&](const Alpha&) { ++after; });
  EXPECT_THROW(dispatcher.send(Alpha()), std::runtime_error);
  EXPECT_EQ(after, 0);
  dispatcher.send(Alpha());  // the dispatcher is not left locked
  EXPECT_EQ(after, 1);
  // These two calls have no expectation of their own: a lock still held after the exception would
  // make them hang.
  dispatcher.connect<Beta>([](const Beta&) {});
  dispatcher.clear();
}

// The Beta handler is there to show that a clear made while Alpha is being delivered also ends the
// subscriptions of other ids.
TEST(MessageDispatcher, AHandlerMayClearTheDispatcherThatIsDeliveringToIt) {
  MessageDispatcher dispatcher;
  int rest = 0;
  int later = 0;
  dispatcher.connect<Alpha>([&](const Alpha&) { dispatcher.clear(); });
  dispatcher.connect<Alpha>([&](const Alpha&) { ++rest; });
  dispatcher.connect<Beta>([&](const Beta&) { ++later; });
  dispatcher.send(Alpha());  // no self-deadlock; the disconnected rest is skipped
  EXPECT_EQ(rest, 0);
  dispatcher.send(Alpha());
  dispatcher.send(Beta());
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(later, 0);
}

TEST(MessageDispatcher, TrackedObjectsThatExpireEndTheirSubscription) {
  MessageDispatcher dispatcher;
  int heard = 0;
  auto owner = std::make_shared<int>(0);
  framework::opWrapper_templ<Alpha>::Slot slot([&](const Alpha&) { ++heard; });
  // The slot holds only a weak reference, so owner.reset() destroys the object and the second send
  // finds it expired. The handler never touches the object; its lifetime alone decides, and the
  // count stays at 1.
  slot.track_foreign(std::weak_ptr<int>(owner));
  dispatcher.connect<Alpha>(slot);
  dispatcher.send(Alpha());
  owner.reset();
  dispatcher.send(Alpha());
  EXPECT_EQ(heard, 1);
}

// --- several threads ---

TEST(MessageDispatcherThreads, SendsFromSeveralThreadsWhileAnotherConnects) {
  MessageDispatcher dispatcher;
  constexpr int kSenders = 4;
  constexpr int kSends = 2000;
  // Atomic because the handlers run on whichever thread sends, so several can count at the same
  // time.
  std::atomic<int> early{0};
  std::atomic<int> lateTotal{0};
  dispatcher.connect<Numbered>([&](const Numbered&) { ++early; });
  // Holds all threads back until every one has been created, so that the connects really overlap
  // the sends.
  std::atomic<bool> go{false};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kSends; ++i) {
        dispatcher.send(Numbered(i));
        dispatcher.send(Alpha());
      }
    });
  }
  std::thread connector([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 100; ++i) {
      dispatcher.connect<Numbered>([&](const Numbered&) { ++lateTotal; });
      dispatcher.connect<Alpha>([&](const Alpha&) { ++lateTotal; });
    }
  });
  go = true;
  for (auto& t : senders) t.join();
  connector.join();
  // Connected before any thread started, this handler must hear every Numbered message: 4 * 2000 =
  // 8000, however the connects interleave.
  EXPECT_EQ(early.load(), kSenders * kSends);
  // Only an upper bound, since timing decides how much each late handler hears. At most, 100
  // handlers of each of the two types hear all 8000 messages of their type, 1600000 calls.
  EXPECT_LE(lateTotal.load(), 2 * 100 * kSenders * kSends);
  const int before = lateTotal.load();
  dispatcher.send(Numbered(0));
  // The extra message is a Numbered one, so it adds 100 and not 200: the late Alpha handlers stay
  // silent.
  EXPECT_EQ(lateTotal.load(), before + 100);  // every late handler is in by now
}

// Each Alpha leads to a Beta and that to a Numbered, three sends deep on one thread. Four threads
// with 1000 sends each give 4000 Beta deliveries; a deadlock would show as a join that never
// returns.
TEST(MessageDispatcherThreads, NestedSendsOnSeveralThreadsDoNotDeadlock) {
  MessageDispatcher dispatcher;
  std::atomic<int> inner{0};
  dispatcher.connect<Alpha>([&](const Alpha&) { dispatcher.send(Beta()); });
  dispatcher.connect<Beta>([&](const Beta&) {
    ++inner;
    dispatcher.send(Numbered(1));
  });
  dispatcher.connect<Numbered>([](const Numbered&) {});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) dispatcher.send(Alpha());
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(inner.load(), 4000);
}

TEST(MessageDispatcherThreads, ClearAndConnectFromHandlersWhileOtherThreadsSend) {
  MessageDispatcher dispatcher;
  std::atomic<int> heard{0};
  std::atomic<bool> stop{false};
  // Adds one Alpha and one Beta handler. The Beta handler ends all subscriptions, its own
  // included, and leaves a single new Alpha handler, so the next Beta finds nobody until reconnect
  // runs again.
  auto reconnect = [&] {
    dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
    dispatcher.connect<Beta>([&](const Beta&) {
      dispatcher.clear();  // from inside a delivery
      dispatcher.connect<Alpha>([&](const Alpha&) { ++heard; });
    });
  };
  reconnect();
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t) {
    senders.emplace_back([&] {
      while (!stop) dispatcher.send(Alpha());
    });
  }
  std::thread clearer([&] {
    for (int i = 0; i < 300; ++i) {
      dispatcher.send(Beta());
      // Reconnecting every third round gives a cycle: one Beta clears from inside its delivery,
      // the next two reach no handler, and then the handlers are put back.
      if (i % 3 == 0) reconnect();
    }
    // Set only after the last round, so the senders keep delivering during every clear and
    // connect.
    stop = true;
  });
  clearer.join();
  for (auto& t : senders) t.join();
  // Read after all joins, when nothing else can raise the count. The last clearing Beta left an
  // Alpha handler behind, so one more send must be heard.
  const int before = heard.load();
  dispatcher.send(Alpha());
  EXPECT_GT(heard.load(), before);  // still usable after all of it
}

}  // namespace
