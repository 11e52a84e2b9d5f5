#include "game/items/RegisterItems.h"

#include "game/items/InventoryFactory.h"
#include "game/items/SimpleItemCreators.h"
#include "game/items/WoodenTower.h"

namespace grelk {

void registerItems() {
  registerSimpleItemCreators();
  registerWoodenStorehouseCreator();
  InventoryFactory::registerItemTypes();
}

}  // namespace grelk
