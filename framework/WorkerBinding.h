#pragma once
// Where a subscription bound to a worker runs its handler.
//
// A send made on the worker's own thread runs the handler at once, inside
// the send, like any other subscription (so a handler that sends again on
// its worker is heard before it goes on). A send from any other thread
// posts a copy of the message to the worker's queue, and the handler runs
// there later, between the worker's other tasks: for "ProcessingWorker",
// before or after an entity frame, never inside one. The queue is first in,
// first out, so the messages one thread sends to one subscription arrive in
// the order they were sent.
//
// A posted message finds nobody when its turn comes
//   - after the subscription was cut (its owner stopped, was removed from
//     its entity, or the dispatcher was cleared),
//   - after an object the subscription follows has gone (its owner, held
//     weakly), and
//   - when the worker has gone, or its thread has ended for good.
// Nothing of the subscription's owner is held by the queue: the handler
// holds its owner weakly, and the objects it follows are only locked for
// the call.
//
// The worker's header stays out of here: this header is read by every file
// that subscribes.
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace framework {

class Worker;

// Objects whose life a subscription follows: it is skipped and dropped once
// one of them has expired, and they are kept alive while the handler runs.
using TrackedObjects = std::vector<std::weak_ptr<void>>;

class WorkerBinding : public std::enable_shared_from_this<WorkerBinding> {
 public:
  using Call = boost::function<void()>;

  WorkerBinding(const std::shared_ptr<Worker>& worker, TrackedObjects tracked);

  // Called once the subscription is made. Until then it counts as
  // connected: a message can only reach it once it is in the signal.
  void setSubscription(const boost::signals2::connection& subscription);

  // True on the worker's own thread: the handler runs now. A pointer
  // comparison with the running worker, and one look at the worker's life.
  bool isHere() const;
  // Queues the call on the worker. It runs there only while the
  // subscription is still connected and every tracked object lives (they
  // are held for the call).
  void post(Call call) const;

 private:
  bool isConnected() const;

  const void* const m_Identity;
  const std::weak_ptr<Worker> m_Worker;
  const TrackedObjects m_Tracked;
  mutable std::mutex m_Lock;
  bool m_Made = false;
  boost::signals2::connection m_Subscription;
};

}  // namespace framework
