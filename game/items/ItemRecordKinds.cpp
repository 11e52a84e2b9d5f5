#include "game/items/ItemRecordKinds.h"

#include "framework/Entity.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

std::optional<std::uint32_t> itemTypeOfEntity(const framework::Entity& entity) {
  const auto* item = dynamic_cast<const InventoryEntity*>(&entity);
  if (!item) return std::nullopt;
  return static_cast<std::uint32_t>(item->getItemType());
}

EntityKind::EntityPtr createItemOfType(std::uint32_t itemType, double value, const framework::Vector4d& position) {
  return InventoryFactory::createEntity(itemType, value, position);
}

EntityKind::EntityPtr createRegisteredItemOfType(std::uint32_t itemType, double value,
                                                 const framework::Vector4d& position) {
  return InventoryFactory::createRegisteredItemEntity(itemType, value, position);
}

}  // namespace grelk
