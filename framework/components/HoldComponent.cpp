/*
 * Lets the owner hold one other entity, carry it along and let it go. pickUp() fills m_Held,
 * update() moves the held entity to the hold point each frame, and release(), putDown() and
 * throwBomb() each empty m_Held through takeHeld() before they tell the entity and the owner. The
 * hold point follows from the owner's position, the direction last set by an aim or orientation
 * message, and the distance fixed at pick-up. The handlers touch this state without a lock; all of
 * them are subscribed with onProcessingWorker.
 */
#include "framework/components/HoldComponent.h"

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/platform/Logging.h"

namespace framework::component {

using namespace framework::messages;

namespace {
const Vector4d kForward(0.0, 0.0, 1.0, 0.0);
}

HoldComponent::HoldComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {}

void HoldComponent::init() {
  connectWeakly(*this, &HoldComponent::onAim, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::onOrientation, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::pickUp, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::release, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::putDown, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::onObjectGone, onProcessingWorker);
  connectWeakly(*this, &HoldComponent::throwBomb, onProcessingWorker);
}

void HoldComponent::update() {
  if (const std::shared_ptr<Entity> held = m_Held.lock()) {
    held->getDispatcher().send(PositionMessage(0.0, getHoldPoint()));
  }
}

void HoldComponent::onAim(const LookAnglesMessage& message) {
  m_Direction = message.getVector().rotateByEulerDegrees(kForward);
  m_AimSeen = true;
}

void HoldComponent::onOrientation(const OrientationMessage& message) {
  // Once the owner aims, the aim alone sets where things are held.
  if (!m_AimSeen) m_Direction = message.getVector().rotateByEulerDegrees(kForward);
}

// Empties the hand before the caller sends anything, so a handler reached by those messages no
// longer finds the entity held. The returned pointer keeps the entity alive until the caller is
// done; it is null when nothing was held or the entity has since gone.
std::shared_ptr<Entity> HoldComponent::takeHeld() {
  std::shared_ptr<Entity> held = m_Held.lock();
  m_Held.reset();
  return held;
}

void HoldComponent::pickUp(const HoldEntityMessage& message) {
  std::shared_ptr<Entity> entity = message.getEntity();
  const std::shared_ptr<Entity> previous = takeHeld();
  if (!previous) {
    // A request naming nobody would send its notices to nobody: ignored.
    if (!entity) return;
    m_Held = entity;
    // Only the length of the request's vector counts, not its direction: (0, 3, 4) holds the
    // entity at distance 5.
    m_HoldDistance = message.getVector().length();
  }
  // A second request while holding removes what was held and takes nothing
  // (the player's tools use this as a toggle).
  if (previous) {
    // The entity named in this second request is not looked at, so a request naming nobody also
    // clears the hand.
    previous->removeFromProcessing();
    return;
  }
  entity->getDispatcher().send(DeactivateBodyMessage());
  entity->getDispatcher().send(PickedUpMessage());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(NowHoldingMessage(entity));
}

void HoldComponent::release(const DropHeldMessage&) {
  std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  held->getDispatcher().send(ReleasedMessage());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(LetGoMessage(held));
}

void HoldComponent::putDown(const ThrowHeldMessage& message) {
  const std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  // Computed once, so the held entity and the owner's notice get the same point even if the owner
  // moves meanwhile.
  const Vector4d point = getHoldPoint();
  held->getDispatcher().send(message);
  held->getDispatcher().send(PositionMessage(1.0, point));
  held->getDispatcher().send(ReleasedMessage());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(LetGoAtMessage(point));
}

void HoldComponent::onObjectGone(const ReleaseObjectIdMessage& message) {
  std::shared_ptr<Entity> held = m_Held.lock();
  // The notice may name some other object, hence the key check. The entity is merely forgotten
  // here: neither it nor the owner is sent a message.
  if (held && held->getKey() == message.getId()) m_Held.reset();
}

void HoldComponent::throwBomb(const ThrownMessage& message) {
  std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  held->getDispatcher().send(ReleasedMessage());
  // Sent after the release notice; this velocity, taken from the message, is what sets a throw
  // apart from release().
  held->getDispatcher().send(VelocityMessage(message.getFactor(), message.getVector()));
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(LetGoMessage(held));
  const Vector4d at = held->getPosition();
  GRELK_DEBUG("Bomb thrown at HoldComponent at position " << ": [" << at.x << "," << at.y << "," << at.z << "]");
}

std::shared_ptr<Entity> HoldComponent::getHeld() const { return m_Held.lock(); }

Vector4d HoldComponent::getDirection() const { return m_Direction; }

double HoldComponent::getHoldDistance() const { return m_HoldDistance; }

// Owner at (1, 2, 3), direction (0, 0, 1) and distance 5 give (1, 2, 8).
Vector4d HoldComponent::getHoldPoint() const { return getPosition() + m_Direction * m_HoldDistance; }

}  // namespace framework::component
