#include "framework/Worker.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <condition_variable>
#include <ctime>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "framework/platform/Logging.h"
#include "framework/interfaces/SendLog.h"
#include "framework/platform/CrashQuestion.h"
#include "framework/platform/Random.h"
#include "framework/platform/ThreadName.h"

namespace framework {

struct Worker::State {
  State(const std::string& workerName, ThreadRole workerRole)
      : name(workerName), role(workerRole), queue(std::make_shared<boost::asio::io_context>()) {}

  const std::string name;
  const ThreadRole role;
  const std::shared_ptr<boost::asio::io_context> queue;
  std::atomic<std::thread::id> threadId{};

  // Everything below is guarded by mutex.
  std::mutex mutex;
  std::condition_variable threadEnded;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> keepAlive;
  std::thread thread;
  bool stopped = true;
  // True from the thread's creation until its loop has decided to end.
  bool threadActive = false;
  // True once the thread has ended after a stop, until start() again: no
  // thread will run the queue, so posts are refused.
  bool ended = false;
};

namespace {

thread_local const Worker::State* t_CurrentWorker = nullptr;

// Who waits on whom: each worker waits on at most one other at a time. A
// wait that would close a circle is refused instead of hanging.
struct WaitGraph {
  std::mutex mutex;
  std::unordered_map<const Worker::State*, const Worker::State*> waitingOn;

  static WaitGraph& get() {
    static WaitGraph graph;
    return graph;
  }
};

struct CrashQuestionHolder {
  std::mutex mutex;
  Worker::CrashQuestion question;

  static CrashQuestionHolder& get() {
    static CrashQuestionHolder holder;
    return holder;
  }
};

[[noreturn]] void crashed(const std::exception* error) {
  if (error) {
    GRELK_ERROR("doThreadStart exception: " << error->what());
  } else {
    GRELK_ERROR("Shit really hit the fan...");
  }
  Worker::CrashQuestion question;
  {
    auto& holder = CrashQuestionHolder::get();
    std::lock_guard<std::mutex> lock(holder.mutex);
    question = holder.question;
  }
  const std::string title = "Game has crashed!";
  const std::string text =
      "Game has crashed, send log file to developers?\r\n\r\nOnly anonymous information is sent.";
  const bool send = question ? question(title, text) : platform::askYesNo(title, text);
  if (send) {
    // The uploader's destructor waits for the queued upload.
    if (std::unique_ptr<SendLog> uploader = makeSendLog()) uploader->sendStatistics(true);
  }
  platform::exitAtOnce(1);
}

// Runs the queue (or only what is ready, with `readyOnly`); an escaped
// exception ends the process.
void serveQueue(Worker::State& state, bool readyOnly) {
  try {
    if (readyOnly) {
      state.queue->poll();
    } else {
      state.queue->run();
    }
  } catch (const std::exception& error) {
    crashed(&error);
  } catch (...) {
    crashed(nullptr);
  }
}

// Under the state's lock: when started again while draining, the thread goes
// on with the new keep-alive (its run has returned, so the queue may be
// restarted) and this answers true.
bool carriesOn(Worker::State& state) {
  if (state.stopped) return false;
  state.queue->restart();
  return true;
}

void threadBody(std::shared_ptr<Worker::State> state) {
  const std::thread::id self = std::this_thread::get_id();
  state->threadId.store(self);
  t_CurrentWorker = state.get();
  setCurrentThreadRole(state->role);
  setThreadName(self, state->name.c_str());
  // Every worker has its own random sequence, even when two start in the
  // same second.
  platform::seedRandom(static_cast<unsigned>(std::time(nullptr)) ^
                       static_cast<unsigned>(std::hash<std::thread::id>()(self)));
  for (;;) {
    serveQueue(*state, false);
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      if (carriesOn(*state)) continue;
      // From here on posts are refused.
      state->ended = true;
    }
    // A post accepted after the run had returned but before the mark above
    // still waits in the queue: it was promised to run, so it runs now.
    state->queue->restart();
    serveQueue(*state, true);
    std::lock_guard<std::mutex> lock(state->mutex);
    if (carriesOn(*state)) continue;
    state->threadId.store(std::thread::id());
    state->threadActive = false;
    state->threadEnded.notify_all();
    break;
  }
  setCurrentThreadRole(ThreadRole::None);
  t_CurrentWorker = nullptr;
}

}  // namespace

