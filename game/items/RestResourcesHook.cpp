#include "game/items/RestResourcesHook.h"

namespace grelk {

void addRestResources(framework::Entity&, InventoryItemType) {}

}  // namespace grelk
