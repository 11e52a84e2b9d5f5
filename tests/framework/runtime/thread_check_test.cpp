// Methods bound to one thread check it: called on its thread (or while its
// worker has no thread) nothing happens; called anywhere else the check
// reports the method, the thread it belongs to and the calling thread, and
// by default ends the process.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ThreadCheck.h"
#include "framework/ThreadRoles.h"
#include "framework/Worker.h"

namespace {

using framework::ThreadRole;
using framework::Worker;

// Something with one method for each kind of check.
class Bound {
 public:
  explicit Bound(std::shared_ptr<Worker> worker) : m_Worker(std::move(worker)) {}
  void onItsWorker() { TARVOK_EXPECT_WORKER(m_Worker); }
  void onTheChunkThread() { TARVOK_EXPECT_THREAD(ThreadRole::GridChunkHelper); }

 private:
  std::shared_ptr<Worker> m_Worker;
};

// Records the checks that fire instead of ending the process, while it lives.
class RecordedFailures {
 public:
  RecordedFailures()
      : m_Previous(framework::threadcheck::setFailureHandler([this](const std::string& line) {
          std::lock_guard<std::mutex> lock(m_Mutex);
          m_Lines.push_back(line);
        })) {}
  ~RecordedFailures() { framework::threadcheck::setFailureHandler(m_Previous); }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
  framework::threadcheck::Failure m_Previous;
};

enum class Check { Worker, Role };
enum class Caller {
  ItsWorker,          // the worker the method belongs to
  TheRolesWorker,     // a worker made for the role the method names
  AnotherWorker,      // a running worker of another name
  TestThread,         // while the method's worker runs
  TestThreadNoStart,  // its worker never started
  TestThreadAfterJoin,
};

struct CheckCase {
  const char* name;
  Check check;
  Caller caller;
  // The line the check reports; empty: it must not fire.
  const char* expected;
};

class ThreadCheckCase : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ThreadCheckCase, FiresExactlyOnAWrongThread) {
#if !TARVOK_THREAD_CHECKS
  FAIL() << "This build leaves the thread checks out; the test builds must have them (TARVOK_THREAD_CHECKS)";
#endif
  const CheckCase& c = GetParam();
  RecordedFailures failures;
  auto own = std::make_shared<Worker>("CheckedWorker");
  auto roleWorker = std::make_shared<Worker>(ThreadRole::GridChunkHelper);
  auto other = std::make_shared<Worker>("OtherWorker");
  if (c.caller != Caller::TestThreadNoStart) own->start();
  roleWorker->start();
  other->start();
  if (c.caller == Caller::TestThreadAfterJoin) own->stopAndJoin();

  Bound bound(own);
  auto call = [&] {
    if (c.check == Check::Worker) bound.onItsWorker();
    else bound.onTheChunkThread();
  };
  switch (c.caller) {
    case Caller::ItsWorker:
      ASSERT_TRUE(own->invokeAndWait(call));
      break;
    case Caller::TheRolesWorker:
      ASSERT_TRUE(roleWorker->invokeAndWait(call));
      break;
    case Caller::AnotherWorker:
      ASSERT_TRUE(other->invokeAndWait(call));
      break;
    case Caller::TestThread:
    case Caller::TestThreadNoStart:
    case Caller::TestThreadAfterJoin:
      call();
      break;
  }
  own->stopAndJoin();
  roleWorker->stopAndJoin();
  other->stopAndJoin();

