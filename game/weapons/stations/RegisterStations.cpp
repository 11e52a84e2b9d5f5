#include "game/weapons/stations/RegisterStations.h"

#include "game/items/ItemCreatorTable.h"
#include "game/weapons/stations/BombGather.h"

namespace grelk {

void registerStationCreators() {
  // The value (a mass for placed items) is not used: the cage has its own.
  setItemCreator(ITEM_BOMB_GATHER,
                 [](std::uint32_t, double, const framework::Vector4d& position) { return createBombGather(position); });
}

void unregisterStationCreators() { setItemCreator(ITEM_BOMB_GATHER, nullptr); }

}  // namespace grelk
