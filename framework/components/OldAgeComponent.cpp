/*
 * Each update turns the time since construction into whole seconds and tests it against two
 * independent limits.
 */
#include "framework/components/OldAgeComponent.h"

#include "framework/Clock.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace framework::component {

OldAgeComponent::OldAgeComponent(const std::shared_ptr<Entity>& owner, std::int32_t oldAge, std::int32_t lifetime)
    : AI(owner), m_BirthTime(getElapsedSeconds()), m_OldAge(oldAge), m_Lifetime(lifetime) {}

void OldAgeComponent::update() {
  const std::int32_t age = wholeSecondsBetween(m_BirthTime, getElapsedSeconds());
  // The age is tested first, so an early frame does not spend the flag; exchange then lets just
  // one call through.
  if (age > m_OldAge && !m_NoticeSent.exchange(true)) {
    sendMessage(messages::OldAgeMessage());
  }
  if (age > m_Lifetime) {
    if (std::shared_ptr<Entity> owner = getOwner()) owner->removeFromProcessing();
  }
}

}  // namespace framework::component
