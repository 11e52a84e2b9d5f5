#pragma once
// The rotor grelk's weapon: once its attack has begun (22 with true), it
// throws a bomb at the entity its owner detects (13), at most once every
// 6 seconds. It keeps its last bomb until the next throw or its own end.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/weapons/throwing/ThrowThrottle.h"

namespace grelk {

class Bomb;

class ThrowFireBombsComponent : public framework::component::AI {
 public:
  static constexpr std::int32_t kIntervalSeconds = 6;
  static constexpr double kBombSize = 2.0;

  // launchSpread: multiplied component by component with the direction to
  // the target to place the bomb beside the owner.
  ThrowFireBombsComponent(const std::shared_ptr<framework::Entity>& owner, const framework::Vector4d& launchSpread);
  ~ThrowFireBombsComponent() override;

  void init() override;
  void onAttackState(const framework::messages::AttackMessage& message);
  void throwBomb(const framework::messages::DetectedMessage& message);

  bool isArmed() const { return m_Throttle.isArmed(); }
  std::shared_ptr<Bomb> getLastBomb() const;

 private:
  ThrowThrottle m_Throttle{kIntervalSeconds};
  const framework::Vector4d m_LaunchSpread;
  mutable std::mutex m_BombLock;  // the last bomb
  std::shared_ptr<Bomb> m_LastBomb;
};

}  // namespace grelk
