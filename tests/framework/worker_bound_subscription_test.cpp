// Subscriptions bound to a worker: a send on the worker runs the handler at
// once, a send from another thread posts a copy there; a posted copy finds
// nobody once its owner or its subscription has gone; nested sends, the
// order of one sender's messages and the flags mask hold as for the
// ordinary subscriptions.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/MessageDispatcher.h"
#include "framework/Worker.h"
#include "framework/messages/Message.h"
#include "support/WorkerGate.h"

namespace worker_bound_subscription_test {

using framework::MessageDispatcher;
using framework::Worker;
namespace fm = framework::messages;

// Made-up messages of this test; their ids only pick dispatcher slots.
constexpr std::uint16_t kNumberedId = 40;
constexpr std::uint16_t kEchoId = 41;
constexpr std::uint16_t kUnflaggedId = 42;

class Numbered : public fm::Message<kNumberedId, fm::kWorldMessage> {
 public:
  Numbered(int from, int n) : sender(from), number(n) {}
  int sender;
  int number;
};
using Echo = fm::Message<kEchoId, fm::kWorldMessage>;
class Unflagged : public fm::Message<kUnflaggedId, 0> {  // flags 0: no mask matches
 public:
  Unflagged(int from, int n) : sender(from), number(n) {}
  int sender;
  int number;
};

using Gate = testsupport::WorkerGate;

// What the handlers saw, kept apart from the receiver so that it outlives it.
struct Heard {
  std::mutex lock;
  std::vector<std::string> entries;
  std::atomic<int> count{0};
  std::atomic<bool> offWorker{false};

  void add(const std::string& entry) {
    std::lock_guard<std::mutex> guard(lock);
    entries.push_back(entry);
  }
  std::vector<std::string> all() {
    std::lock_guard<std::mutex> guard(lock);
    return entries;
  }
};

// A receiver whose subscription binds it by a plain pointer and follows its
// life (as connectTracked does): a posted copy that ran after it is gone
// would read freed memory, which the address sanitizer reports.
struct Receiver {
  Receiver(std::shared_ptr<Heard> into, Worker& on) : heard(std::move(into)), worker(on) {}
  template <class M>
  void on(const M& message) {
    if (!worker.isCurrentThread()) heard->offWorker = true;
    heard->add(std::to_string(message.sender) + ":" + std::to_string(message.number));
    ++heard->count;
  }
  std::shared_ptr<Heard> heard;
  Worker& worker;
};

template <class M>
boost::signals2::connection subscribe(MessageDispatcher& dispatcher, const std::shared_ptr<Worker>& worker,
                                 const std::shared_ptr<Receiver>& receiver) {
  Receiver* self = receiver.get();
  typename framework::opWrapper_templ<M>::Slot slot([self](const M& message) { self->on(message); });
  slot.track_foreign(std::weak_ptr<Receiver>(receiver));
  return dispatcher.connectOn<M>(worker, slot);
}

class BoundSubscription : public ::testing::Test {
 protected:
  void SetUp() override { worker->start(); }
  void TearDown() override {
    dispatcher.clear();
    worker->stopAndJoin();
  }
  // Everything posted to the worker so far has run.
  void drain() { ASSERT_TRUE(worker->invokeAndWait([] {})); }

