#include "framework/components/HoldComponent.h"

#include "framework/components/ConnectWeakly.h"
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
  held->getDispatcher().send(VectorMessage_base<136>(0.0, point));
}

void HoldComponent::onAim(const VectorMessage_base<141>& message) {
  const Vector4d direction = message.getVector().rotateByEulerDegrees(kForward);
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Direction = direction;
  m_AimSeen = true;
}

void HoldComponent::onOrientation(const VectorMessage_base<140>& message) {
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

void HoldComponent::pickUp(const ObjectActionEntityVectorMessage_base<32>& message) {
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
  entity->getDispatcher().send(Message<120, kWorldMessage>());
  entity->getDispatcher().send(ObjectStateMessage_base<10>());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(ObjectActionEntityMessage_base<61>(entity));
}

void HoldComponent::release(const ObjectActionMessage_base<12>&) {
  std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  held->getDispatcher().send(Message<119, kWorldMessage>());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(EntityMessage<62>(held));
}

void HoldComponent::putDown(const VectorMessage_base<76>& message) {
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
  held->getDispatcher().send(VectorMessage_base<136>(1.0, point));
  held->getDispatcher().send(Message<119, kWorldMessage>());
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(ObjectActionVectorMessage_base<63>(point));
}

void HoldComponent::onObjectGone(const ObjectIdMessage_base<1>& message) {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::shared_ptr<Entity> held = m_Held.lock();
  if (held && held->getKey() == message.getId()) m_Held.reset();
}

void HoldComponent::throwBomb(const VectorMessage_base<56>& message) {
  std::shared_ptr<Entity> held = takeHeld();
  if (!held) return;
  held->getDispatcher().send(Message<119, kWorldMessage>());
  held->getDispatcher().send(VectorMessage_base<93>(message.getFactor(), message.getVector()));
  if (std::shared_ptr<Entity> owner = getOwner()) owner->getDispatcher().send(EntityMessage<62>(held));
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
