/*
 * Turns a failed thread check into an error line, then calls the failure handler. wrongRole and
 * wrongWorker differ only in where the expected name comes from; both build the text with describe
 * and pass it to fail. One mutex-guarded handler serves the whole process, and an empty one means
 * abort.
 */
#include "framework/ThreadCheck.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "framework/Worker.h"
#include "framework/platform/Logging.h"
#include "framework/platform/ThreadName.h"

namespace framework::threadcheck {

namespace {

struct FailureHolder {
  std::mutex mutex;
  Failure failure;

  static FailureHolder& get() {
    static FailureHolder holder;
    return holder;
  }
};

// "void framework::Entity::process()" -> "framework::Entity::process"
std::string methodName(const char* prettyFunction) {
  // The parameter list goes first because it may hold spaces: "void a::B::f(int x)" becomes "void
  // a::B::f", then "a::B::f".
  std::string name(prettyFunction);
  const std::size_t open = name.find('(');
  if (open != std::string::npos) name.erase(open);
  const std::size_t space = name.rfind(' ');
  if (space != std::string::npos) name.erase(0, space + 1);
  return name;
}

std::string callingThread() {
  const std::string& name = platform::currentThreadName();
  return name.empty() ? std::string("an unnamed thread") : "\"" + name + "\"";
}

void fail(const std::string& text) {
  GRELK_ERROR(text);
  // Also where a test run shows it, whatever the log file is.
  std::fprintf(stderr, "[error] %s\n", text.c_str());
  std::fflush(stderr);
  Failure failure;
  {
    // Copied under the lock but called after its release, so a handler may itself call
    // setFailureHandler.
    FailureHolder& holder = FailureHolder::get();
    std::lock_guard<std::mutex> lock(holder.mutex);
    failure = holder.failure;
  }
  if (!failure) std::abort();
  failure(text);
}

}  // namespace

Failure setFailureHandler(Failure failure) {
  FailureHolder& holder = FailureHolder::get();
  std::lock_guard<std::mutex> lock(holder.mutex);
  std::swap(holder.failure, failure);
  return failure;
}

std::string describe(const char* method, const std::string& expected) {
  return methodName(method) + " must run on \"" + expected + "\" but ran on " + callingThread();
}

void wrongRole(ThreadRole expected, const char* method) {
  fail(describe(method, std::string(threadNameOf(expected))));
}

void wrongWorker(const Worker& expected, const char* method) { fail(describe(method, expected.getName())); }

// isCurrentThread() only reads an atomic; hasThread() locks the worker's mutex, so it comes
// second.
bool isWorkersTurn(const Worker& worker) { return worker.isCurrentThread() || !worker.hasThread(); }

}  // namespace framework::threadcheck
