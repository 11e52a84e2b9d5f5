/*
 * Makes five kinds of scenery and passes a spawn by scene type on to the installed registry of
 * entity kinds. Four of the makers share one helper that builds a StaticObject around a model; the
 * wood log is a HeavyObject and is put together on its own. Each maker sets the scene type before
 * it returns, and all but the house also attach the component that leaves ingredients behind.
 */
#include "game/items/objects/SpawnBySceneType.h"

#include "framework/Gamestate.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/HeavyObject.h"
#include "game/items/ItemParts.h"
#include "game/items/objects/StaticObject.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/saving/EntityKinds.h"

namespace grelk {

namespace SpawnBySceneType_cpp {

std::shared_ptr<framework::Processing> gameProcessing() { return Gamestate::get().getProcessing(); }

// Destroyed, the entity leaves the ingredients of that item type behind.
void leavesIngredientsOf(const std::shared_ptr<framework::Entity>& entity, InventoryItemType itemType) {
  entity->addComponent(std::make_shared<RestResourcesComponent>(entity, itemType));
}

// The handle is a pointer to a member of ModelTable, so one helper serves different model slots;
// the caller pairs it with the mesh file of the same model.
std::shared_ptr<framework::Entity> scenery(std::uint32_t sceneType, const framework::Vector4d& position,
                                           const framework::Vector4d& scale,
                                           std::shared_ptr<framework::Model> ModelTable::*handle,
                                           const std::string& meshFile) {
  auto object = std::make_shared<StaticObject>(position, scale, itemparts::modelOf(handle, meshFile), gameProcessing());
  // Has to be set before the entity starts: the start hook of StaticObject reads the scene type to
  // choose between the metal tree's trunk box and the mesh's own triangles.
  object->setSceneType(sceneType);
  return object;
}

const framework::Vector4d kUnitScale(1.0, 1.0, 1.0, 0.0);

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
  // The log does not pass through scenery(), so its scene type has to be set here.
  log->setSceneType(WOOD_LOG);
  return log;
}

std::shared_ptr<framework::Entity> spawnMetalTree(const framework::Vector4d& position) {
  using namespace SpawnBySceneType_cpp;
  // The scale of 0.5 changes only what is shown: the trunk box has a fixed size in StaticObject,
  // so a tree placed at y = 10 collides from 10 to 13 at any scale.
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

std::shared_ptr<framework::Entity> spawnEntityBySceneType(std::uint32_t sceneType,
                                                          const framework::Vector4d& position) {
  return getEntityKinds()->make(sceneType, position);
}

}  // namespace grelk
