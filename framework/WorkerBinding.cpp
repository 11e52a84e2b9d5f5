#include "framework/WorkerBinding.h"

#include "framework/Worker.h"

namespace framework {

WorkerBinding::WorkerBinding(const std::shared_ptr<Worker>& worker, TrackedObjects tracked)
    : m_Identity(worker->identity()), m_Worker(worker), m_Tracked(std::move(tracked)) {}

void WorkerBinding::setSubscription(const boost::signals2::connection& subscription) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Subscription = subscription;
  m_Made = true;
}

bool WorkerBinding::isHere() const {
  // The identity alone could be a later worker's at the same address; while
  // the bound worker lives, it is its own.
  return Worker::currentIdentity() == m_Identity && !m_Worker.expired();
}

bool WorkerBinding::isConnected() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return !m_Made || m_Subscription.connected();
}

void WorkerBinding::post(Call call) const {
  const std::shared_ptr<Worker> worker = m_Worker.lock();
  if (!worker) return;
  // A worker that has ended refuses the post and keeps nothing of it.
  worker->post([binding = shared_from_this(), call = std::move(call)] {
    if (!binding->isConnected()) return;
    std::vector<std::shared_ptr<void>> held;
    held.reserve(binding->m_Tracked.size());
    for (const std::weak_ptr<void>& object : binding->m_Tracked) {
      held.push_back(object.lock());
      if (!held.back()) return;
    }
    call();
  });
}

}  // namespace framework
