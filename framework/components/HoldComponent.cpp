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
  connectWeakly(*this, &HoldComponent::onAim);
  connectWeakly(*this, &HoldComponent::onOrientation);
  connectWeakly(*this, &HoldComponent::pickUp);
  connectWeakly(*this, &HoldComponent::release);
  connectWeakly(*this, &HoldComponent::putDown);
  connectWeakly(*this, &HoldComponent::onObjectGone);
  connectWeakly(*this, &HoldComponent::throwBomb);
}

Vector4d HoldComponent::holdPointLocked() const { return getPosition() + m_Direction * m_HoldDistance; }

void HoldComponent::update() {
  std::shared_ptr<Entity> held;
  Vector4d point;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    held = m_Held.lock();
    if (!held) return;
    point = holdPointLocked();
  }
  held->getDispatcher().send(PositionMessage(0.0, point));
}

void HoldComponent::onAim(const LookAnglesMessage& message) {
  const Vector4d direction = message.getVector().rotateByEulerDegrees(kForward);
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Direction = direction;
  m_AimSeen = true;
}

void HoldComponent::onOrientation(const OrientationMessage& message) {
  const Vector4d direction = message.getVector().rotateByEulerDegrees(kForward);
  std::lock_guard<std::mutex> lock(m_Lock);
  // Once the owner aims, the aim alone sets where things are held.
  if (!m_AimSeen) m_Direction = direction;
}

std::shared_ptr<Entity> HoldComponent::takeHeld() {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::shared_ptr<Entity> held = m_Held.lock();
  m_Held.reset();
  return held;
}

void HoldComponent::pickUp(const HoldEntityMessage& message) {
  std::shared_ptr<Entity> entity = message.getEntity();
  std::shared_ptr<Entity> previous;
  {
    // One decision under the lock: two requests at once never both take.
    std::lock_guard<std::mutex> lock(m_Lock);
    previous = m_Held.lock();
    m_Held.reset();
    if (!previous) {
      // A request naming nobody would send its notices to nobody: ignored.
      if (!entity) return;
      m_Held = entity;
      m_HoldDistance = message.getVector().length();
    }
  }
  // A second request while holding removes what was held and takes nothing
  // (the player's tools use this as a toggle).
  if (previous) {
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
  std::shared_ptr<Entity> held;
  Vector4d point;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    held = m_Held.lock();
    if (!held) return;
    m_Held.reset();
    point = holdPointLocked();
  }
  held->getDispatcher().send(message);
  held->getDispatcher().send(PositionMessage(1.0, point));
  held->getDispatcher().send(ReleasedMessage());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(LetGoAtMessage(point));
}

void HoldComponent::onObjectGone(const ReleaseObjectIdMessage& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::shared_ptr<Entity> held = m_Held.lock();
  if (held && held->getKey() == message.getId()) m_Held.reset();
}

void HoldComponent::throwBomb(const ThrownMessage& message) {
  std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  held->getDispatcher().send(ReleasedMessage());
  held->getDispatcher().send(VelocityMessage(message.getFactor(), message.getVector()));
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(LetGoMessage(held));
  const Vector4d at = held->getPosition();
  GRELK_DEBUG("Bomb thrown at HoldComponent at position " << ": [" << at.x << "," << at.y << "," << at.z << "]");
}

std::shared_ptr<Entity> HoldComponent::getHeld() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Held.lock();
}

Vector4d HoldComponent::getDirection() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Direction;
}

double HoldComponent::getHoldDistance() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_HoldDistance;
}

Vector4d HoldComponent::getHoldPoint() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return holdPointLocked();
}

}  // namespace framework::component
