/*
 * Throws a bomb at each detected target the throttle allows and remembers the newest one for
 * getLastBomb. The attack message arms or disarms the throttle, and the detection handler does the
 * throwing. The remembered bomb is shared between the throwing thread and callers of the getter,
 * so both reach it under m_BombLock.
 */
#include "game/weapons/throwing/ThrowFireBombsComponent.h"

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/weapons/bombs/Bomb.h"
#include "game/weapons/bombs/BombSounds.h"
#include "game/weapons/throwing/ThrowerConnections.h"

namespace grelk {

ThrowFireBombsComponent::ThrowFireBombsComponent(const std::shared_ptr<framework::Entity>& owner,
                                                 const framework::Vector4d& launchSpread)
    : framework::component::AI(owner), m_LaunchSpread(launchSpread) {}

ThrowFireBombsComponent::~ThrowFireBombsComponent() = default;

void ThrowFireBombsComponent::init() {
  connectThrower(*this, &ThrowFireBombsComponent::throwBomb, &ThrowFireBombsComponent::onAttackState);
}

void ThrowFireBombsComponent::onAttackState(const framework::messages::AttackMessage& message) {
  m_Throttle.setArmed(message.getFlag());
}

std::shared_ptr<Bomb> ThrowFireBombsComponent::getLastBomb() const {
  std::lock_guard<std::mutex> lock(m_BombLock);
  return m_LastBomb;
}

void ThrowFireBombsComponent::throwBomb(const framework::messages::DetectedMessage& message) {
  const std::shared_ptr<framework::Entity> target = message.getDetected();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // The throttle is asked last because a granted throw restarts the 6 seconds, even if nothing
  // were thrown afterwards.
  if (!target || !processing || !m_Throttle.takeThrow()) return;

  const framework::Vector4d owner = getPosition();
  const framework::Vector4d toTarget = target->getPosition() - owner;
  // With spread (2, 1, 2) and a target straight along z, the bomb starts at owner + (0, 0, 2). The
  // bomb itself gets toTarget at full length.
  const framework::Vector4d launch = owner + toTarget.normalize().multiplyComponentwise(m_LaunchSpread);
  auto bomb = std::make_shared<Bomb>(launch, processing, kBombSize, toTarget);
  // Declared outside the locked block so that the old bomb, if this is its last reference, is
  // destroyed after m_BombLock is released.
  std::shared_ptr<Bomb> previous;
  {
    std::lock_guard<std::mutex> lock(m_BombLock);
    previous = std::exchange(m_LastBomb, bomb);
  }
  processing->addEntity(bomb);
  playThrowSoundFrom(*target, owner);
}

}  // namespace grelk
