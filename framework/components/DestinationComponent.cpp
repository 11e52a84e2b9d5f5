/*
 * Compares the owner's position with a stored point on each active frame and reports the result on
 * the owner's dispatcher, or removes the component. The message handler writes the point and flag
 * and update reads them, under one lock.
 */
#include "framework/components/DestinationComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::component {

using namespace framework::messages;

DestinationComponent::DestinationComponent(const std::shared_ptr<Entity>& owner, const Vector4d& destination,
                                           bool removeOnArrival, double radius)
    : AI(owner), m_Destination(destination), m_RemoveOnArrival(removeOnArrival), m_Radius(radius) {}

void DestinationComponent::init() { connectWeakly(*this, &DestinationComponent::onSetDestination); }

void DestinationComponent::onSetDestination(const SetDestinationMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Destination = message.getVector();
  m_RemoveOnArrival = message.getRemove();
}

void DestinationComponent::update() {
  if (!isActive()) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  Vector4d destination;
  bool removeOnArrival;
  {
    // Copied out so that the sends below run unlocked: a handler that answers with a new
    // destination re-enters onSetDestination on this thread, and std::mutex cannot be locked
    // twice.
    std::lock_guard<std::mutex> lock(m_Lock);
    destination = m_Destination;
    removeOnArrival = m_RemoveOnArrival;
  }
  // Strictly inside: a radius of 0 never arrives.
  const bool arrived = m_Radius * m_Radius > owner->getPosition().distanceSquared(destination);
  // With radius 2 the limit is 4: distance 1.5 gives 2.25 and arrives, distance 2 does not.
  if (!arrived) {
    owner->getDispatcher().send(OnTheWayMessage(destination));
  } else if (removeOnArrival) {
    owner->removeComponent(getSelf());
  } else {
    // Sent again on each active frame spent inside the radius, since nothing records the arrival.
    owner->getDispatcher().send(ArrivedMessage(owner));
  }
}

Vector4d DestinationComponent::getDestination() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Destination;
}

bool DestinationComponent::getRemoveOnArrival() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_RemoveOnArrival;
}

}  // namespace framework::component
