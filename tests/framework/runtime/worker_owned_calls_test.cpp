// Calls posted for an owner hold it weakly: they run while it lives, are
// skipped once it is gone, and never keep it alive while they wait.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/Worker.h"

namespace {

using framework::Worker;

// What an owner was asked to record, and on which thread; it outlives the
// owner, so a call that ran on a gone owner shows here too.
struct Record {
  std::vector<int> values;
  std::thread::id lastThread;
};

class Owner {
 public:
  explicit Owner(std::shared_ptr<Record> record) : m_Record(std::move(record)) {}
  // Touched only on the worker.
  void record(int value) {
    m_Record->values.push_back(value);
    m_Record->lastThread = std::this_thread::get_id();
  }

 private:
  std::shared_ptr<Record> m_Record;
};

// Holds a started worker still until opened (or the test ends), so that
// what the test posts waits in the queue.
class HeldWorker {
 public:
  explicit HeldWorker(const char* name) : worker(name) {
    worker.start();
    std::shared_future<void> open = m_Gate.get_future().share();
    worker.post([open] { open.wait(); });
  }
  ~HeldWorker() {
    release();
    worker.stopAndJoin();
  }
  void release() {
    if (m_Open) return;
    m_Open = true;
    m_Gate.set_value();
  }
  // Everything posted before has run.
  void drain() { ASSERT_TRUE(worker.invokeAndWait([] {})); }

  Worker worker;

 private:
  std::promise<void> m_Gate;
  bool m_Open = false;
};

struct OwnedCallCase {
  const char* name;
  bool passWeak;        // the owner given as a weak pointer (else shared)
  bool memberFunction;  // a member function (else a callable taking the owner)
  bool ownerLives;      // the owner still lives when the call's turn comes
};

class OwnedCall : public ::testing::TestWithParam<OwnedCallCase> {};

TEST_P(OwnedCall, RunsOnlyWhileItsOwnerLivesAndNeverKeepsItAlive) {
  const OwnedCallCase& c = GetParam();
  HeldWorker held("OwnedCallWorker");
  auto record = std::make_shared<Record>();
  auto owner = std::make_shared<Owner>(record);
  std::weak_ptr<Owner> watch = owner;

  auto callable = [](Owner& o, int value) { o.record(value); };
  if (c.memberFunction) {
    if (c.passWeak) held.worker.postWhileAlive(watch, &Owner::record, 7);
    else held.worker.postWhileAlive(owner, &Owner::record, 7);
  } else {
    if (c.passWeak) held.worker.postWhileAlive(watch, callable, 7);
    else held.worker.postWhileAlive(owner, callable, 7);
  }

  std::shared_ptr<Owner> kept;
  if (c.ownerLives) kept = owner;
  owner.reset();
  // The queued call must not be what keeps the owner alive.
  EXPECT_EQ(watch.expired(), !c.ownerLives);

  held.release();
  held.drain();
  if (c.ownerLives) {
    EXPECT_EQ(record->values, std::vector<int>{7});
    EXPECT_NE(record->lastThread, std::this_thread::get_id()) << "the call ran on the posting thread";
  } else {
    EXPECT_TRUE(record->values.empty()) << "the call ran without its owner";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnedCall,
                         ::testing::Values(OwnedCallCase{"CallableSharedAlive", false, false, true},
                                           OwnedCallCase{"CallableSharedGone", false, false, false},
                                           OwnedCallCase{"CallableWeakAlive", true, false, true},
                                           OwnedCallCase{"CallableWeakGone", true, false, false},
                                           OwnedCallCase{"MemberSharedAlive", false, true, true},
                                           OwnedCallCase{"MemberSharedGone", false, true, false},
                                           OwnedCallCase{"MemberWeakAlive", true, true, true},
                                           OwnedCallCase{"MemberWeakGone", true, true, false}),
                         [](const ::testing::TestParamInfo<OwnedCallCase>& info) { return info.param.name; });

TEST(OwnedInvoke, RunsAtOnceOnItsOwnThreadAndQueuesFromOthers) {
  HeldWorker held("OwnedInvokeWorker");
  auto record = std::make_shared<Record>();
  auto owner = std::make_shared<Owner>(record);
  // From another thread: queued behind the gate, like a post.
  held.worker.invokeWhileAlive(owner, [&held, owner](Owner& o) {
    o.record(1);
    // On its own thread: inside this call, before anything queued after it.
    held.worker.post([owner] { owner->record(4); });
    held.worker.invokeWhileAlive(owner, [](Owner& inner) { inner.record(2); });
    o.record(3);
  });
  EXPECT_TRUE(record->values.empty());  // the gate still holds the worker
  held.release();
  // The first drain may be queued before the call posts 4; once it has run,
  // the call has too, so 4 is queued ahead of the second.
  held.drain();
  held.drain();
  EXPECT_EQ(record->values, (std::vector<int>{1, 2, 3, 4}));
}

TEST(OwnedInvoke, SkipsAGoneOwnerEvenOnItsOwnThread) {
  HeldWorker held("OwnedInvokeGoneWorker");
  held.release();
  auto record = std::make_shared<Record>();
  ASSERT_TRUE(held.worker.invokeAndWait([&] {
    std::weak_ptr<Owner> gone = std::make_shared<Owner>(record);
    held.worker.invokeWhileAlive(gone, &Owner::record, 5);
  }));
  EXPECT_TRUE(record->values.empty());
}

}  // namespace
