/*
 * Polls the distance between owner and target at a limited rate and sends a message while the
 * target is near. The time stamp paces the checks, not the detections.
 */
#include "framework/components/DetectComponent.h"

#include "framework/Clock.h"
#include "framework/LifecycleHooks.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

DetectComponent::DetectComponent(const std::shared_ptr<Entity>& owner, const std::weak_ptr<Entity>& target,
                                 double radius)
    : AI(owner), m_Target(target), m_Radius(radius), m_LastCheckTime(getElapsedSeconds()) {}

void DetectComponent::update() {
  std::shared_ptr<Entity> target = m_Target.lock();
  if (!target) return;
  if (!moreThanMilliseconds(m_LastCheckTime, getElapsedSeconds(), 250)) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (owner && owner->getStage() == LifecycleHooks::Started) {
    const double distanceSquared = target->getPosition().distanceSquared(owner->getPosition());
    if (m_Radius * m_Radius > distanceSquared) {
      owner->getDispatcher().send(messages::DetectedMessage(owner, target));
    }
  }
  // Moved on even when nothing was sent, and read after the send, so time spent in handlers does
  // not count towards the next period.
  m_LastCheckTime = getElapsedSeconds();
}

}  // namespace framework::component
