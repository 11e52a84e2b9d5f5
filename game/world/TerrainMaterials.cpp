#include "game/world/TerrainMaterials.h"

#include "game/assets/AssetNames.h"

namespace grelk {

std::shared_ptr<framework::Material> terrainMaterial(int id) {
  switch (id) {
    case kMaterialRandomIsland: return materialDrovenWoodRock;
    case kMaterialFixedIsland: return materialDrovenWoodOil;
    case kMaterialLowTerrain: return materialRockGrass;
    case kMaterialNearRenew: return materialMixDrovenWood;
    case kMaterialNearRenewLevel: return materialMixDrovenWood;
    case kMaterialLevel: return materialLevelRockGrass;
    case kMaterialTouchesRenew: return materialMixDirt;
    case kMaterialRock: return materialRock;
    case kMaterialBridge: return materialSandPebbles;
    case kMaterialCoarsest: return blackMaterial;  // generated texture kind 112
    case kMaterialIsland6: return materialSoilDroven;
    case kMaterialIsland6Low: return materialSoilDirt;
    case kMaterialIsland5: return materialMarbleGrey;
    default: return nullptr;
  }
}

}  // namespace grelk
