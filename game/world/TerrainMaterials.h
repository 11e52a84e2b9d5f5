#pragma once
// The material ids of chunk meshes and the game's material each binds.
#include <memory>

namespace framework {
class Material;
}

namespace grelk {

struct GameMaterials;

enum TerrainMaterialId : int {
  kMaterialRandomIsland = 2,       // terrain on a random island
  kMaterialFixedIsland = 3,        // terrain on a numbered island
  kMaterialLowTerrain = 8,         // terrain entirely below y -2
  kMaterialNearRenew = 9,          // near a renew point (from 2 or 3), blended
  kMaterialNearRenewLevel = 10,    // near a renew point (from 11), blended
  kMaterialLevel = 11,             // terrain crossing the -2 .. -3 band
  kMaterialTouchesRenew = 12,      // touching a renew point, blended
  kMaterialRock = 16,              // registered, chosen by no triangle
  kMaterialBridge = 17,            // the lower (bridge) layer
  kMaterialCoarsest = 18,          // the one-cube mesh
  kMaterialIsland6 = 19,           // island 6, no vertex below y -2
  kMaterialIsland6Low = 20,        // island 6 with a vertex below y -2
  kMaterialIsland5 = 21,           // island 5
};

// The handle of an id among the game's materials (empty for ids that bind
// none).
std::shared_ptr<framework::Material> terrainMaterial(const GameMaterials& materials, int id);

}  // namespace grelk
