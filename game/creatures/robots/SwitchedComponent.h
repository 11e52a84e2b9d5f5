#pragma once
// One component that a creature puts on its entity and takes off again, as
// its activity changes, and the flag saying which it is now.
//
// Taking a component off is queued (Entity::removeComponent): it leaves at
// the end of the entity's frame. A component put back on within that same
// frame would be brought up again at once and then shut down and dropped by
// that late removal, leaving the creature without it while the flag says
// it is on. So a component still waiting to leave is not reused: a fresh
// one made by `renew` from it joins instead.
//
// Threads: used by one thread only, the one that drives the entity
// ("ProcessingWorker"); no lock.
#include <functional>
#include <memory>
#include <utility>

#include "framework/Component.h"
#include "framework/Entity.h"

namespace grelk {

template <class T>
class SwitchedComponent {
 public:
  using Renew = std::function<std::shared_ptr<T>(const T& leaving)>;

  SwitchedComponent() = default;
  SwitchedComponent(std::shared_ptr<T> component, Renew renew)
      : m_Component(std::move(component)), m_Renew(std::move(renew)) {}

  const std::shared_ptr<T>& get() const { return m_Component; }
  bool isAttached() const { return m_Attached; }

  // Puts the component on the entity; nothing when it is on already or
  // there is none. True when it was added.
  bool attach(framework::Entity& owner) {
    if (m_Attached || !m_Component) return false;
    // The removal shuts a component down and drops its owner link: while the
    // link is still there, the removal is still to come.
    if (m_Leaving && m_Component->getOwner() && m_Renew) m_Component = m_Renew(*m_Component);
    m_Leaving = false;
    if (!m_Component) return false;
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
    m_Leaving = true;
    return true;
  }

 private:
  std::shared_ptr<T> m_Component;
  Renew m_Renew;
  bool m_Attached = false;
  bool m_Leaving = false;
};

}  // namespace grelk
