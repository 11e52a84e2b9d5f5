#include "game/items/objects/SpawnBySceneType.h"

#include <map>
#include <mutex>

#include "framework/Gamestate.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/HeavyObject.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemParts.h"
#include "game/items/objects/Portal.h"
#include "game/items/objects/StandInObject.h"
#include "game/items/objects/StaticObject.h"
#include "game/items/production/RestResourcesComponent.h"

namespace grelk {

namespace SpawnBySceneType_cpp {

std::shared_ptr<framework::Processing> gameProcessing() { return Gamestate::get().getProcessing(); }

// The entity of an item type from the creator table. Where the table still
// holds the stand-in, the stand-in takes the scene type asked for, so that
// it is saved and loaded again as that kind.
std::shared_ptr<framework::Entity> fromItemCreator(InventoryItemType itemType, std::uint32_t sceneType,
                                                   const framework::Vector4d& position) {
  const ItemCreator create = getItemCreator(itemType);
  std::shared_ptr<framework::Entity> entity = create ? create(itemType, 0.0, position) : nullptr;
  if (entity && !hasFullItemCreator(itemType)) entity->setSceneType(sceneType);
  return entity;
}

// Destroyed, the entity leaves the ingredients of that item type behind.
void leavesIngredientsOf(const std::shared_ptr<framework::Entity>& entity, InventoryItemType itemType) {
  entity->addComponent(std::make_shared<RestResourcesComponent>(entity, itemType));
}

std::shared_ptr<framework::Entity> scenery(std::uint32_t sceneType, const framework::Vector4d& position,
                                           const framework::Vector4d& scale,
                                           std::shared_ptr<framework::Model> ModelTable::*handle,
                                           const std::string& meshFile) {
  auto object = std::make_shared<StaticObject>(position, scale, itemparts::modelOf(handle, meshFile), gameProcessing());
  object->setSceneType(sceneType);
  return object;
}

const framework::Vector4d kUnitScale(1.0, 1.0, 1.0, 0.0);

std::mutex& spawnerLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::uint32_t, SceneTypeSpawner>& spawners() {
  static std::map<std::uint32_t, SceneTypeSpawner> set;
  return set;
}
SceneTypeSpawner spawnerFor(std::uint32_t sceneType) {
  std::lock_guard<std::mutex> lock(spawnerLock());
  const auto found = spawners().find(sceneType);
  return found == spawners().end() ? SceneTypeSpawner() : found->second;
}

}  // namespace SpawnBySceneType_cpp

std::shared_ptr<framework::Entity> spawnDrovenHouse(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  return scenery(DROVEN_HOUSE, position, kUnitScale, &ModelTable::modelDrovenHouse, assets::meshHouseDroven);
}

std::shared_ptr<framework::Entity> spawnDrovenWoodLog(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  auto log = std::make_shared<HeavyObject>(position, kUnitScale, framework::Vector4d(3.0, 0.3, 0.3, 0.0),
                                           gameProcessing(), 500.0);
  leavesIngredientsOf(log, ITEM_WOODEN_BOX);
  log->setSceneType(WOOD_LOG);
  return log;
}

std::shared_ptr<framework::Entity> spawnMetalTree(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  auto tree = scenery(METAL_TREE, position, framework::Vector4d(0.5, 0.5, 0.5, 0.0), &ModelTable::modelTreeBreathing,
                      assets::meshTreeBreathing);
  leavesIngredientsOf(tree, RECIPE_ONLY_CYLINDERS);
  return tree;
}

std::shared_ptr<framework::Entity> spawnDrovenFence(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  auto fence = scenery(FENCE, position, kUnitScale, &ModelTable::modelFenceDamaged, assets::meshFenceDamaged);
  leavesIngredientsOf(fence, ITEM_WOODEN_BOX);
  return fence;
}

std::shared_ptr<framework::Entity> spawnStartObject(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  auto planks = scenery(START_OBJECT, position, framework::Vector4d(1.0, 1.0, 1.5, 0.0), &ModelTable::modelWoodPlank,
                        assets::meshWoodPlank);
  leavesIngredientsOf(planks, ITEM_WOODEN_BOX);
  return planks;
}

std::shared_ptr<framework::Entity> spawnBuddy(const framework::Vector4d& position) {
  return SpawnBySceneType_cpp::fromItemCreator(ITEM_BUDDY, BUDDY, position);
}

std::shared_ptr<framework::Entity> spawnRotorGrelkHouse(const framework::Vector4d& position) {
  return createStandInObject(ROTOR_GRELK_HOUSE, position,
                             itemparts::modelOf(&ModelTable::modelRotorGrelkHouse, assets::meshSphereFactory));
}

void setSceneTypeSpawner(std::uint32_t sceneType, SceneTypeSpawner spawner) {
  std::lock_guard<std::mutex> lock(SpawnBySceneType_cpp::spawnerLock());
  if (spawner) {
    SpawnBySceneType_cpp::spawners()[sceneType] = std::move(spawner);
  } else {
    SpawnBySceneType_cpp::spawners().erase(sceneType);
  }
}

std::shared_ptr<framework::Entity> spawnEntityBySceneType(std::uint32_t sceneType,
                                                          const framework::Vector4d& position) {
  using SpawnBySceneType_cpp::fromItemCreator;
  // The hand tools (axe, drill, bomb gun, dirt-bomb tool, blue eye, cannon)
  // come only from their registered spawners.
  if (const SceneTypeSpawner spawner = SpawnBySceneType_cpp::spawnerFor(sceneType)) return spawner(position);
  switch (sceneType) {
    case BUDDY:
      return spawnBuddy(position);
    case START_OBJECT:
      return spawnStartObject(position);
    case PORTAL:
      return createPortalEntity(position);
    case OIL_REFINERY:
      return fromItemCreator(ITEM_OIL_REFINERY, OIL_REFINERY, position);
    case WOOD_LOG:
      return spawnDrovenWoodLog(position);
    case FENCE:
      return spawnDrovenFence(position);
    case METAL_TREE:
      return spawnMetalTree(position);
    case DROVEN_HOUSE:
      return spawnDrovenHouse(position);
    case GRELK_MINE_BOMB:
      return createStandInObject(GRELK_MINE_BOMB, position,
                                 itemparts::modelOf(&ModelTable::modelMine, assets::meshMine));
    default:
      return nullptr;
  }
}

}  // namespace grelk
