#include "game/items/PlayerAimPoint.h"

#include <utility>

#include "framework/Entity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace player_aim_point {

ReplaceableHook<AimPointSource>& aimSource() {
  static ReplaceableHook<AimPointSource> hook;
  return hook;
}

ReplaceableHook<ViewDirectionSource>& viewSource() {
  static ReplaceableHook<ViewDirectionSource> hook;
  return hook;
}

}  // namespace player_aim_point

AimPointSource setPlayerAimPointSource(AimPointSource source) {
  return player_aim_point::aimSource().exchange(std::move(source));
}

ViewDirectionSource setPlayerViewDirectionSource(ViewDirectionSource source) {
  return player_aim_point::viewSource().exchange(std::move(source));
}

framework::Vector4d toolPlacementPoint(const framework::Entity& player) {
  const AimPointSource source = player_aim_point::aimSource().get();
  const framework::Vector4d aim = source ? source(player) : framework::Vector4d();
  if (!(aim == framework::Vector4d())) return aim;
  return player.getPosition() + player.getDirection().normalize();
}

framework::Vector4d playerViewDirection(const framework::Entity& player) {
  const ViewDirectionSource source = player_aim_point::viewSource().get();
  return (source ? source(player) : player.getDirection()).normalize();
}

}  // namespace grelk
