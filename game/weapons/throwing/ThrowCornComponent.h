#pragma once
// The robot head's weapon: once its attack has begun (22 with true), it
// throws a fireball corn, with a splash of dirt at the muzzle, at the entity
// its owner detects (13), at most once a second.
#include <memory>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/weapons/throwing/ThrowThrottle.h"

namespace grelk {

class ThrowCornComponent : public framework::component::AI {
 public:
  static constexpr std::int32_t kIntervalSeconds = 1;
  static constexpr double kCornSpeed = 5.0;
  static constexpr double kCornSize = 0.01;
  static constexpr int kCornKind = 103;
  static constexpr double kSplashSize = 0.4;

  // muzzleOffset: added to the owner's position to get the muzzle.
  ThrowCornComponent(const std::shared_ptr<framework::Entity>& owner, const framework::Vector4d& muzzleOffset);

  void init() override;
  void onAttackState(const framework::messages::AttackMessage& message);
  void throwCorn(const framework::messages::DetectedMessage& message);

  bool isArmed() const { return m_Throttle.isArmed(); }

 private:
  ThrowThrottle m_Throttle{kIntervalSeconds};
  const framework::Vector4d m_MuzzleOffset;
};

}  // namespace grelk
