#include "game/items/RegisterItems.h"

#include "game/items/InventoryFactory.h"
#include "game/items/SimpleItemCreators.h"

namespace grelk {

void registerItems() {
  registerSimpleItemCreators();
  InventoryFactory::registerItemTypes();
}

}  // namespace grelk
