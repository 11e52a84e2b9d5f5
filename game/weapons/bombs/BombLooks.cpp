#include "game/weapons/bombs/BombLooks.h"

#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk::bomblooks {

namespace BombLooks_cpp {

std::shared_ptr<framework::Material> material(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                              const std::string& texture, std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  return texture.empty() ? std::make_shared<framework::Material>(kind)
                         : std::make_shared<framework::Material>(texture, kind);
}

std::shared_ptr<framework::Model> model(std::shared_ptr<framework::Model> ModelTable::*handle,
                                        const std::shared_ptr<framework::Material>& layer0) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->models.*handle) return handles->models.*handle;
  return std::make_shared<framework::Model>(assets::meshSphere, layer0);
}

}  // namespace BombLooks_cpp

using BombLooks_cpp::material;

std::shared_ptr<framework::Material> bombMaterial() { return material(&GameMaterials::materialFire, "", 300); }

std::shared_ptr<framework::Material> dirtBombMaterial() {
  return material(&GameMaterials::materialChocolate, assets::textureChocolate, 209);
}

std::shared_ptr<framework::Material> agedMaterial() { return material(&GameMaterials::blackMaterial, "", 112); }

std::shared_ptr<framework::Model> modelDirtBomb() {
  return BombLooks_cpp::model(&ModelTable::modelDirtBomb, dirtBombMaterial());
}

std::shared_ptr<framework::Model> modelFireBomb() {
  return BombLooks_cpp::model(&ModelTable::modelFireBomb, bombMaterial());
}

}  // namespace grelk::bomblooks
