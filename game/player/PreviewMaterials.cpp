/*
 * Picks the shared game materials for previews, or builds substitutes of the same kind, and paints
 * a node with the result.
 */
#include "game/player/PreviewMaterials.h"

#include "framework/NodeComponent.h"
#include "framework/rendering/Material.h"
#include "game/scene/GameAssetHandles.h"
#include "game/items/ItemAssetHandles.h"

namespace grelk::previewlooks {

namespace PreviewMaterials_cpp {

std::shared_ptr<framework::Material> materialOf(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                                std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  // Either the whole set or the single material may be absent; both cases fall through to the
  // substitute.
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  // Made anew on each call: without the shared set, two calls of ghost() give two separate
  // materials of kind 115, so looks can't be compared by pointer.
  return std::make_shared<framework::Material>(kind);
}

}  // namespace PreviewMaterials_cpp

std::shared_ptr<framework::Material> ghost() {
  return PreviewMaterials_cpp::materialOf(&GameMaterials::ghostMaterial, kGhostKind);
}

std::shared_ptr<framework::Material> placeable() {
  return PreviewMaterials_cpp::materialOf(&GameMaterials::translucentGreenMaterial, kPlaceableKind);
}

std::shared_ptr<framework::Material> notPlaceable() {
  return PreviewMaterials_cpp::materialOf(&GameMaterials::translucentRedMaterial, kNotPlaceableKind);
}

void paint(const std::shared_ptr<framework::component::NodeComponent>& node,
           const std::shared_ptr<framework::Material>& material) {
  if (!node) return;
  // The layers share one material object, so a later change to it shows on all four.
  for (int layer = 0; layer < kPaintedLayers; ++layer) node->setMaterial(material, layer);
}

}  // namespace grelk::previewlooks
