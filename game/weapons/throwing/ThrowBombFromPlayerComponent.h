#pragma once
// Sits on a dirt bomb shot out of the player's inventory and, when it
// starts, puts the bomb in front of the player (or of the launch point) and
// launches it along the player's view. It acts once and stays on the bomb.
#include <memory>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"

namespace grelk {

class ThrowBombFromPlayerComponent : public framework::component::AI {
 public:
  // launchPoint (0, 0, 0): one unit in front of the player; otherwise the
  // bomb starts two view units beyond the point (the cannon's muzzle).
  ThrowBombFromPlayerComponent(const std::shared_ptr<framework::Entity>& owner,
                               const framework::Vector4d& launchPoint, double speed);

  void start() override;

  // The extra speed every shot gets on top of the one asked for.
  static constexpr double kSpeedBonus = 3.0;

 private:
  const framework::Vector4d m_LaunchPoint;
  const double m_Speed;
};

// The launcher the inventory throws dirt bombs through
// (game/items/BombLaunch.h): it puts this component on the bomb. Set once
// when the program is put together.
void registerBombLauncher();

}  // namespace grelk
