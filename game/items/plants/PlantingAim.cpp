#include "game/items/plants/PlantingAim.h"

#include "game/items/LockedFunction.h"

namespace grelk {

namespace plantingaim {
LockedFunction<PlantingAimSource>& source() {
  static LockedFunction<PlantingAimSource> slot;
  return slot;
}
}  // namespace plantingaim

PlantingAimSource setPlantingAimSource(PlantingAimSource source) {
  return plantingaim::source().set(std::move(source));
}

PlantingAim plantingAimOf(const framework::Entity& player) {
  const PlantingAimSource source = plantingaim::source().get();
  return source ? source(player) : PlantingAim{};
}

}  // namespace grelk
