/*
 * Answers where a tool appears by asking a replaceable aim source first and working from the
 * player's own position and direction otherwise.
 */
#include "game/items/PlayerAimPoint.h"

#include "framework/Entity.h"
#include "game/items/LockedFunction.h"

namespace grelk {
namespace player_aim_point {
LockedFunction<AimPointSource>& source() {
  static LockedFunction<AimPointSource> slot;
  return slot;
}
}  // namespace player_aim_point

AimPointSource setPlayerAimPointSource(AimPointSource source) {
  return player_aim_point::source().set(std::move(source));
}

framework::Vector4d toolPlacementPoint(const framework::Entity& player) {
  const AimPointSource source = player_aim_point::source().get();
  const framework::Vector4d aim = source ? source(player) : framework::Vector4d();
  if (!(aim == framework::Vector4d())) return aim;
  // A player at (2, 0, 0) with direction (0, 0, 3) gives (2, 0, 1).
  return player.getPosition() + player.getDirection().normalize();
}

}  // namespace grelk
