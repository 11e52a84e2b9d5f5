/*
 * Chooses the material for a corn, preferring the one in the loaded asset table and building a
 * record from the texture name and kind otherwise.
 */
#include "game/weapons/tools/CornMaterial.h"

#include <cstdint>

#include "framework/rendering/Material.h"
#include "game/assets/AssetNames.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk {

namespace CornMaterial_cpp {
// The material kinds of the two corn looks when Graphics made no table.
constexpr std::uint32_t kBlueKind = 210;
constexpr std::uint32_t kFireballKind = 204;
}  // namespace CornMaterial_cpp

std::shared_ptr<framework::Material> cornMaterial(bool blue) {
  using namespace CornMaterial_cpp;
  if (const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles()) {
    const auto& table = handles->materials;
    // Each look is checked by itself, so a table that lacks only one of them still serves the
    // other.
    if (blue && table.materialBlueRotating) return table.materialBlueRotating;
    if (!blue && table.materialFireball) return table.materialFireball;
  }
  // Reached without handles or with an empty table entry; each such call makes a new Material,
  // while the table's is shared.
  return std::make_shared<framework::Material>(blue ? assets::textureBlue : assets::textureFireball,
                                               blue ? kBlueKind : kFireballKind);
}

}  // namespace grelk
