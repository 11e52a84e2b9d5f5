/*
 * Picks a material or model afresh on every call and caches nothing, so two bombs made at
 * different times may get different objects for the same look. A model that falls back to the
 * plain sphere gets its first layer from the material function of the same bomb.
 */
#include "game/weapons/bombs/BombLooks.h"

#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemParts.h"

namespace grelk::bomblooks {

namespace BombLooks_cpp {

// The handle is a pointer to a member of ModelTable, so one lookup serves both models. The table
// and the entry in it may each be empty, and either case ends in a new sphere model for this call
// alone.
std::shared_ptr<framework::Model> model(std::shared_ptr<framework::Model> ModelTable::*handle,
                                        const std::shared_ptr<framework::Material>& layer0) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->models.*handle) return handles->models.*handle;
  return std::make_shared<framework::Model>(assets::meshSphere, layer0);
}

}  // namespace BombLooks_cpp

using itemparts::materialOf;

std::shared_ptr<framework::Material> bombMaterial() { return materialOf(&GameMaterials::materialFire, "", 300); }

std::shared_ptr<framework::Material> dirtBombMaterial() {
  return materialOf(&GameMaterials::materialChocolate, assets::textureChocolate, 209);
}

std::shared_ptr<framework::Material> agedMaterial() { return materialOf(&GameMaterials::blackMaterial, "", 112); }

std::shared_ptr<framework::Model> modelDirtBomb() {
  return BombLooks_cpp::model(&ModelTable::modelDirtBomb, dirtBombMaterial());
}

std::shared_ptr<framework::Model> modelFireBomb() {
  return BombLooks_cpp::model(&ModelTable::modelFireBomb, bombMaterial());
}

}  // namespace grelk::bomblooks
