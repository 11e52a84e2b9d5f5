#pragma once
// How a saved record names an item entity and how the item comes back: by
// its item type alone. Shared by every module that registers a kind of
// entity whose records carry an "InventoryType", with the entries most
// kinds' registrations are made of.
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

// An item creator for a type whose entity needs only its position.
ItemCreator itemAt(EntityCreator create);

// The entry of a kind made by its maker and told its position (message 63)
// once it is in the world: tools, portals, the start planks, the oil
// refinery. ownSave: its own keys are written beside the record's (they are
// read back either way); items among them write their "InventoryType".
EntityKindEntry placedKindEntry(std::uint32_t sceneType, EntityCreator make, bool ownSave);
// The entry of a kind made by its maker whose own keys are saved and read
// back: scenery and the creatures' stand-ins.
EntityKindEntry spawnedKindEntry(std::uint32_t sceneType, EntityCreator make);
// The record rule of items made again by their type alone; ownSave: their
// own keys are written, never read.
std::shared_ptr<const EntityKind> itemRecordRule(bool ownSave = false);

}  // namespace grelk
