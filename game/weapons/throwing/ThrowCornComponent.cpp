/*
 * Answers a detection with a shot: a corn and a particle splash are added to the processing at the
 * same launch point, and the target is told to play the sound. init subscribes both handlers on
 * the owner; the attack message arms the throttle, and throwCorn throws only when the throttle
 * grants it.
 */
#include "game/weapons/throwing/ThrowCornComponent.h"

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/assets/AssetNames.h"
#include "game/items/plants/Corn.h"
#include "game/weapons/throwing/SplashShot.h"
#include "game/weapons/throwing/ThrowerConnections.h"
#include "game/weapons/tools/CornMaterial.h"

namespace grelk {

namespace ThrowCornComponent_cpp {
constexpr std::int32_t kSoundIntervalMs = 50;
// The splash drifts slowly along the shot.
constexpr double kSplashDrift = 100.0;
}  // namespace ThrowCornComponent_cpp

ThrowCornComponent::ThrowCornComponent(const std::shared_ptr<framework::Entity>& owner,
                                       const framework::Vector4d& muzzleOffset)
    : framework::component::AI(owner), m_MuzzleOffset(muzzleOffset) {}

void ThrowCornComponent::init() { connectThrower(*this, &ThrowCornComponent::throwCorn, &ThrowCornComponent::onAttackState); }

void ThrowCornComponent::onAttackState(const framework::messages::AttackMessage& message) {
  m_Throttle.setArmed(message.getFlag());
}

void ThrowCornComponent::throwCorn(const framework::messages::DetectedMessage& message) {
  using namespace ThrowCornComponent_cpp;
  const std::shared_ptr<framework::Entity> target = message.getDetected();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // takeThrow must stay last: success records the throw time, so asking it before the other two
  // checks would spend the interval on a detection that throws nothing.
  if (!target || !processing || !m_Throttle.takeThrow()) return;

  const framework::Vector4d owner = getPosition();
  // Not normalised: the corn flies faster the farther the target is.
  const framework::Vector4d toTarget = target->getPosition() - owner - m_MuzzleOffset;
  const framework::Vector4d aim = toTarget.normalize();
  // One unit beyond the muzzle towards the target. Owner (0, 0, 0), offset (0, 1, 0) and target
  // (10, 1, 0) give toTarget (10, 0, 0), aim (1, 0, 0) and launch (1, 1, 0); the splash then
  // drifts at 0.01 along x.
  const framework::Vector4d launch = owner + m_MuzzleOffset + aim;

  processing->addEntity(std::make_shared<SplashShot>(launch, processing, aim / kSplashDrift, kSplashSize));
  processing->addEntity(
      std::make_shared<Corn>(launch, processing, kCornSpeed, toTarget, cornMaterial(false), kCornSize, kCornKind));
  target->sendMessage(framework::messages::SoundMessage(assets::soundLaser, kSoundIntervalMs, framework::Vector4d(),
                                                        framework::Vector4d(), framework::Vector4d()));
}

}  // namespace grelk
