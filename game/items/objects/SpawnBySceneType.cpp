#include "game/items/objects/SpawnBySceneType.h"

#include "framework/Gamestate.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/HeavyObject.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemParts.h"
#include "game/items/objects/Portal.h"
#include "game/items/objects/StandInObject.h"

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

}  // namespace SpawnBySceneType_cpp

std::shared_ptr<framework::Entity> spawnDrovenWoodLog(const framework::Vector4d& position) {
  auto log = std::make_shared<HeavyObject>(position, framework::Vector4d(1.0, 1.0, 1.0, 0.0),
                                           framework::Vector4d(3.0, 0.3, 0.3, 0.0),
                                           SpawnBySceneType_cpp::gameProcessing(), 500.0);
  log->setSceneType(WOOD_LOG);
  return log;
}

std::shared_ptr<framework::Entity> spawnBuddy(const framework::Vector4d& position) {
  return SpawnBySceneType_cpp::fromItemCreator(ITEM_BUDDY, BUDDY, position);
}

std::shared_ptr<framework::Entity> spawnRotorGrelkHouse(const framework::Vector4d& position) {
  return createStandInObject(ROTOR_GRELK_HOUSE, position,
                             itemparts::modelOf(&ModelTable::modelRotorGrelkHouse, assets::meshSphereFactory));
}

std::shared_ptr<framework::Entity> spawnEntityBySceneType(std::uint32_t sceneType,
                                                          const framework::Vector4d& position) {
  using SpawnBySceneType_cpp::fromItemCreator;
  switch (sceneType) {
    case BUDDY:
      return spawnBuddy(position);
    case AXE:
      return fromItemCreator(ITEM_AXE, AXE, position);
    case DRILL:
      return fromItemCreator(ITEM_DRILL, DRILL, position);
    case PORTAL:
      return createPortalEntity(position);
    case OIL_REFINERY:
      return fromItemCreator(ITEM_OIL_REFINERY, OIL_REFINERY, position);
    case WOOD_LOG:
      return spawnDrovenWoodLog(position);
    case BOMB_GUN:
      return fromItemCreator(ITEM_BOMB_GUN, BOMB_GUN, position);
    case DIRT_BOMB_TOOL:
      return fromItemCreator(ITEM_DIRT_BOMB, DIRT_BOMB_TOOL, position);
    case WEAPON_BLUE_EYE:
      return fromItemCreator(ITEM_BLUE_EYE, WEAPON_BLUE_EYE, position);
    case CANNON:
      return fromItemCreator(ITEM_CANNON, CANNON, position);
    case GRELK_MINE_BOMB:
      return createStandInObject(GRELK_MINE_BOMB, position,
                                 itemparts::modelOf(&ModelTable::modelMine, assets::meshMine));
    default:
      return nullptr;
  }
}

}  // namespace grelk
