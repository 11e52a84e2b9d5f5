/*
 * Runs the buddy as a small state machine whose state is simply which switched component is
 * attached. init builds the activities and subscribes; from then on messages drive every change. A
 * handler that begins an activity checks the flags, stops what is running, starts the new
 * component and passes the message on to it through the owner. A handler that ends one detaches it
 * and falls back to wandering if nothing else runs. Seeking and carrying share m_Go, so the old
 * activity has to be stopped before the new one starts.
 */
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
  // Without an owner nothing is made and nothing is subscribed, so no message can lead to the null
  // m_Go.
  if (!owner) return;
  m_Follow = SwitchedComponent<FollowPlayerComponent>(std::make_shared<FollowPlayerComponent>(
      owner, kDetectRadius, kFollowMinimumDistance, kFollowSecondDistance));
  m_Seek = SwitchedComponent<SeekComponent>(std::make_shared<SeekComponent>(owner));
  m_Carry = SwitchedComponent<CarryToTowerComponent>(std::make_shared<CarryToTowerComponent>(owner));
  m_Go = std::make_shared<GoComponent>(owner);
  m_Wander = SwitchedComponent<WanderComponent>(std::make_shared<WanderComponent>(owner));
  // Attached ahead of the subscriptions, so the first message already finds a wandering buddy.
  m_Wander.attach(*owner);

  using framework::component::connectWeakly;
  using framework::component::connectWeaklyToProcessing;
  using framework::component::onProcessingWorker;
  // Item announcements come from the Processing's bus; the other six messages are heard on the
  // buddy itself.
  connectWeaklyToProcessing(*this, &BehaviourBuddyComponent::handleItemAvailableMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleCollisionMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleSeekEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleFollowRequestMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleFollowEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleCarryEndedMessage, onProcessingWorker);
  connectWeakly(*this, &BehaviourBuddyComponent::handleNothingToCarryMessage, onProcessingWorker);
}

void BehaviourBuddyComponent::startWandering() {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) m_Wander.attach(*owner);
}

void BehaviourBuddyComponent::stopWandering() {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) m_Wander.detach(*owner);
}

void BehaviourBuddyComponent::startSeeking() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner || m_Seek.isAttached()) return;
  // Done before attaching, so the GoComponent is on the owner and active by the time the seek
  // comes up.
  makeWalkingAvailable();
  m_Seek.attach(*owner);
}

void BehaviourBuddyComponent::stopSeeking() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  // The attached check protects the shared m_Go: a seek-ended message that arrives while the buddy
  // is carrying must not switch off the walking the carry relies on.
  if (!owner || !m_Seek.isAttached()) return;
  m_Go->deactivate();
  m_Seek.detach(*owner);
}

void BehaviourBuddyComponent::startCarrying() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner || m_Carry.isAttached()) return;
  makeWalkingAvailable();
  m_Carry.attach(*owner);
}

void BehaviourBuddyComponent::stopCarrying() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner || !m_Carry.isAttached()) return;
  // Destinations are separate components on the owner, so detaching the carry alone would leave
  // them behind as a target for whatever comes next.
  for (const auto& component : owner->getCurrentComponents())
    if (std::dynamic_pointer_cast<DestinationComponent>(component)) owner->removeComponent(component);
  m_Go->deactivate();
  m_Carry.detach(*owner);
}

void BehaviourBuddyComponent::startFollowing() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  // The flag is set once attach reports success and is never cleared; handleFollowRequestMessage
  // reads it.
  if (owner && m_Follow.attach(*owner)) m_FollowAdded = true;
}

void BehaviourBuddyComponent::stopFollowing() {
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) m_Follow.detach(*owner);
}

// Adds m_Go the first time it is needed and merely reactivates it afterwards, since the stop
// methods deactivate it without removing it.
void BehaviourBuddyComponent::makeWalkingAvailable() {
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (owner && !owner->getCurrentComponent<GoComponent>()) owner->addComponent(m_Go);
  m_Go->activate();
}

// The flags are checked because an end message can come late: a seek-ended message during a carry
// changes nothing here, and wandering stays off.
void BehaviourBuddyComponent::backToWanderingIfIdle() {
  if (!isFollowing() && !isSeeking() && !isCarrying()) startWandering();
}

void BehaviourBuddyComponent::handleItemAvailableMessage(const m::ItemAvailableMessage& message) {
  if (isFollowing() || isSeeking() || isCarrying()) return;
  stopWandering();
  startSeeking();
  // The seek subscribed while this announcement was being delivered, so it
  // did not hear it on the bus: it hears it on the buddy instead, and asks
  // about it at once rather than giving up for want of a target.
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(message);
}

void BehaviourBuddyComponent::handleCollisionMessage(const m::CollisionMessage& message) {
  if (isFollowing() || isCarrying()) return;
  // Stopping the seek deactivates m_Go and starting the carry activates it again; in the reverse
  // order the carry would be left unable to walk.
  stopSeeking();
  stopWandering();
  startCarrying();
  if (const std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(message);
}

void BehaviourBuddyComponent::handleFollowRequestMessage(const m::CallBuddyMessage& message) {
  if (isFollowing()) return;
  // A follow switch taken off earlier in this frame is still up when it is
  // put back (its removal is cancelled): it hears this very call after this
  // handler, so a second delivery would switch it on and off again.
  const bool switchHearsThisCall = m_FollowAdded && m_Follow.get()->getOwner();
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
