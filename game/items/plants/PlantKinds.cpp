/*
 * Describes to the registry how this folder's entities are saved and which items belong to each
 * scene type. Saving rules get plain functions that inspect or build the concrete classes, using
 * dynamic_cast to tell apart entities that share a scene type. Item creators are closures over
 * table rows. registerPlantKinds joins both into entries and moves them into the registry.
 */
#include "game/items/plants/PlantKinds.h"

#include <memory>
#include <string>

#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemParts.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/plants/Food.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/OilRefinery.h"
#include "game/items/plants/PlantLooks.h"
#include "game/items/plants/Stone.h"
#include "game/items/plants/StoneMine.h"
#include "game/items/plants/Sugarcane.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

namespace plant_kinds {

using ModelHandle = std::shared_ptr<framework::Model> ModelTable::*;

// The sceneType does two jobs: it picks the kind entry the row joins and is set on each food made
// from the row.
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

const framework::Vector4d kBananaBox(1.0, 0.25, 0.25, 0.0);
// The fruit names no mesh file: the node creation shows it as it decides.
const std::string kNoMesh;

// PlantCreators.cpp holds a table with the same values, so a change made only here leaves its
// creators building the old food.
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

// As with the foods, model and mesh are indirect, so they are resolved when a sapling is made and
// not while the table is built.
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

// PlantCreators.cpp defines a function of the same name and signature; the different namespaces
// keep the two from clashing at link time.
framework::Vector4d uniform(double s) { return framework::Vector4d(s, s, s, 0.0); }



// Three answers: true or false is the health of a food, while an empty result means the entity is
// no Food at all.
std::optional<bool> healthOf(const framework::Entity& entity) {
  const auto* food = dynamic_cast<const Food*>(&entity);
  if (!food) return std::nullopt;
  return food->isHealthy();
}

// The result tells whether the entity was a Food, not its new health: setting a food to rotten
// still returns true.
bool setHealthy(framework::Entity& entity, bool healthy) {
  auto* food = dynamic_cast<Food*>(&entity);
  if (!food) return false;
  food->setHealthy(healthy);
  return true;
}

// Empty for anything but a FoodPalm, including the sugarcane, which carries the same scene type.
std::optional<PalmKind::PalmState> palmStateOf(const framework::Entity& entity) {
  const auto* palm = dynamic_cast<const FoodPalm*>(&entity);
  if (!palm) return std::nullopt;
  return PalmKind::PalmState{palm->isDamaged(), palm->isRenewingMessageSent()};
}

// The scene type cannot answer this, since a Sugarcane sets PALM on itself; the class has to be
// checked.
bool isSugarcane(const framework::Entity& entity) { return dynamic_cast<const Sugarcane*>(&entity) != nullptr; }

EntityKind::EntityPtr createPalm(const framework::Vector4d& position,
                                 const std::shared_ptr<framework::Processing>& processing, bool damaged,
                                 bool renewingMessageSent) {
  return createFoodPalm(position, processing, damaged, renewingMessageSent);
}

// Unlike the palm, sugarcane has no flags to restore, so position and processing are enough.
EntityKind::EntityPtr createSugarcane(const framework::Vector4d& position,
                                      const std::shared_ptr<framework::Processing>& processing) {
  return std::make_shared<Sugarcane>(position, processing);
}

// Captures the row by value, so the returned creator does not depend on the lifetime of the
// reference passed in.
ItemCreator foodCreator(const FoodKindRow& row) {
  return [row](std::uint32_t, double, const framework::Vector4d& position) {
    auto food = std::make_shared<Food>(position, row.type, uniform(row.scale), row.box, row.rotTime, row.healthy,
                                       itemparts::modelOf(row.model, *row.mesh));
    food->setSceneType(row.sceneType);
    return food;
  };
}

// A sapling's mass is the creator's value.
ItemCreator saplingCreator(const SaplingRow& row) {
  // The value of each call becomes the mass, so one row can yield saplings of different mass.
  return [row](std::uint32_t, double value, const framework::Vector4d& position) {
    return std::make_shared<FoodSource>(position, row.type, uniform(row.scale), row.box, value, nullptr,
                                        itemparts::modelOf(row.model, *row.mesh));
  };
}

}  // namespace plant_kinds

void registerPlantKinds(EntityKinds& kinds) {
  using namespace plant_kinds;
  // The six rows spread over three entries: banana, fruit, sugar and banana split go to FOOD, the
  // rotten banana to ROTTEN_FOOD and the barrel to FUEL. A row with another scene type would match
  // no pass and get no creator here.
  for (std::uint32_t type : {FOOD, ROTTEN_FOOD, FUEL}) {
    EntityKindEntry entry(type);
    entry.savedAs(std::make_shared<FoodKind>(&createItemOfType, &itemTypeOfEntity, &healthOf, &setHealthy,
                                             &rottenFoodMaterial));
    for (const FoodKindRow& row : kFoods)
      if (row.sceneType == type) entry.withItem(row.type, foodCreator(row));
    kinds.add(std::move(entry));
  }
  EntityKindEntry saplings(SAPLING);
  // Both saplings share one scene type, so the item type is needed to tell which of the two to
  // make again.
  saplings.savedAs(std::make_shared<RegisteredItemKind>(&createRegisteredItemOfType, &itemTypeOfEntity));
  for (const SaplingRow& row : kSaplings) saplings.withItem(row.type, saplingCreator(row));
  kinds.add(std::move(saplings));
  // One rule covers two classes under PALM: isSugarcane separates them, and each has its own
  // create function.
  kinds.add(EntityKindEntry(PALM).savedAs(
      std::make_shared<PalmKind>(&createPalm, &createSugarcane, &palmStateOf, &isSugarcane)));
  // Their own keys are written, never read: a stone or a mine comes back by
  // its type. A stone's mass is the creator's value.
  kinds.add(EntityKindEntry(STONE_MINE).savedAs(itemRecordRule(true)).withItem(ITEM_STONE_MINE,
                                                                               itemAt(&createStoneMineEntity)));
  // A lambda is used because createStoneEntity also needs the value, which becomes the mass; the
  // mine's creation takes only a position.
  kinds.add(EntityKindEntry(STONE).savedAs(itemRecordRule(true)).withItem(
      ITEM_STONE,
      [](std::uint32_t, double value, const framework::Vector4d& position) { return createStoneEntity(position, value); }));
  // The same function serves the placed kind and the item, so both ways give a refinery with the
  // same components.
  kinds.add(placedKindEntry(OIL_REFINERY, &createOilRefineryEntity, false)
                .withItem(ITEM_OIL_REFINERY, itemAt(&createOilRefineryEntity)));
}

}  // namespace grelk
