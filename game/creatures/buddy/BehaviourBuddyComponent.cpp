#include "game/creatures/buddy/BehaviourBuddyComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/GoComponent.h"
#include "framework/components/WanderComponent.h"
#include "game/creatures/activities/CarryToTowerComponent.h"
#include "game/creatures/activities/FollowPlayerComponent.h"
#include "game/creatures/activities/SeekComponent.h"

namespace grelk {

namespace m = framework::messages;
using framework::component::DestinationComponent;
using framework::component::GoComponent;
using framework::component::WanderComponent;

BehaviourBuddyComponent::BehaviourBuddyComponent(const std::shared_ptr<framework::Entity>& owner) : AI(owner) {}

BehaviourBuddyComponent::~BehaviourBuddyComponent() = default;

void BehaviourBuddyComponent::init() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  m_Follow = std::make_shared<FollowPlayerComponent>(owner, kDetectRadius, kFollowMinimumDistance,
                                                     kFollowSecondDistance);
  m_Seek = std::make_shared<SeekComponent>(owner);
  m_Carry = std::make_shared<CarryToTowerComponent>(owner);
  m_Go = std::make_shared<GoComponent>(owner);
  m_Wander = std::make_shared<WanderComponent>(owner);
  owner->addComponent(m_Wander);

  using framework::component::connectWeakly;
  using framework::component::connectWeaklyToProcessing;
  using framework::component::onProcessingWorker;
  connectWeaklyToProcessing(*this, &BehaviourBuddyComponent::handleItemAvailableMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleCollisionMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleSeekEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleFollowRequestMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleFollowEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleCarryEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleNothingToCarryMessage, onProcessingWorker);
}

void BehaviourBuddyComponent::add(const std::shared_ptr<framework::component::Component>& component) {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->addComponent(component);
}

void BehaviourBuddyComponent::remove(const std::shared_ptr<framework::component::Component>& component) {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->removeComponent(component);
}

void BehaviourBuddyComponent::startWandering() {
  if (m_Wandering) return;
  add(m_Wander);
  m_Wandering = true;
}

void BehaviourBuddyComponent::stopWandering() {
  if (!m_Wandering) return;
  remove(m_Wander);
  m_Wandering = false;
}

void BehaviourBuddyComponent::startSeeking() {
  if (m_Seeking) return;
  makeWalkingAvailable();
  add(m_Seek);
  m_Seeking = true;
}

void BehaviourBuddyComponent::stopSeeking() {
  if (!m_Seeking) return;
  m_Go->deactivate();
  remove(m_Seek);
  m_Seeking = false;
}

void BehaviourBuddyComponent::startCarrying() {
  if (m_Carrying) return;
  makeWalkingAvailable();
  add(m_Carry);
  m_Carrying = true;
}

void BehaviourBuddyComponent::stopCarrying() {
  if (!m_Carrying) return;
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) {
    for (const auto& component : owner->getCurrentComponents())
      if (std::dynamic_pointer_cast<DestinationComponent>(component)) owner->removeComponent(component);
  }
  m_Go->deactivate();
  remove(m_Carry);
  m_Carrying = false;
}

void BehaviourBuddyComponent::startFollowing() {
  if (m_Following) return;
  add(m_Follow);
  m_FollowAdded = true;
  m_Following = true;
}

void BehaviourBuddyComponent::stopFollowing() {
  if (!m_Following) return;
  remove(m_Follow);
  m_Following = false;
}

void BehaviourBuddyComponent::makeWalkingAvailable() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (owner && !owner->getCurrentComponent<GoComponent>()) owner->addComponent(m_Go);
  m_Go->activate();
}

void BehaviourBuddyComponent::backToWanderingIfIdle() {
  if (!m_Following && !m_Seeking && !m_Carrying) startWandering();
}

void BehaviourBuddyComponent::handleItemAvailableMessage(const m::ItemAvailableMessage& message) {
  if (m_Following || m_Seeking || m_Carrying) return;
  stopWandering();
  startSeeking();
  // The seek subscribed while this announcement was being delivered, so it
  // did not hear it on the bus: it hears it on the buddy instead, and asks
  // about it at once rather than giving up for want of a target.
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(message);
}

void BehaviourBuddyComponent::handleCollisionMessage(const m::CollisionMessage& message) {
  if (m_Following || m_Carrying) return;
  stopSeeking();
  stopWandering();
  startCarrying();
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(message);
}

void BehaviourBuddyComponent::handleFollowRequestMessage(const m::CallBuddyMessage& message) {
  if (m_Following) return;
  // A follow switch taken off earlier in this frame is still up when it is
  // put back (its removal is cancelled): it hears this very call after this
  // handler, so a second delivery would switch it on and off again.
  const bool switchHearsThisCall = m_FollowAdded && m_Follow->getOwner();
  stopCarrying();
  stopSeeking();
  stopWandering();
  startFollowing();
  if (switchHearsThisCall) return;
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(message);
}

void BehaviourBuddyComponent::handleFollowEndedMessage(const m::FollowEndedMessage&) {
  stopFollowing();
  backToWanderingIfIdle();
}

void BehaviourBuddyComponent::handleSeekEndedMessage(const m::SeekEndedMessage&) {
  stopSeeking();
  backToWanderingIfIdle();
}

void BehaviourBuddyComponent::handleCarryEndedMessage(const TakenIntoInventoryMessage&) {
  stopCarrying();
  backToWanderingIfIdle();
}

void BehaviourBuddyComponent::handleNothingToCarryMessage(const m::NothingToCarryMessage&) {
  stopCarrying();
  backToWanderingIfIdle();
}

}  // namespace grelk