Worker::Worker(ThreadRole role) : m_State(std::make_shared<State>(std::string(threadNameOf(role)), role)) {}

Worker::Worker(const std::string& name) : m_State(std::make_shared<State>(name, roleNamed(name))) {}

Worker::~Worker() {
  stop();
  std::thread handle;
  {
    std::lock_guard<std::mutex> lock(m_State->mutex);
    handle = std::move(m_State->thread);
  }
  if (!handle.joinable()) return;
  // Released on its own thread: the thread owns the state and ends once its
  // queue is drained; it must not wait for itself.
  if (handle.get_id() == std::this_thread::get_id()) {
    handle.detach();
  } else {
    handle.join();
  }
}

void Worker::start() {
  State& state = *m_State;
  std::thread previous;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.stopped) return;
    state.keepAlive.emplace(state.queue->get_executor());
    state.stopped = false;
    state.ended = false;
    if (state.threadActive) return;  // still draining: its loop carries on
    previous = std::move(state.thread);
    state.queue->restart();  // its last run has returned
    state.threadActive = true;
    state.thread = std::thread(&threadBody, m_State);
    state.threadId.store(state.thread.get_id());
  }
  // The previous thread has left its loop; collect it.
  if (previous.joinable()) {
    if (previous.get_id() == std::this_thread::get_id()) {
      previous.detach();
    } else {
      previous.join();
    }
  }
}

void Worker::stop() {
  std::lock_guard<std::mutex> lock(m_State->mutex);
  if (m_State->stopped || !m_State->keepAlive) return;
  m_State->keepAlive.reset();
  m_State->stopped = true;
}

void Worker::join() {
  State& state = *m_State;
  std::unique_lock<std::mutex> lock(state.mutex);
  if (state.threadId.load() == std::this_thread::get_id()) {
    GRELK_ERROR("Worker " << state.name << " cannot join its own thread");
    return;
  }
  state.threadEnded.wait(lock, [&] { return !state.threadActive; });
  std::thread handle = std::move(state.thread);
  lock.unlock();
  if (handle.joinable()) handle.join();
}

void Worker::stopAndJoin() {
  stop();
  join();
}

std::shared_ptr<boost::asio::io_context> Worker::getIoService() const { return m_State->queue; }

bool Worker::invoke(const Call& call) {
  if (!isCurrentThread()) return post(call);
  call();
  return true;
}

bool Worker::invokeAndWait(const Call& call) { return runAndWait(nullptr, kWaitUntilRun, call); }

bool Worker::runAndWait(const char* purpose, Patience patience, const Call& call) {
  if (isCurrentThread()) {
    call();
    return true;
  }
  // An untimed wait (invokeAndWait, no purpose) speaks of "the call"; a wait
  // in a circle is a fault there, while a timed wait expects to be refused.
  const std::string notRun = purpose ? std::string(": ") + purpose + " not run" : "; the call is not run";
  const State* circleFrom = nullptr;
  switch (waitOn(call, patience, circleFrom)) {
    case WaitOutcome::Ran:
      return true;
    case WaitOutcome::WouldWaitOnItself:
      if (purpose) {
        GRELK_WARN("Worker " << circleFrom->name << " would wait on " << m_State->name << ", which waits on it"
                             << notRun);
      } else {
        GRELK_ERROR("Worker " << circleFrom->name << " would wait on " << m_State->name << ", which waits on it"
                              << notRun);
      }
      return false;
    case WaitOutcome::Stopped:
      GRELK_WARN("Worker " << m_State->name << " is stopped" << notRun);
      return false;
    case WaitOutcome::TimedOut:
      GRELK_WARN("Gave up waiting for " << m_State->name << " after " << patience.count()
                                        << " ms: " << (purpose ? purpose : "the call"));
      return false;
    case WaitOutcome::Dropped:
      // The queue was destroyed before the call ran.
      if (purpose) GRELK_WARN("Worker " << m_State->name << " dropped the call unrun: " << purpose);
      return false;
  }
  return false;
}

