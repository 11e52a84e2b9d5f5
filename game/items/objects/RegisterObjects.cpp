/*
 * Registers creators for bridge posts, portals, start objects and scenery in a registry owned by
 * the caller.
 */
#include "game/items/objects/RegisterObjects.h"

#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/ItemTypes.h"
#include "game/items/objects/BridgeStart.h"
#include "game/items/objects/Portal.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

void registerObjectKinds(EntityKinds& kinds) {
  // Only an item creator is given here, since the scene type is shared and cannot by itself
  // identify a bridge post.
  kinds.add(EntityKindEntry(PLAIN_ITEM).withItem(ITEM_BRIDGE, itemAt(&createBridgeStartEntity)));
  // One creator serves both routes, by scene type and by item type.
  kinds.add(placedKindEntry(PORTAL, &createPortalEntity, true).withItem(ITEM_PORTAL, itemAt(&createPortalEntity)));
  kinds.add(placedKindEntry(START_OBJECT, &spawnStartObject, false));
  kinds.add(spawnedKindEntry(WOOD_LOG, &spawnDrovenWoodLog));
  kinds.add(spawnedKindEntry(FENCE, &spawnDrovenFence));
  kinds.add(spawnedKindEntry(METAL_TREE, &spawnMetalTree));
  kinds.add(spawnedKindEntry(DROVEN_HOUSE, &spawnDrovenHouse));
}

}  // namespace grelk
