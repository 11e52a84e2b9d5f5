/*
 * Derives the owner's scale in each frame from the time since start(), and ends through one path
 * that marks the component done and takes it off the owner.
 */
#include "framework/components/GrowComponent.h"

#include "framework/Clock.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/GraphicsMessages.h"

namespace framework::component {

using framework::messages::ScaleMessage;

GrowComponent::GrowComponent(const std::shared_ptr<Entity>& owner, const Vector4d& targetScale, double duration)
    : AI(owner), m_Duration(duration), m_TargetScale(targetScale) {}

void GrowComponent::start() {
  m_StartTime.store(getElapsedSeconds());
  m_Done.store(false);
}

void GrowComponent::finish(const std::shared_ptr<Entity>& owner) {
  m_Done.store(true);
  if (owner) owner->removeComponent(getSelf());
}

void GrowComponent::update() {
  // A frame that still arrives after finish() must not scale or remove again.
  if (m_Done.load()) return;
  if (!(m_Duration > 0.0)) {
    sendMessage(ScaleMessage(1.0, m_TargetScale));
    finish(getOwner());
    return;
  }
  const std::int32_t elapsed = wholeMillisecondsBetween(m_StartTime.load(), getElapsedSeconds());
  const double total = m_Duration * 1000.0;
  // With duration 2, 500 ms give 500 / 2000 = 0.25, and 2016 ms give 1.008 and end the growth.
  const double f = static_cast<double>(elapsed) / total;
  sendMessage(ScaleMessage(1.0, m_TargetScale * f));
  if (elapsed > total) finish(getOwner());
}

}  // namespace framework::component