  const std::vector<std::string> lines = failures.lines();
  if (std::string_view(c.expected).empty()) {
    EXPECT_TRUE(lines.empty()) << lines.front();
  } else {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadCheckCase,
    ::testing::Values(
        CheckCase{"WorkerOnItsWorker", Check::Worker, Caller::ItsWorker, ""},
        CheckCase{"WorkerOnAnotherWorker", Check::Worker, Caller::AnotherWorker,
                  "{anonymous}::Bound::onItsWorker must run on \"CheckedWorker\" but ran on \"OtherWorker\""},
        CheckCase{"WorkerOnTheTestThread", Check::Worker, Caller::TestThread,
                  "{anonymous}::Bound::onItsWorker must run on \"CheckedWorker\" but ran on an unnamed thread"},
        // With no thread of its own nothing else can run the method: whoever
        // holds the object may (set-up before the start, release after the join).
        CheckCase{"WorkerNeverStarted", Check::Worker, Caller::TestThreadNoStart, ""},
        CheckCase{"WorkerJoined", Check::Worker, Caller::TestThreadAfterJoin, ""},
        CheckCase{"RoleOnTheRolesWorker", Check::Role, Caller::TheRolesWorker, ""},
        CheckCase{"RoleOnAnotherWorker", Check::Role, Caller::AnotherWorker,
                  "{anonymous}::Bound::onTheChunkThread must run on \"GridChunkHelper\" but ran on \"OtherWorker\""},
        CheckCase{"RoleOnTheTestThread", Check::Role, Caller::TestThread,
                  "{anonymous}::Bound::onTheChunkThread must run on \"GridChunkHelper\" but ran on an unnamed "
                  "thread"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// Without a handler a wrong-thread call ends the process after its error
// line, so no test run can pass over it.
TEST(ThreadCheckDeath, AWrongThreadEndsTheProcessWithTheErrorLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto own = std::make_shared<Worker>("CheckedWorker");
        own->start();
        Bound(own).onItsWorker();
      },
      "\\[error\\] \\{anonymous\\}::Bound::onItsWorker must run on \"CheckedWorker\" but ran on");
}

// The one list of roles: every role but None once, every thread name once,
// and a worker made for a role knows it on its thread.
TEST(ThreadRoles, EachRoleIsListedOnceUnderItsOwnName) {
  std::set<ThreadRole> roles;
  std::set<std::string_view> names;
  for (const framework::ThreadRoleInfo& info : framework::kThreadRoles) {
    EXPECT_NE(info.role, ThreadRole::None);
    EXPECT_TRUE(roles.insert(info.role).second) << info.threadName;
    EXPECT_TRUE(names.insert(info.threadName).second) << info.threadName;
    EXPECT_FALSE(info.threadName.empty());
    EXPECT_EQ(framework::roleNamed(info.threadName), info.role);
    EXPECT_EQ(framework::threadNameOf(info.role), info.threadName);
  }
  // The enumeration's last value closes the list.
  EXPECT_EQ(roles.size(), static_cast<std::size_t>(ThreadRole::UdpReceiveThread));
}

TEST(ThreadRoles, AWorkerKnowsItsRoleOnItsThreadOnly) {
  struct RoleCase {
    std::shared_ptr<Worker> worker;
    ThreadRole expected;
  };
  const std::vector<RoleCase> cases{
      {std::make_shared<Worker>(ThreadRole::World), ThreadRole::World},
      // By its role's thread name: the same role.
      {std::make_shared<Worker>(std::string("ProcessingWorker")), ThreadRole::ProcessingWorker},
      {std::make_shared<Worker>(std::string("SomeTestWorker")), ThreadRole::None},
  };
  for (const RoleCase& c : cases) {
    c.worker->start();
    ThreadRole seen = ThreadRole::None;
    bool renderThread = false;
    ASSERT_TRUE(c.worker->invokeAndWait([&] {
      seen = framework::currentThreadRole();
      renderThread = framework::isOnThreadOf(framework::kRenderThread);
    }));
    c.worker->stopAndJoin();
    EXPECT_EQ(seen, c.expected) << c.worker->getName();
    EXPECT_EQ(c.worker->getRole(), c.expected) << c.worker->getName();
    EXPECT_EQ(renderThread, c.expected == ThreadRole::World) << c.worker->getName();
  }
  EXPECT_EQ(framework::currentThreadRole(), ThreadRole::None);
  EXPECT_FALSE(framework::isOnThreadOf(ThreadRole::None));
}

}  // namespace
