/*
 * Listens for detections on the owner's dispatcher and turns the one that the announcement picks
 * into an attack message for the same owner.
 */
#include "framework/components/AttackComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::component {

void announceAttack(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target) {
  if (owner) owner->getDispatcher().send(messages::AttackMessage(target, true));
}

AttackComponent::AttackComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target)
    : AI(owner), m_Target(target) {}

// weakHandler needs a shared pointer to the component, which does not exist yet in the
// constructor.
void AttackComponent::init() { connectWeakly(*this, &AttackComponent::onDetected); }

void AttackComponent::onDetected(const messages::DetectedMessage&) {
  if (m_Announcement.onDetection()) announceAttack(getOwner(), m_Target);
}

}  // namespace framework::component
