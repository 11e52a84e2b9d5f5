/*
 * Waits for a detection to set the attacking flag, then lets update steer the owner by messages.
 * The detection handler only decides and announces; the movement comes from update, which sends
 * velocity before rotation.
 */
#include "framework/components/AttackMoveComponent.h"

#include <cmath>

#include "framework/components/AttackComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

using namespace framework::messages;

AttackMoveComponent::AttackMoveComponent(const std::shared_ptr<Entity>& owner, const std::shared_ptr<Entity>& target,
                                         double stopDistance)
    : AI(owner), m_Target(target), m_StopDistance(stopDistance) {}

void AttackMoveComponent::init() { connectWeakly(*this, &AttackMoveComponent::onDetected); }

void AttackMoveComponent::onDetected(const DetectedMessage&) {
  if (m_Announcement.onDetection()) announceAttack(getOwner(), m_Target);
}

void AttackMoveComponent::update() {
  if (!m_Announcement.isAttacking()) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  if (!m_Target) {
    owner->removeComponent(getSelf());
    return;
  }
  const Vector4d target = m_Target->getPosition();
  const Vector4d d = target - owner->getPosition();
  // With a stop distance of 5, a target 8 away draws a velocity message, one exactly 5 away only
  // the turn. For a stop distance of zero or more, normalize never sees a zero vector.
  if (std::sqrt(d.lengthSquared()) > m_StopDistance) {
    owner->getDispatcher().send(VelocityMessage(3.0, d.normalize()));
  }
  owner->getDispatcher().send(RotateToMessage(target, true));
}

}  // namespace framework::component
