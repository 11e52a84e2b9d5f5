#pragma once
// Methods that belong to one thread say so with a check at their top:
//
//   TARVOK_EXPECT_THREAD(ThreadRole::ProcessingWorker);  // a role's thread
//   TARVOK_EXPECT_WORKER(getWorker());                   // this worker's thread
//
// A worker with no thread (never started, or stopped and drained) leaves its
// objects to whoever holds them, since nothing else can run them then: the
// exit sequence releases them on the main thread after the join.
//
// Builds with TARVOK_THREAD_CHECKS (the CMake option, on for Debug and
// RelWithDebInfo, the builds the tests run in) log a wrong-thread call as an
// "[error] " line naming the method, the expected thread and the calling
// one, and then abort, so that no test passes over it. Release builds leave
// the checks out and cost nothing.
#include <functional>
#include <memory>
#include <string>

#include "framework/ThreadRoles.h"

namespace framework {

class Worker;

namespace threadcheck {

// What follows the error line; the default aborts. Tests of the checks
// themselves set one that records instead. Returns the previous handler.
using Failure = std::function<void(const std::string& line)>;
Failure setFailureHandler(Failure failure);

// The error line's text (without the level prefix), for a method named as
// __PRETTY_FUNCTION__ names it.
std::string describe(const char* method, const std::string& expected);

void wrongRole(ThreadRole expected, const char* method);
void wrongWorker(const Worker& expected, const char* method);
bool isWorkersTurn(const Worker& worker);

inline void expectRole(ThreadRole role, const char* method) {
  if (!isOnThreadOf(role)) wrongRole(role, method);
}
inline void expectWorker(const Worker* worker, const char* method) {
  if (worker && !isWorkersTurn(*worker)) wrongWorker(*worker, method);
}
inline void expectWorker(const std::shared_ptr<Worker>& worker, const char* method) {
  expectWorker(worker.get(), method);
}

}  // namespace threadcheck
}  // namespace framework

#if TARVOK_THREAD_CHECKS
#define TARVOK_EXPECT_THREAD(role) ::framework::threadcheck::expectRole((role), __PRETTY_FUNCTION__)
#define TARVOK_EXPECT_WORKER(worker) ::framework::threadcheck::expectWorker((worker), __PRETTY_FUNCTION__)
#else
#define TARVOK_EXPECT_THREAD(role) ((void)0)
#define TARVOK_EXPECT_WORKER(worker) ((void)0)
#endif
