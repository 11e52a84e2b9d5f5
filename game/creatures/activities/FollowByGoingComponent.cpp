/*
 * Moves the owner in separate hops instead of a steady walk. A detection turns the owner and arms
 * a step, and update spends it on one push if the interval and the distance allow. Ray results
 * push or stop the owner directly, outside that arming and timing.
 */
#include "game/creatures/activities/FollowByGoingComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace grelk {

namespace m = framework::messages;
using framework::Vector4d;

// With lift 1.5, a target 4 units away along x gives (2, 1.5, 0), normalised to (0.8, 0.6, 0). The
// lift is fixed, so a farther target gets a flatter hop.
Vector4d hopDirection(const Vector4d& from, const Vector4d& to, double lift) {
  const Vector4d d = to - from;
  return Vector4d(d.x / 2.0, d.y / 2.0 + lift, d.z / 2.0, 0.0).normalize();
}

// The step time starts at construction, so the first hop also has to wait out the interval.
FollowByGoingComponent::FollowByGoingComponent(const std::shared_ptr<framework::Entity>& owner,
                                               const std::shared_ptr<framework::Entity>& target,
                                               const double& minimumDistance, const double& secondDistance)
    : AI(owner),
      m_Target(target),
      m_MinimumDistance(minimumDistance),
      m_SecondDistance(secondDistance),
      m_LastStepTime(framework::getElapsedSeconds()) {}

void FollowByGoingComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  connectWeakly(*this, &FollowByGoingComponent::handleRaycastResultMessage, onProcessingWorker);
  connectWeakly(*this, &FollowByGoingComponent::handleDetectedMessage, onProcessingWorker);
}

void FollowByGoingComponent::handleDetectedMessage(const m::DetectedMessage&) {
  const std::shared_ptr<framework::Entity> target = m_Target.lock();
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!target || !owner) return;
  owner->sendMessage(m::RotateToMessage(target->getPosition(), false));
  m_StepArmed = true;
}

void FollowByGoingComponent::update() {
  const double now = framework::getElapsedSeconds();
  if (!m_StepArmed) return;
  const std::shared_ptr<framework::Entity> target = m_Target.lock();
  // Returning here leaves the step armed, so a detection that comes too early is used by a later
  // update.
  if (!target || !framework::component::moreThanMilliseconds(m_LastStepTime, now, kStepIntervalMs)) return;
  // Spent even if the target proves too near below; another detection is then needed before a hop.
  m_StepArmed = false;
  const Vector4d owner = getPosition();
  const Vector4d to = target->getPosition();
  // At exactly the minimum distance a step is made.
  if (m_MinimumDistance * m_MinimumDistance > to.distanceSquared(owner)) return;
  push(kStepSpeed, hopDirection(owner, to, kStepLift));
  m_LastStepTime = now;
}

void FollowByGoingComponent::handleRaycastResultMessage(const m::RaycastResultMessage& message) {
  if (message.getKind() != kRaycastKind) return;
  if (!message.isHit()) {
    push(0.0, Vector4d());
    return;
  }
  // Leaves m_StepArmed and m_LastStepTime alone, so this push neither uses up nor delays an armed
  // step.
  push(1.0, hopDirection(getPosition(), message.getPoint(), 1.0));
}

void FollowByGoingComponent::push(double factor, const Vector4d& direction) {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(m::VelocityMessage(factor, direction));
}

}  // namespace grelk
