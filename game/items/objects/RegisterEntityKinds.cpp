/*
 * Fills a registry that maps scene types to the way their entities are made again. Items are
 * recreated from their item type, because many items share one scene type. Placed and spawned
 * kinds are recreated from the scene type alone, through a creator bound to it.
 */
#include "game/items/objects/RegisterEntityKinds.h"

#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

namespace RegisterEntityKinds_cpp {

// The scene type is captured by value, as the creator outlives this call and the loop variable
// passed in.
EntityCreator spawnerOf(std::uint32_t sceneType) {
  return [sceneType](const framework::Vector4d& position) { return spawnEntityBySceneType(sceneType, position); };
}

}  // namespace RegisterEntityKinds_cpp

void addWorldObjectKinds(EntityKinds& kinds) {
  using namespace RegisterEntityKinds_cpp;
  for (std::uint32_t type : {PLAIN_ITEM, CIRCUIT_BOARD})
    kinds.add(type, std::make_shared<ItemKind>(&createItemOfType, &itemTypeOfEntity));
  // Their own keys are written, never read: an item comes back by its type.
  for (std::uint32_t type : {STONE_MINE, STONE})
    kinds.add(type, std::make_shared<ItemKind>(&createItemOfType, &itemTypeOfEntity, true));

  struct Placed {
    std::uint32_t type;
    bool ownSave;
  };
  // The flag marks kinds with saved state of their own; a portal, for example, stores its entry
  // time and arrival mark.
  for (const Placed& placed : {Placed{BUDDY, false}, Placed{AXE, false}, Placed{DRILL, false},
                               Placed{START_OBJECT, false}, Placed{PORTAL, true}, Placed{OIL_REFINERY, false},
                               Placed{BOMB_GUN, true}, Placed{DIRT_BOMB_TOOL, false},
                               Placed{WEAPON_BLUE_EYE, false}, Placed{CANNON, true}})
    kinds.add(placed.type, std::make_shared<PlacedKind>(spawnerOf(placed.type), placed.ownSave, &itemTypeOfEntity));

  for (std::uint32_t type : {WOOD_LOG, FENCE, METAL_TREE, DROVEN_HOUSE, GRELK_MINE_BOMB})
    kinds.add(type, std::make_shared<SpawnedKind>(spawnerOf(type), true, true));
  // This house has its own spawn function, so it does not go through spawnerOf.
  kinds.add(ROTOR_GRELK_HOUSE, std::make_shared<SpawnedKind>(&spawnRotorGrelkHouse, true, true));
}

std::shared_ptr<EntityKinds> makeWorldObjectKinds() {
  auto kinds = std::make_shared<EntityKinds>();
  addWorldObjectKinds(*kinds);
  return kinds;
}

}  // namespace grelk
