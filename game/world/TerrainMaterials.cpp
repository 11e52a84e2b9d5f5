/*
 * Looks up the material handle that a chunk mesh's id binds, sharing the one held in the game's
 * materials rather than making a new one.
 */
#include "game/world/TerrainMaterials.h"

#include "framework/rendering/Material.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk {

std::shared_ptr<framework::Material> terrainMaterial(const GameMaterials& m, int id) {
  switch (id) {
    case kMaterialRandomIsland: return m.materialDrovenWoodRock;
    case kMaterialFixedIsland: return m.materialDrovenWoodOil;
    case kMaterialLowTerrain: return m.materialRockGrass;
    case kMaterialNearRenew: return m.materialMixDrovenWood;
    // Both near-renew ids bind the same material, so they differ only as ids.
    case kMaterialNearRenewLevel: return m.materialMixDrovenWood;
    case kMaterialLevel: return m.materialLevelRockGrass;
    case kMaterialTouchesRenew: return m.materialMixDirt;
    case kMaterialRock: return m.materialRock;
    case kMaterialBridge: return m.materialSandPebbles;
    case kMaterialCoarsest: return m.blackMaterial;  // generated texture kind 112
    case kMaterialIsland6: return m.materialSoilDroven;
    case kMaterialIsland6Low: return m.materialSoilDirt;
    case kMaterialIsland5: return m.materialMarbleGrey;
    // Ids outside the enum, such as 4, end here too, so a caller must expect an empty handle.
    default: return nullptr;
  }
}

}  // namespace grelk
