/*
 * Fills the item creator table with one callable per item type. Foods and saplings come from two
 * tables of rows, and each row is copied into a lambda that builds the entity when an item is
 * asked for. The stone, the mine and the refinery forward to their own create functions. Models
 * are looked up at creation, not at registration.
 */
#include "game/items/plants/PlantCreators.h"

#include <string>

#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemParts.h"
#include "game/items/plants/Food.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/OilRefinery.h"
#include "game/items/plants/Stone.h"
#include "game/items/plants/StoneMine.h"

namespace grelk {

namespace plantcreators {

using ModelHandle = std::shared_ptr<framework::Model> ModelTable::*;

// The model is a pointer to a member and the mesh the address of a string, so the static table can
// be built before any model is loaded or the asset strings of another source file are initialised.
struct FoodKindRow {
  InventoryItemType type;
  ModelHandle model;
  const std::string* mesh;
  double scale;
  framework::Vector4d box;
  std::int32_t rotTime;
  std::int32_t healthy;
  SceneType sceneType;
};

// Must stay above kFoods, which copies it while static objects are initialised in the order they
// are written.
const framework::Vector4d kBananaBox(1.0, 0.25, 0.25, 0.0);
// The fruit names no mesh file: the node creation shows it as it decides.
const std::string kNoMesh;

// The rotten banana shares model, box and rotTime with the banana; only its health of 0 and its
// scene type set it apart.
const FoodKindRow kFoods[] = {
    {ITEM_BANANA, &ModelTable::modelBanana, &assets::meshBanana, 1.0, kBananaBox, 50, 1, FOOD},
    {ITEM_FRUIT, &ModelTable::modelRedFood, &kNoMesh, 0.05, framework::Vector4d(0.1, 0.1, 0.1, 0.0), 70, 1, FOOD},
    {ITEM_SUGAR, &ModelTable::modelSugar, &assets::meshSugar, 0.2, framework::Vector4d(0.2, 0.2, 0.2, 0.0), 70, 1,
     FOOD},
    {ITEM_BANANA_SPLIT, &ModelTable::modelBananaSplit, &assets::meshBananaSplit, 1.0, kBananaBox, 70, 1, FOOD},
    {ITEM_FUEL, &ModelTable::modelBarrel, &assets::meshBarrelOGoo, 1.0, framework::Vector4d(0.3, 0.5, 0.3, 0.0), 300,
     1, FUEL},
    {ITEM_ROTTEN_BANANA, &ModelTable::modelBanana, &assets::meshBanana, 1.0, kBananaBox, 50, 0, ROTTEN_FOOD},
};

// Holds no mass, because that comes with each creation call.
struct SaplingRow {
  InventoryItemType type;
  ModelHandle model;
  const std::string* mesh;
  double scale;
  framework::Vector4d box;
};

const SaplingRow kSaplings[] = {
    {ITEM_PALM_SAPLING, &ModelTable::modelBabyPalm, &assets::meshBabyPalm, 0.5, framework::Vector4d(0.1, 1.0, 0.1, 0.0)},
    {ITEM_SUGARCANE_SAPLING, &ModelTable::modelSeed, &assets::meshSeed, 0.1, framework::Vector4d(0.2, 0.2, 0.2, 0.0)},
};

// The fourth component stays 0: a scale of 0.05 gives (0.05, 0.05, 0.05, 0).
framework::Vector4d uniform(double s) { return framework::Vector4d(s, s, s, 0.0); }

}  // namespace plantcreators

void registerPlantCreators() {
  using namespace plantcreators;
  for (const FoodKindRow& row : kFoods) {
    // The creator ignores the id and the value: a food's properties come from its row alone.
    setItemCreator(row.type, [row](std::uint32_t, double, const framework::Vector4d& position) {
      auto food = std::make_shared<Food>(position, row.type, uniform(row.scale), row.box, row.rotTime, row.healthy,
                                         itemparts::modelOf(row.model, *row.mesh));
      // The constructor is not given the scene type, so it is set before the food is handed out.
      food->setSceneType(row.sceneType);
      return food;
    });
  }
  // A sapling's mass is the creator's value.
  for (const SaplingRow& row : kSaplings) {
    setItemCreator(row.type, [row](std::uint32_t, double value, const framework::Vector4d& position) {
      return std::make_shared<FoodSource>(position, row.type, uniform(row.scale), row.box, value, nullptr,
                                          itemparts::modelOf(row.model, *row.mesh));
    });
  }
  setItemCreator(ITEM_STONE_MINE,
                 [](std::uint32_t, double, const framework::Vector4d& position) { return createStoneMineEntity(position); });
  setItemCreator(ITEM_OIL_REFINERY, [](std::uint32_t, double, const framework::Vector4d& position) {
    return createOilRefineryEntity(position);
  });
  // A stone's mass is the creator's value.
  setItemCreator(ITEM_STONE, [](std::uint32_t, double value, const framework::Vector4d& position) {
    return createStoneEntity(position, value);
  });
}

}  // namespace grelk
