/*
 * Looks up each grelk model and material in the shared asset handles and falls back to a
 * substitute. Models go through itemparts::modelOf with a table member and a mesh name; materials
 * go through the local helper with a handle member and a kind.
 */
#include "game/creatures/grelks/GrelkLooks.h"

#include <cstdint>

#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemParts.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk::grelklooks {

namespace GrelkLooks_cpp {

// The pointer to member picks which material to read. Missing handles and an empty slot are
// treated alike: a new Material of the given kind is made, so callers never get null, but two
// fallback calls return two separate objects.
std::shared_ptr<framework::Material> material(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                              std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  return std::make_shared<framework::Material>(kind);
}

}  // namespace GrelkLooks_cpp

std::shared_ptr<framework::Model> rotorGrelkModel() {
  return itemparts::modelOf(&ModelTable::modelRotorGrelk, assets::meshGrelk3);
}

std::shared_ptr<framework::Model> rotorGrelkHouseModel() {
  return itemparts::modelOf(&ModelTable::modelRotorGrelkHouse, assets::meshSphereFactory);
}

std::shared_ptr<framework::Model> mineGrelkModel() { return itemparts::modelOf(&ModelTable::modelMine, assets::meshMine); }

std::shared_ptr<framework::Model> mainGrelkModel() {
  return itemparts::modelOf(&ModelTable::modelMainGrelk, assets::meshMainGrelk);
}

std::shared_ptr<framework::Material> mineOwnMaterial() {
  // The number should match the kind of the material behind the handle, or the fallback would look
  // different.
  return GrelkLooks_cpp::material(&GameMaterials::blackMaterial, 112);
}

std::shared_ptr<framework::Material> mineRedMaterial() {
  return GrelkLooks_cpp::material(&GameMaterials::redMaterial, 113);
}

}  // namespace grelk::grelklooks
