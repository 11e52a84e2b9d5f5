#pragma once
// Where a destroyed building turns back into what it was made of: the
// rest-resources component plugs in here. Until it is part of the program
// this adds nothing, and a destroyed storehouse leaves no item behind.
#include "framework/Entity.h"
#include "game/items/ItemTypes.h"

namespace grelk {

void addRestResources(framework::Entity& entity, InventoryItemType itemType);

}  // namespace grelk
