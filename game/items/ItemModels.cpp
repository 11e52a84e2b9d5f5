/*
 * Maps item types to mesh file names through one constant table that is built on first use. One
 * function looks up a single type, the other lists the whole table. The table holds pointers to
 * the asset name strings, so those strings must live as long as the table does.
 */
#include "game/items/ItemModels.h"

#include <map>

#include "game/assets/AssetNames.h"
#include "game/items/ItemTypes.h"

namespace grelk {
namespace ItemModels_cpp {

namespace a = assets;

const std::map<std::int64_t, const std::string*>& meshTable() {
  // A map keeps the first of two rows with the same key, so a repeated type would be ignored
  // without an error.
  static const std::map<std::int64_t, const std::string*> table = {
      {ITEM_BANANA, &a::meshBanana},
      {ITEM_FRUIT, &a::meshBanana},
      {ITEM_PALM_SAPLING, &a::meshBabyPalm},
      {ITEM_DIRT_BOMB, &a::meshMiniBomb},
      {ITEM_LONG_METAL_PIECE, &a::meshHalvSquadLong},
      {ITEM_METAL_PIECE, &a::meshHalvSquad},
      {ITEM_METAL_CYLINDER, &a::meshCylinder},
      {ITEM_METAL_BUILDING_PIECE, &a::meshBuildingPlaneLong},
      {ITEM_STICK, &a::meshStick},
      {ITEM_BRIDGE, &a::meshBridgeStop},
      {ITEM_SUGARCANE_SAPLING, &a::meshSeed},
      {ITEM_SUGAR, &a::meshSugar},
      {ITEM_BANANA_SPLIT, &a::meshBananaSplit},
      {ITEM_FUEL, &a::meshBarrelOGoo},
      {ITEM_ROTTEN_BANANA, &a::meshBanana},
      {ITEM_BOMB_GUN, &a::meshLauncher},
      {ITEM_BLUE_EYE, &a::meshBlueEye},
      {ITEM_AXE, &a::meshAxe},
      {ITEM_DRILL, &a::meshDrill},
      {ITEM_BOMB_GATHER, &a::meshSphereFactory},
      {ITEM_OIL_REFINERY, &a::meshOilPlatform},
      {ITEM_PORTAL, &a::meshPortal},
      {ITEM_WOODEN_BOX, &a::meshBox},
      {ITEM_CANNON, &a::meshLauncher},
      {ITEM_RED_CIRCUIT_BOARD, &a::meshCircuitBoard},
      {ITEM_GREEN_CIRCUIT_BOARD, &a::meshCircuitBoard},
      {ITEM_STONE_MINE, &a::meshStoneMine},
      {ITEM_STONE, &a::meshStone1},
      {ITEM_CATAPULT, &a::meshCatapult},
      {ITEM_FIRE_BOMB, &a::meshMiniBomb},
      {ITEM_WOODEN_STOREHOUSE, &a::meshTowerWooden},
      {ITEM_BUDDY, &a::meshBuddy},
  };
  return table;
}

}  // namespace ItemModels_cpp

const std::string& itemMeshFile(std::int64_t type) {
  // Static because the function returns a reference, which must stay valid after the call for
  // types that are not in the table.
  static const std::string none;
  const auto& table = ItemModels_cpp::meshTable();
  const auto found = table.find(type);
  return found == table.end() ? none : *found->second;
}

std::vector<std::string> allItemMeshFiles() {
  std::vector<std::string> files;
  // Files come in order of type number, and a shared mesh is repeated: the banana mesh appears
  // three times, for the banana, the fruit and the rotten banana.
  for (const auto& entry : ItemModels_cpp::meshTable()) files.push_back(*entry.second);
  return files;
}

}  // namespace grelk
