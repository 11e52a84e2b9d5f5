/*
 * Looks up the material for rotten food in the current asset handles, giving null when there are
 * none.
 */
#include "game/items/plants/PlantLooks.h"

#include "game/items/ItemAssetHandles.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk {

std::shared_ptr<framework::Material> rottenFoodMaterial() {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  return handles ? handles->materials.materialMetal : nullptr;
}

}  // namespace grelk
