#include "game/items/plants/PlantKinds.h"

#include <memory>

#include "game/entities/SceneType.h"
#include "game/items/ItemRecordKinds.h"
#include "game/items/plants/Food.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/plants/PlantLooks.h"
#include "game/items/plants/Sugarcane.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

namespace plant_kinds {

std::optional<bool> healthOf(const framework::Entity& entity) {
  const auto* food = dynamic_cast<const Food*>(&entity);
  if (!food) return std::nullopt;
  return food->isHealthy();
}

bool setHealthy(framework::Entity& entity, bool healthy) {
  auto* food = dynamic_cast<Food*>(&entity);
  if (!food) return false;
  food->setHealthy(healthy);
  return true;
}

std::optional<PalmKind::PalmState> palmStateOf(const framework::Entity& entity) {
  const auto* palm = dynamic_cast<const FoodPalm*>(&entity);
  if (!palm) return std::nullopt;
  return PalmKind::PalmState{palm->isDamaged(), palm->isRenewingMessageSent()};
}

bool isSugarcane(const framework::Entity& entity) { return dynamic_cast<const Sugarcane*>(&entity) != nullptr; }

EntityKind::EntityPtr createPalm(const framework::Vector4d& position,
                                 const std::shared_ptr<framework::Processing>& processing, bool damaged,
                                 bool renewingMessageSent) {
  return createFoodPalm(position, processing, damaged, renewingMessageSent);
}

EntityKind::EntityPtr createSugarcane(const framework::Vector4d& position,
                                      const std::shared_ptr<framework::Processing>& processing) {
  return std::make_shared<Sugarcane>(position, processing);
}

}  // namespace plant_kinds

void addPlantKinds(EntityKinds& kinds) {
  using namespace plant_kinds;
  for (std::uint32_t type : {FOOD, ROTTEN_FOOD, FUEL}) {
    kinds.add(type, std::make_shared<FoodKind>(&createItemOfType, &itemTypeOfEntity, &healthOf, &setHealthy,
                                               &rottenFoodMaterial));
  }
  kinds.add(SAPLING, std::make_shared<RegisteredItemKind>(&createRegisteredItemOfType, &itemTypeOfEntity));
  kinds.add(PALM, std::make_shared<PalmKind>(&createPalm, &createSugarcane, &palmStateOf, &isSugarcane));
}

}  // namespace grelk
