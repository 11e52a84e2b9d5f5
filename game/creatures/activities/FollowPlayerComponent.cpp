/*
 * Switches following on and off by adding and removing two components on the owner, and keeps no
 * flag of its own. A call first tries to stop; if there was nothing to stop, it starts. The added
 * DetectComponent and FollowByGoingComponent then do the work, both aimed at the same player.
 */
#include "game/creatures/activities/FollowPlayerComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/components/DetectComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/platform/Logging.h"
#include "game/creatures/activities/FollowByGoingComponent.h"
#include "game/items/CreatureQuarry.h"

namespace grelk {

namespace m = framework::messages;
using framework::component::DetectComponent;

FollowPlayerComponent::FollowPlayerComponent(const std::shared_ptr<framework::Entity>& owner,
                                             const double& detectRadius, const double& followMinimumDistance,
                                             const double& followSecondDistance)
    : AI(owner),
      m_DetectRadius(detectRadius),
      m_FollowMinimumDistance(followMinimumDistance),
      m_FollowSecondDistance(followSecondDistance) {}

void FollowPlayerComponent::init() {
  framework::component::connectWeakly(*this, &FollowPlayerComponent::toggleFollowing,
                                      framework::component::onProcessingWorker);
}

void FollowPlayerComponent::toggleFollowing(const m::CallBuddyMessage&) {
  // stopFollowing's result decides the direction: true means this call has switched off, so
  // starting as well would undo it.
  if (!stopFollowing()) startFollowing();
}

// Needs both parts. With just one left on the owner this is false, so the next call completes the
// pair instead of stopping.
bool FollowPlayerComponent::isFollowing() const {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  return owner && owner->getCurrentComponent<FollowByGoingComponent>() &&
         owner->getCurrentComponent<DetectComponent>();
}

bool FollowPlayerComponent::stopFollowing() {
  if (!isFollowing()) return false;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (auto hops = owner->getCurrentComponent<FollowByGoingComponent>()) owner->removeComponent(hops);
  if (auto detect = owner->getCurrentComponent<DetectComponent>()) owner->removeComponent(detect);
  // Removing the hops only prevents further pushes; the zero velocity is what stops the movement
  // already under way.
  owner->sendMessage(m::VelocityMessage(0.0, framework::Vector4d()));
  owner->sendMessage(m::FollowEndedMessage());
  return true;
}

void FollowPlayerComponent::startFollowing() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  // Looked up at each start. The hops keep the target they were built with, so a different player
  // is followed only after switching off and on again.
  const std::shared_ptr<framework::Entity> player = creatureQuarry();
  if (!player) {
    GRELK_DEBUG("No player to follow");
    owner->sendMessage(m::FollowEndedMessage());
    return;
  }
  // Each part is checked separately, so one that is already there is neither doubled nor replaced.
  if (!owner->getCurrentComponent<FollowByGoingComponent>())
    owner->addComponent(
        std::make_shared<FollowByGoingComponent>(owner, player, m_FollowMinimumDistance, m_FollowSecondDistance));
  if (!owner->getCurrentComponent<DetectComponent>())
    owner->addComponent(std::make_shared<DetectComponent>(owner, player, m_DetectRadius));
}

}  // namespace grelk