bool Worker::invokeAndWaitServingOwnQueue(const Call& call) {
  if (isCurrentThread()) {
    call();
    return true;
  }
  for (;;) {
    const State* circleFrom = nullptr;
    const WaitOutcome outcome = waitOn(call, kWaitUntilRun, circleFrom);
    if (outcome == WaitOutcome::Stopped) GRELK_WARN("Worker " << m_State->name << " is stopped; the call is not run");
    if (outcome != WaitOutcome::WouldWaitOnItself) return outcome == WaitOutcome::Ran;
    // Only a worker's own thread is ever refused this way, inside one of its
    // calls; the queue allows a nested poll for calls that do not block.
    // Nothing ready: the other side has yet to post its request, or has yet
    // to notice that it was answered.
    if (t_CurrentWorker->queue->poll_one() == 0) std::this_thread::yield();
  }
}

Worker::WaitOutcome Worker::waitOn(const Call& call, Patience patience, const State*& circleFrom) {
  const State* target = m_State.get();
  const State* self = t_CurrentWorker;
  WaitGraph& graph = WaitGraph::get();
  if (self) {
    std::lock_guard<std::mutex> lock(graph.mutex);
    for (const State* s = target; s != nullptr;) {
      if (s == self) {
        circleFrom = self;
        return WaitOutcome::WouldWaitOnItself;
      }
      auto next = graph.waitingOn.find(s);
      s = next == graph.waitingOn.end() ? nullptr : next->second;
    }
    graph.waitingOn[self] = target;
  }
  struct EndWait {
    WaitGraph& graph;
    const State* self;
    ~EndWait() {
      if (!self) return;
      std::lock_guard<std::mutex> lock(graph.mutex);
      graph.waitingOn.erase(self);
    }
  } endWait{graph, self};

  // Owned by the task alone: after a time-out the task may still run, and a
  // task dropped unrun releases the promise, which wakes the waiter at once.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  {
    // Under the worker's lock, so that a post made while it runs is sure to
    // run before its thread ends.
    std::lock_guard<std::mutex> lock(m_State->mutex);
    if (m_State->stopped) return WaitOutcome::Stopped;
    boost::asio::post(*m_State->queue, [call, done = std::move(done)] {
      call();
      done->set_value();
    });
  }
  if (patience != kWaitUntilRun && finished.wait_for(patience) != std::future_status::ready) {
    return WaitOutcome::TimedOut;
  }
  try {
    finished.get();
  } catch (const std::future_error&) {
    return WaitOutcome::Dropped;
  }
  return WaitOutcome::Ran;
}

bool Worker::post(const Call& call) {
  // Under the lock, so that the thread's end either sees this call queued
  // or this post sees the end.
  std::lock_guard<std::mutex> lock(m_State->mutex);
  if (m_State->ended) return false;
  boost::asio::post(*m_State->queue, call);
  return true;
}

bool Worker::isStopped() const {
  std::lock_guard<std::mutex> lock(m_State->mutex);
  return m_State->stopped;
}

bool Worker::hasThread() const {
  std::lock_guard<std::mutex> lock(m_State->mutex);
  return m_State->threadActive;
}

bool Worker::isCurrentThread() const {
  return m_State->threadId.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

const void* Worker::currentIdentity() { return t_CurrentWorker; }

const std::string& Worker::getName() const { return m_State->name; }

ThreadRole Worker::getRole() const { return m_State->role; }

void Worker::setCrashQuestion(CrashQuestion question) {
  auto& holder = CrashQuestionHolder::get();
  std::lock_guard<std::mutex> lock(holder.mutex);
  holder.question = std::move(question);
}

void postAndWait(boost::asio::io_context& queue, const Worker::Call& call) {
  if (queue.get_executor().running_in_this_thread()) {
    call();
    return;
  }
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  boost::asio::post(queue, [&call, &done] {
    call();
    done.set_value();
  });
  finished.wait();
}

void setThreadName(std::thread::id id, const char* name) {
  if (id == std::this_thread::get_id()) platform::setCurrentThreadName(name);
}

}  // namespace framework
