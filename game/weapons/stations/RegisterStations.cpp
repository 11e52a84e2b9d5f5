#include "game/weapons/stations/RegisterStations.h"

#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/ItemTypes.h"
#include "game/weapons/stations/BombGather.h"

namespace grelk {

void registerStationKinds(EntityKinds& kinds) {
  // The value (a mass for placed items) is not used: the cage has its own.
  kinds.add(EntityKindEntry(PLAIN_ITEM).withItem(ITEM_BOMB_GATHER, itemAt(&createBombGather)));
}

}  // namespace grelk
