/*
 * Keeps one replaceable source for the whole program and asks it for the player's aim, answering
 * with an empty aim when none is set.
 */
#include "game/items/plants/PlantingAim.h"

#include "game/items/ReplaceableHook.h"

namespace grelk {

namespace plantingaim {
ReplaceableHook<PlantingAimSource>& source() {
  static ReplaceableHook<PlantingAimSource> slot;
  return slot;
}
}  // namespace plantingaim

PlantingAimSource setPlantingAimSource(PlantingAimSource source) {
  return plantingaim::source().exchange(std::move(source));
}

PlantingAim plantingAimOf(const framework::Entity& player) {
  // Calls a local copy, so replacing the source meanwhile does not destroy the one running.
  const PlantingAimSource source = plantingaim::source().get();
  return source ? source(player) : PlantingAim{};
}

}  // namespace grelk
