/*
 * Each detection notice is answered with a turn request, sent through the owner's own dispatcher,
 * towards the place where the target stands at that moment.
 */
#include "framework/components/RotateToComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BodyMessages.h"

namespace framework::component {

RotateToComponent::RotateToComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target,
                                     double value)
    : AI(owner), m_Target(target), m_Value(value) {}

void RotateToComponent::init() { connectWeakly(*this, &RotateToComponent::onDetected); }

void RotateToComponent::onDetected(const messages::DetectedMessage&) {
  std::shared_ptr<Entity> target = m_Target.lock();
  std::shared_ptr<Entity> owner = getOwner();
  // Locking gave shared pointers, so neither entity can be destroyed before the send returns.
  if (!target || !owner) return;
  owner->getDispatcher().send(messages::RotateToMessage(target->getPosition(), true));
}

}  // namespace framework::component
