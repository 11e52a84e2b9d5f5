#pragma once
// Where a destroyed building turns back into what it was made of. The
// rest-resources component lives in a module built on this one, so the
// program entry plugs its maker in here (a function that makes the component
// of the item type for the entity). Until it does, nothing is added and a
// destroyed storehouse leaves no materials behind.
#include <functional>
#include <memory>

#include "framework/Entity.h"
#include "game/items/ItemTypes.h"

namespace grelk {

using RestResourcesMaker = std::function<std::shared_ptr<framework::component::Component>(
    const std::shared_ptr<framework::Entity>& owner, InventoryItemType itemType)>;

// Returns the maker set before; an empty one makes nothing again.
RestResourcesMaker setRestResourcesMaker(RestResourcesMaker maker);
// Gives the entity its rest resources of the item type, when a maker is set.
void addRestResources(framework::Entity& entity, InventoryItemType itemType);

}  // namespace grelk
