// Making the entities of item types: the registry's rules over the creator
// table (ItemCreatorTable.h).
#include "framework/platform/Logging.h"
#include "framework/platform/Random.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"

namespace grelk {
namespace ItemEntities_cpp {

// The types whose entity takes the value (a body's mass, a sapling's or a
// stone's start value); their records keep no creator.
bool takesValue(std::int64_t type) {
  switch (type) {
    case ITEM_PALM_SAPLING:
    case ITEM_LONG_METAL_PIECE:
    case ITEM_METAL_PIECE:
    case ITEM_METAL_CYLINDER:
    case ITEM_METAL_BUILDING_PIECE:
    case ITEM_STICK:
    case ITEM_SUGARCANE_SAPLING:
    case ITEM_STONE:
      return true;
    default:
      return false;
  }
}

// An index from 0 to count - 1, each equally likely (the generator's range
// is cut to a multiple of count).
int uniformIndex(int count) {
  const int range = framework::platform::kRandomMax + 1;
  const int limit = range - range % count;
  int drawn = framework::platform::random();
  while (drawn >= limit) drawn = framework::platform::random();
  return drawn % count;
}

}  // namespace ItemEntities_cpp

std::shared_ptr<framework::Entity> createItemEntityForType(std::int64_t type, double value,
                                                           const framework::Vector4d& position) {
  if (ItemEntities_cpp::takesValue(type)) {
    const ItemCreator creator = getItemCreator(type);
    return creator ? creator(static_cast<std::uint32_t>(type), value, position) : nullptr;
  }
  const ItemEntityMaker& creator = InventoryFactory::getRecord(type).creator;
  return creator ? creator(position) : nullptr;
}

InventoryFactory::EntityPtr InventoryFactory::createEntity(std::int64_t type, double value,
                                                           const framework::Vector4d& position) {
  if (!isRegistryIndex(type)) {
    GRELK_WARN("No item type " << type << ": nothing made");
    return nullptr;
  }
  if (type <= kLastItemType) return createRegisteredItemEntity(type, value, position);
  if (type == ITEM_WOODEN_STOREHOUSE || type == ITEM_BUDDY) {
    // The storehouse starts as a placement preview and the buddy as the
    // player's; both come from their own classes, through the creator table.
    const ItemCreator creator = getItemCreator(type);
    return creator ? creator(static_cast<std::uint32_t>(type), value, position) : nullptr;
  }
  return nullptr;
}

InventoryFactory::EntityPtr InventoryFactory::createRegisteredItemEntity(std::int64_t type, double value,
                                                                         const framework::Vector4d& position) {
  if (type > kLastItemType || !isRegistryIndex(type)) return nullptr;
  return createItemEntityForType(type, value, position);
}

InventoryFactory::EntityPtr InventoryFactory::createItemEntity(std::int64_t type) {
  return createItemEntityForType(type, 0.0, framework::Vector4d());
}

InventoryFactory::EntityPtr InventoryFactory::createRandomItemOfGroup(std::int64_t group,
                                                                      const framework::Vector4d& position) {
  if (group == GROUP_NONE) return nullptr;
  std::vector<std::int64_t> members;
  for (std::int64_t type = 0; type < kItemRegistrySize; ++type)
    if (getRecord(type).id != NO_ITEM && getRecord(type).group == group) members.push_back(type);
  if (members.empty()) return nullptr;
  const int picked = ItemEntities_cpp::uniformIndex(static_cast<int>(members.size()));
  return createEntity(members[static_cast<std::size_t>(picked)], 10.0, position);
}

}  // namespace grelk
