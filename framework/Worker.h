#pragma once
// A named thread that runs a task queue, one call after the other in posting
// order. Work arrives as bound calls; invoke() runs a call at once when the
// caller already is the worker's thread, so work that a worker hands to
// itself never waits for itself.
//
// Life: created (stopped) -> start() -> running -> stop() -> draining (queued
// calls still run) -> ended. start() again brings it back on the same queue;
// the queue is restarted only once its previous run has returned.
//
// Posting: calls posted before the first start() wait for it. Once the
// thread has ended, nothing would ever run a queued call, and a call that
// holds its poster (or anything that holds the worker) would keep it alive
// for ever; so an ended worker refuses posts (post() answers false, and the
// caller's call is released at once) until it is started again. A call that
// post() accepted always runs.
//
// The thread keeps the worker's state alive by itself, so a worker may be
// released on its own thread: it is then detached, never joined by itself.
//
// Waiting: invokeAndWait() blocks until the call has run; runAndWait() and
// callAndWait() wait at most a given time and answer "not run" or a fallback
// value after it. A worker never waits on a worker that is (directly or
// through others) waiting on it: such a wait is refused with a log line and
// a "not run" answer instead of hanging both threads. A wait on a stopped
// worker is refused the same way.
//
// Owners: a call posted for an object holds it weakly (postWhileAlive,
// invokeWhileAlive) and skips its work once the object is gone, so a
// replaced part leaves nothing queued that fires into freed memory.
#include <boost/asio/io_context.hpp>
#include <boost/function.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "framework/ThreadRoles.h"

namespace framework {

class Worker {
 public:
  using Call = boost::function<void()>;
  // The crash question: (title, text) -> true when the user agrees to send
  // the log. The default asks through the platform layer.
  using CrashQuestion = std::function<bool(const std::string& title, const std::string& text)>;

  // How long a waiting call waits for its worker; kWaitUntilRun: until
  // the call has run or the worker refused it.
  using Patience = std::chrono::milliseconds;
  static constexpr Patience kWaitUntilRun = Patience::max();

  // A worker of the game's named threads (ThreadRoles.h), named after it.
  explicit Worker(ThreadRole role);
  // A worker by name; a role's thread name makes it a worker of that role.
  explicit Worker(const std::string& name);
  // stop(), then join (or detach when released on its own thread).
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Once per stop: a keep-alive on the queue and a thread running it.
  void start();
  // Drops the keep-alive: the thread ends when its queue is empty. No wait.
  void stop();
  // Waits until the thread has ended; nothing when never started, and
  // nothing (with an error line) when called on the worker's own thread.
  void join();
  void stopAndJoin();

  // The worker's queue (exists from construction). Sockets of the network
  // layer live on it.
  std::shared_ptr<boost::asio::io_context> getIoService() const;

  // On the worker's own thread: runs the call now. Elsewhere: posts a copy.
  // False when the call will never run (posted to an ended worker).
  bool invoke(const Call& call);
  // On the worker's own thread: runs the call now. Elsewhere: posts a copy
  // and waits until it has run. False when the wait was refused (the worker
  // is stopped, or it waits, directly or through others, on this thread).
  bool invokeAndWait(const Call& call);
  // Posts a copy from any thread; never runs it inline. True when the call
  // is queued and will run; false, keeping no copy, once the thread has
  // ended after a stop (until start() again).
  bool post(const Call& call);
  // Like invokeAndWait, for a worker that must have the call run even though
  // this worker may be waited on from there (the World thread dropping the
  // chunk helper's chunks while the helper waits for a node): as long as the
  // wait would close a circle, the calling worker runs the calls queued for
  // it (the other side's request among them, which lets that side go on),
  // then asks again. False only when this worker is stopped.
  bool invokeAndWaitServingOwnQueue(const Call& call);

  // Posts call(owner, args...) (a member function or a callable taking the
  // owner first), holding the owner weakly: it runs only if the owner still
  // lives when its turn comes. The owner: a shared or weak pointer. False,
  // like post(), when the worker has ended.
  template <class OwnerPointer, class F, class... Args>
  bool postWhileAlive(const OwnerPointer& owner, F call, Args... args) {
    return post([owner = weakOf(owner), call = std::move(call), args...]() mutable {
      if (const auto alive = owner.lock()) std::invoke(call, *alive, args...);
    });
  }
  // The same, run at once when the caller already is the worker's thread.
  template <class OwnerPointer, class F, class... Args>
  void invokeWhileAlive(const OwnerPointer& owner, F call, Args... args) {
    if (!isCurrentThread()) {
      postWhileAlive(owner, std::move(call), std::move(args)...);
    } else if (const auto alive = weakOf(owner).lock()) {
      std::invoke(call, *alive, args...);
    }
  }

  // Runs the call on this worker and waits at most `patience` for it: at
  // once when the caller is the worker's thread. False, with a "[warn ] "
  // line naming the worker and the purpose, when the wait is refused (the
  // worker is stopped, or it waits, directly or through others, on this
  // thread), the time ran out, or the call was dropped unrun. After a time-out
  // the call may still run: it must own (share) whatever it touches.
  bool runAndWait(const char* purpose, Patience patience, const Call& call);
  // The same for a call with a result: its result, or the fallback whenever
  // runAndWait would answer false.
  template <class R, class F>
  R callAndWait(const char* purpose, Patience patience, R fallback, F call) {
    if (isCurrentThread()) return call();
    auto result = std::make_shared<R>(fallback);
    const bool ran = runAndWait(purpose, patience, [result, call]() mutable { *result = call(); });
    return ran ? *result : fallback;
  }

  bool isStopped() const;
  // True from start() until the thread has run its last queued call and
  // ended; a worker never started, or stopped and drained, has no thread.
  bool hasThread() const;
  // True on the thread that runs this worker's queue.
  bool isCurrentThread() const;
  // What tells this worker apart while it lives, and that of the worker
  // whose thread calls (null on a thread that runs no worker): the same on
  // the worker's thread, cheaper to ask than isCurrentThread().
  const void* identity() const { return m_State.get(); }
  static const void* currentIdentity();
  const std::string& getName() const;
  ThreadRole getRole() const;

  // Replaces the crash question (tests answer it without a terminal).
  static void setCrashQuestion(CrashQuestion question);

  struct State;

 private:
  enum class WaitOutcome { Ran, WouldWaitOnItself, Stopped, TimedOut, Dropped };
  WaitOutcome waitOn(const Call& call, Patience patience, const State*& circleFrom);

  template <class T>
  static std::weak_ptr<T> weakOf(const std::shared_ptr<T>& owner) {
    return owner;
  }
  template <class T>
  static std::weak_ptr<T> weakOf(const std::weak_ptr<T>& owner) {
    return owner;
  }

  std::shared_ptr<State> m_State;
};

// Posts the call to the queue and blocks until it has run there. On the
// queue's own thread the call runs inline instead of waiting for itself.
void postAndWait(boost::asio::io_context& queue, const Worker::Call& call);

// Names a thread for debuggers and crash texts. Only the calling thread can
// be named on Linux; for any other id this does nothing.
void setThreadName(std::thread::id id, const char* name);

}  // namespace framework
