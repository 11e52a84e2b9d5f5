#pragma once
// One component that a creature puts on its entity and takes off again as
// its activity changes, and the flag saying which it is now. The component
// is kept while it is off and comes back as the same object, with its state.
// Taken off and put back within one frame, it simply stays (the entity
// cancels the queued removal); put on twice, it is added once.
//
// Threads: used by the one thread that drives the entity
// ("ProcessingWorker"); no lock.
#include <memory>
#include <utility>

#include "framework/Component.h"
#include "framework/Entity.h"

namespace grelk {

template <class T>
class SwitchedComponent {
 public:
  SwitchedComponent() = default;
  explicit SwitchedComponent(std::shared_ptr<T> component) : m_Component(std::move(component)) {}

  const std::shared_ptr<T>& get() const { return m_Component; }
  bool isAttached() const { return m_Attached; }

  // Puts the component on the entity; nothing when it is on already or
  // there is none. True when it was added.
  bool attach(framework::Entity& owner) {
    if (m_Attached || !m_Component) return false;
    owner.addComponent(m_Component);
    m_Attached = true;
    return true;
  }

  // Queues the component's removal; nothing when it is not on. True when
  // it was queued.
  bool detach(framework::Entity& owner) {
    if (!m_Attached) return false;
    owner.removeComponent(m_Component);
    m_Attached = false;
    return true;
  }

 private:
  std::shared_ptr<T> m_Component;
  bool m_Attached = false;
};

}  // namespace grelk
