/*
 * Reads the item type off an entity and makes entities again from such a type. One maker goes
 * through the loose item path, the other straight to the registry, which returns null for types
 * above kLastItemType.
 */
#include "game/items/ItemRecordKinds.h"

#include "framework/Entity.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/LooseItem.h"

namespace grelk {

std::optional<std::uint32_t> itemTypeOfEntity(const framework::Entity& entity) {
  // The cast also accepts classes derived from InventoryEntity; any other entity yields null.
  const auto* item = dynamic_cast<const InventoryEntity*>(&entity);
  if (!item) return std::nullopt;
  return static_cast<std::uint32_t>(item->getItemType());
}

EntityKind::EntityPtr createItemOfType(std::uint32_t itemType, double value, const framework::Vector4d& position) {
  // A saved item lay in the world: it comes back lying there (LooseItem.h).
  return createLooseItem(itemType, value, position);
}

EntityKind::EntityPtr createRegisteredItemOfType(std::uint32_t itemType, double value,
                                                 const framework::Vector4d& position) {
  return InventoryFactory::createRegisteredItemEntity(itemType, value, position);
}

}  // namespace grelk