  std::shared_ptr<Worker> worker = std::make_shared<Worker>(std::string("BoundTestWorker"));
  MessageDispatcher dispatcher;
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

enum class From { TheWorker, AnotherThread };
enum class Meanwhile { Nothing, OwnerGone, SubscriptionCut, DispatcherCleared };

struct DeliveryCase {
  const char* name;
  From from;
  Meanwhile meanwhile;  // between the send and the handler's turn
  bool flagged;         // false: flags sharing no bit with the mask
  bool handled;
  bool insideTheSend;
};

TEST_F(BoundSubscription, RunsAtOnceOnItsWorkerAndLaterThereFromAnywhereElse) {
  for (const DeliveryCase& c : {
           DeliveryCase{"sent on the worker: at once", From::TheWorker, Meanwhile::Nothing, true, true, true},
           DeliveryCase{"sent elsewhere: later, on the worker", From::AnotherThread, Meanwhile::Nothing, true, true,
                        false},
           DeliveryCase{"receiver gone before its turn", From::AnotherThread, Meanwhile::OwnerGone, true, false, false},
           DeliveryCase{"subscription cut before its turn", From::AnotherThread, Meanwhile::SubscriptionCut, true,
                        false, false},
           DeliveryCase{"dispatcher cleared before its turn", From::AnotherThread, Meanwhile::DispatcherCleared, true,
                        false, false},
           DeliveryCase{"no flag in the mask, on the worker", From::TheWorker, Meanwhile::Nothing, false, false,
                        false},
           DeliveryCase{"no flag in the mask, elsewhere", From::AnotherThread, Meanwhile::Nothing, false, false,
                        false},
       }) {
    SCOPED_TRACE(c.name);
    heard = std::make_shared<Heard>();
    auto receiver = std::make_shared<Receiver>(heard, *worker);
    boost::signals2::connection subscription = c.flagged ? subscribe<Numbered>(dispatcher, worker, receiver)
                                                         : subscribe<Unflagged>(dispatcher, worker, receiver);
    auto send = [&] {
      if (c.flagged) {
        dispatcher.send(Numbered(0, 1));
      } else {
        dispatcher.send(Unflagged(0, 1));
      }
    };
    int heardInside = -1;
    if (c.from == From::TheWorker) {
      ASSERT_TRUE(worker->invokeAndWait([&] {
        send();
        heardInside = heard->count.load();
      }));
    } else {
      Gate gate(*worker);
      send();
      heardInside = heard->count.load();
      if (c.meanwhile == Meanwhile::OwnerGone) receiver.reset();
      if (c.meanwhile == Meanwhile::SubscriptionCut) subscription.disconnect();
      if (c.meanwhile == Meanwhile::DispatcherCleared) dispatcher.clear();
    }
    drain();
    EXPECT_EQ(c.insideTheSend ? 1 : 0, heardInside);
    EXPECT_EQ(c.handled ? 1 : 0, heard->count.load());
    EXPECT_FALSE(heard->offWorker.load());
    dispatcher.clear();
  }
}

TEST_F(BoundSubscription, WithoutAWorkerItIsAnOrdinarySubscription) {
  auto receiver = std::make_shared<Receiver>(heard, *worker);
  subscribe<Numbered>(dispatcher, nullptr, receiver);
  dispatcher.send(Numbered(0, 1));
  EXPECT_EQ(1, heard->count.load()) << "inside the send";
  EXPECT_TRUE(heard->offWorker.load()) << "on the sender's thread";
}

// A bound handler that sends again on its worker is heard out, by bound and
// ordinary handlers alike, before it goes on: a nested re-send works as it
// does without a worker, wherever the first message came from.
TEST_F(BoundSubscription, ANestedSendFromABoundHandlerIsDeliveredBeforeItGoesOn) {
  std::vector<std::string> trace;  // written on the worker only
  dispatcher.connectOn<Numbered>(worker, [&](const Numbered& message) {
    trace.push_back("[" + std::to_string(message.number));
    dispatcher.send(Echo());
    trace.push_back("]");
  });
  dispatcher.connectOn<Echo>(worker, [&](const Echo&) { trace.push_back("bound echo"); });
  dispatcher.connect<Echo>([&](const Echo&) { trace.push_back("echo"); });
  dispatcher.send(Numbered(0, 1));
  drain();
  ASSERT_TRUE(worker->invokeAndWait([&] { dispatcher.send(Numbered(0, 2)); }));
  EXPECT_EQ((std::vector<std::string>{"[1", "bound echo", "echo", "]", "[2", "bound echo", "echo", "]"}), trace);
}

// Each sender's messages arrive in the order it sent them, and the bound
// handlers of one message in the order they were connected.
TEST_F(BoundSubscription, KeepsTheOrderOfEachSenderAndOfTheHandlers) {
  constexpr int kSenders = 3;
  constexpr int kSends = 300;
  std::vector<std::string> trace;  // written on the worker only
  dispatcher.connectOn<Numbered>(worker, [&](const Numbered& m) {
    trace.push_back("a" + std::to_string(m.sender) + ":" + std::to_string(m.number));
  });
  dispatcher.connectOn<Numbered>(worker, [&](const Numbered& m) {
    trace.push_back("b" + std::to_string(m.sender) + ":" + std::to_string(m.number));
  });
  {
    Gate gate(*worker);
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
      senders.emplace_back([&, s] {
        for (int i = 0; i < kSends; ++i) dispatcher.send(Numbered(s, i));
      });
    }
    for (auto& sender : senders) sender.join();
  }
  drain();
  ASSERT_EQ(2u * kSenders * kSends, trace.size());
  // Where each handler heard each message; the other senders' copies may
  // fall between a message's two handlers.
  std::map<std::string, std::size_t> heardAt;
  std::map<std::string, int> next;  // per handler and sender
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const std::string handler = trace[i].substr(0, 1);
    const std::string message = trace[i].substr(1);
    heardAt[trace[i]] = i;
    const std::string sender = handler + message.substr(0, message.find(':'));
    EXPECT_EQ(next[sender]++, std::stoi(message.substr(message.find(':') + 1))) << trace[i];
  }
  for (int s = 0; s < kSenders; ++s) {
    for (int n = 0; n < kSends; ++n) {
      const std::string message = std::to_string(s) + ":" + std::to_string(n);
      EXPECT_LT(heardAt.at("a" + message), heardAt.at("b" + message)) << message;
    }
  }
}

