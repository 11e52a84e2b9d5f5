/*
 * Compares a pair of scene types with five kinds in a fixed order and returns a flat bonus, or 0.0
 * when neither is one of them.
 */
#include "game/physics/CollisionDamage.h"

#include "framework/platform/Logging.h"
#include "game/physics/CollisionRules.h"

namespace grelk {

double collisionDamageBonusFor(int a, int b) {
  auto either = [a, b](int t) { return a == t || b == t; };
  // Order matters: WEAPON_BOMB touching BOMB_BROWN gives 100, not 5000, because this test returns
  // first.
  if (either(WEAPON_BOMB)) {
    GRELK_DEBUG("Ekstra 100 for WEAPON_BOMB collision: " << a << ", entityB: " << b);
    return 100.0;
  }
  if (either(WEAPON_GHOST)) {
    GRELK_DEBUG("Ekstra 1000 for WEAPON_GHOST collision");
    return 1000.0;
  }
  if (either(BOMB_BLUE)) {
    GRELK_DEBUG("Ekstra 1000 for BOMB_BLUE collision");
    return 1000.0;
  }
  if (either(GRELK_MINE_BOMB)) {
    GRELK_DEBUG("Ekstra 1000 for GRELK_MINE_BOMB collision");
    return 1000.0;
  }
  if (either(BOMB_BROWN)) {
    GRELK_DEBUG("Ekstra 5000 for BOMB_BROWN collision: " << a << ", entityB: " << b);
    return 5000.0;
  }
  return 0.0;
}

}  // namespace grelk
