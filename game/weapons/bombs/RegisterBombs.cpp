/*
 * Enters two functions into the creator table that each build a new bomb at the given position;
 * the integer and the double they also receive are ignored.
 */
#include "game/weapons/bombs/RegisterBombs.h"

#include "game/items/ItemCreatorTable.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/bombs/FireBomb.h"

namespace grelk {

void registerBombCreators() {
  setItemCreator(ITEM_DIRT_BOMB, [](std::uint32_t, double, const framework::Vector4d& position) {
    return createBombInventoryItem(position);
  });
  setItemCreator(ITEM_FIRE_BOMB,
                 [](std::uint32_t, double, const framework::Vector4d& position) { return createFireBomb(position); });
}

}  // namespace grelk
