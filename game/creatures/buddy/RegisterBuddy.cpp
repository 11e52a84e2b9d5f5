/*
 * Ties the buddy's two makers to one registry entry: the scene type yields a ready buddy, the item
 * a preview.
 */
#include "game/creatures/buddy/RegisterBuddy.h"

#include "game/creatures/buddy/Buddy.h"
#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/ItemTypes.h"
#include "game/saving/EntityKinds.h"

namespace grelk {

void registerBuddyKinds(EntityKinds& kinds) {
  kinds.add(placedKindEntry(BUDDY, &spawnBuddy, false).withItem(ITEM_BUDDY, itemAt(&createBuddyPreview)));
}

}  // namespace grelk
