/*
 * Enters the catapult in the registry with a single entry that joins its scene type to its item
 * type, so saving and making the item at a position share it.
 */
#include "game/weapons/catapult/RegisterCatapult.h"

#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/ItemTypes.h"
#include "game/saving/StandardKinds.h"
#include "game/weapons/catapult/Catapult.h"

namespace grelk {

void registerCatapultKinds(EntityKinds& kinds) {
  kinds.add(EntityKindEntry(CATAPULT)
                .savedAs(std::make_shared<RegisteredItemKind>(&createRegisteredItemOfType, &itemTypeOfEntity))
                .withItem(ITEM_CATAPULT, itemAt(&createCatapult)));
}

}  // namespace grelk
