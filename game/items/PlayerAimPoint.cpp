#include "game/items/PlayerAimPoint.h"

#include <mutex>
#include <utility>

#include "framework/Entity.h"

namespace grelk {
namespace player_aim_point {
std::mutex& sourceLock() {
  static std::mutex lock;
  return lock;
}
AimPointSource& source() {
  static AimPointSource current;
  return current;
}
}  // namespace player_aim_point

AimPointSource setPlayerAimPointSource(AimPointSource source) {
  std::lock_guard<std::mutex> lock(player_aim_point::sourceLock());
  std::swap(player_aim_point::source(), source);
  return source;
}

framework::Vector4d toolPlacementPoint(const framework::Entity& player) {
  AimPointSource source;
  {
    std::lock_guard<std::mutex> lock(player_aim_point::sourceLock());
    source = player_aim_point::source();
  }
  const framework::Vector4d aim = source ? source(player) : framework::Vector4d();
  if (!(aim == framework::Vector4d())) return aim;
  return player.getPosition() + player.getDirection().normalize();
}

}  // namespace grelk