// Once its worker has ended for good, a message sent from elsewhere is
// dropped, and the queue keeps nothing of it.
TEST_F(BoundSubscription, AMessageForAnEndedWorkerIsDroppedAndNothingOfItIsKept) {
  auto ended = std::make_shared<Worker>(std::string("EndedTestWorker"));
  ended->start();
  ended->stopAndJoin();
  auto receiver = std::make_shared<Receiver>(heard, *ended);
  subscribe<Numbered>(dispatcher, ended, receiver);
  const long owners = receiver.use_count();
  dispatcher.send(Numbered(0, 1));
  EXPECT_EQ(0, heard->count.load());
  EXPECT_EQ(owners, receiver.use_count());
  std::weak_ptr<Receiver> watch = receiver;
  receiver.reset();
  EXPECT_TRUE(watch.expired());
}

// Subscriptions made while other threads send to them, and cut while their
// copies wait in the queue: a waiting copy is not heard after the cut (run
// under the thread sanitizer too).
TEST_F(BoundSubscription, ConnectsAndCutsWhileOtherThreadsSend) {
  std::atomic<bool> stop{false};
  std::atomic<int> afterCut{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < 2; ++s) {
    senders.emplace_back([&, s] {
      for (int i = 0; !stop; ++i) dispatcher.send(Numbered(s, i));
    });
  }
  for (int round = 0; round < 200; ++round) {
    auto cut = std::make_shared<std::atomic<bool>>(false);
    boost::signals2::connection subscription = dispatcher.connectOn<Numbered>(worker, [cut, &afterCut](const Numbered&) {
      if (cut->load()) ++afterCut;
    });
    // Cut on the worker, between its deliveries, so that a delivery running
    // on it cannot straddle the cut.
    ASSERT_TRUE(worker->invokeAndWait([&] {
      subscription.disconnect();
      cut->store(true);
    }));
  }
  stop = true;
  for (auto& sender : senders) sender.join();
  drain();
  EXPECT_EQ(0, afterCut.load());
}

}  // namespace worker_bound_subscription_test
