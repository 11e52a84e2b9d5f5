/*
 * Turns a detection notice into at most two messages to the owner: a turn towards the target, then
 * a velocity worked out from where both stand at that moment.
 */
#include "framework/components/FollowComponent.h"

#include <cmath>

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

using namespace framework::messages;

FollowComponent::FollowComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target,
                                 double minimumDistance, double speed)
    : AI(owner), m_Target(target), m_MinimumDistance(minimumDistance), m_Speed(speed) {}

void FollowComponent::init() { connectWeakly(*this, &FollowComponent::onDetected); }

void FollowComponent::onDetected(const DetectedMessage&) {
  std::shared_ptr<Entity> target = m_Target.lock();
  std::shared_ptr<Entity> owner = getOwner();
  if (!target || !owner) return;
  owner->getDispatcher().send(RotateToMessage(target->getPosition(), true));
  // Written as a negation so that a minimum distance that is not a number leaves here too, before
  // the division below.
  if (!(m_MinimumDistance > 0.0)) return;
  const Vector4d d = target->getPosition() - owner->getPosition();
  const double distanceSquared = d.lengthSquared();
  if (distanceSquared > m_MinimumDistance * m_MinimumDistance) {
    // Speed 2, minimum distance 5 and distance 10 give 2 x 10 / 5 = 4.
    const double factor = m_Speed * std::sqrt(distanceSquared) / m_MinimumDistance;
    owner->getDispatcher().send(VelocityMessage(factor, d.normalize()));
  } else {
    owner->getDispatcher().send(VelocityMessage(0.0, Vector4d()));
  }
}

}  // namespace framework::component
