#pragma once
// How a saved record names an item entity and how the item comes back: by
// its item type alone. Shared by every module that registers a kind of
// entity whose records carry an "InventoryType".
#include <cstdint>
#include <optional>

#include "game/saving/EntityKinds.h"

namespace grelk {

// The item type of an item entity; nothing for any other entity.
std::optional<std::uint32_t> itemTypeOfEntity(const framework::Entity& entity);
// The general way back: the items up to 30, the storehouse and the buddy.
EntityKind::EntityPtr createItemOfType(std::uint32_t itemType, double value, const framework::Vector4d& position);
// The items up to 30 only (saplings, the catapult), which then read their own keys.
EntityKind::EntityPtr createRegisteredItemOfType(std::uint32_t itemType, double value,
                                                 const framework::Vector4d& position);

}  // namespace grelk
