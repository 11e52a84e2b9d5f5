/*
 * Holds one launcher for the whole program and hands each bomb to it, or returns false after a
 * warning that is given once. Setting a launcher leaves the warning flag alone; only
 * forgetMissingLauncherReport clears it.
 */
#include "game/items/BombLaunch.h"

#include <atomic>
#include <utility>

#include "framework/platform/Logging.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace bomb_launch {

ReplaceableHook<BombLauncher>& launcher() {
  static ReplaceableHook<BombLauncher> hook;
  return hook;
}

std::atomic<bool>& toldMissing() {
  static std::atomic<bool> told{false};
  return told;
}

}  // namespace bomb_launch

BombLauncher setBombLauncher(BombLauncher launcher) { return bomb_launch::launcher().exchange(std::move(launcher)); }

bool launchBomb(const std::shared_ptr<framework::Entity>& bomb, const framework::Vector4d& origin, double speed) {
  // Copied before the test and the call, so both see the same launcher even if another thread
  // swaps it.
  const BombLauncher launcher = bomb_launch::launcher().get();
  if (!launcher) {
    if (!bomb_launch::toldMissing().exchange(true))
      GRELK_WARN("The bomb thrower is missing: a bomb shot from an inventory stays where it is");
    return false;
  }
  launcher(bomb, origin, speed);
  return true;
}

void forgetMissingLauncherReport() { bomb_launch::toldMissing().store(false); }

// A null entity, or one that is no InventoryEntity, makes the cast yield null and the answer
// false.
bool isDirtBomb(const std::shared_ptr<framework::Entity>& entity) {
  const auto item = std::dynamic_pointer_cast<InventoryEntity>(entity);
  return item && item->getItemType() == ITEM_DIRT_BOMB;
}

}  // namespace grelk
