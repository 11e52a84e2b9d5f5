/*
 * Builds a refinery in two stages. The constructor passes item type and model to the base class
 * and adds an init hook. When the hook runs, addComponents attaches the node, the component for
 * the recipe's resources and the fuel producer, which then works on its own timer.
 */
#include "game/items/plants/OilRefinery.h"

#include "framework/NodeComponent.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "game/items/production/RestResourcesComponent.h"

namespace grelk {

namespace oilrefinery {
const framework::Vector4d kUnit(1.0, 1.0, 1.0, 0.0);
const framework::Vector4d kScale(0.1, 0.1, 0.1, 0.0);
// Added to the refinery's position: one standing at (10, 0, 10) puts its barrels at (10, 2, 9.5).
const framework::Vector4d kOutput(0.0, 2.0, -0.5, 0.0);
// The producer cuts elapsed time to whole seconds and compares strictly, so 10 fires from 11
// seconds on.
constexpr double kFuelInterval = 10.0;
constexpr double kFuelValue = 60.0;
}  // namespace oilrefinery

OilRefinery::OilRefinery(const framework::Vector4d& position)
    : InventoryEntity(position, ITEM_OIL_REFINERY,
                      itemparts::modelOf(&ModelTable::modelOilPlatform, assets::meshOilPlatform), oilrefinery::kUnit,
                      oilrefinery::kUnit, nullptr) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { addComponents(); });
}

bool OilRefinery::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }
bool OilRefinery::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }

void OilRefinery::addComponents() {
  m_Node.set(itemparts::addNode(*this, oilrefinery::kScale, getModel()));
  const auto self = getSelf();
  addComponent(std::make_shared<RestResourcesComponent>(self, ITEM_OIL_REFINERY));
  // The output point is worked out once, here; the producer keeps it even if the refinery's
  // position changes later.
  addComponent(std::make_shared<ProduceItemsComponent>(self, ITEM_FUEL, getPosition() + oilrefinery::kOutput,
                                                       oilrefinery::kFuelInterval, oilrefinery::kFuelValue));
  setSceneType(OIL_REFINERY);
}

std::shared_ptr<framework::Entity> createOilRefineryEntity(const framework::Vector4d& position) {
  return std::make_shared<OilRefinery>(position);
}

}  // namespace grelk
