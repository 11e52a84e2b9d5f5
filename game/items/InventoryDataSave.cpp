// Saving and loading an inventory's entries. Saved entries come back at their
// own indexes, so the layout of the inventory survives.
#include <limits>

#include "framework/data/DataMap.h"
#include "framework/platform/Logging.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"

namespace grelk {
namespace InventoryDataSave_cpp {

// No slot is ever made larger than this; a larger count or maximum in a file
// is damage (a negative number written as unsigned, say), not a slot.
constexpr std::uint32_t kLargestLoadedCount = 1000;

// The slot a saved entry stands for, or null (with a "[warn ] " line) when
// the entry cannot be used.
std::shared_ptr<InventoryDataSlot> loadEntry(const std::string& prefix, const framework::data::DataMap& map,
                                             int index) {
  std::uint32_t count = 0;
  std::uint32_t maxCount = 0;
  std::uint32_t type = 0;
  const std::string countKey = framework::data::makeIndexedKey(prefix, "Count", index);
  if (!map.readOrDefault(prefix, "Count_" + std::to_string(index), count, 0u)) return nullptr;
  map.readOrDefault(prefix, "MaxCount_" + std::to_string(index), maxCount, 0u);
  map.readOrDefault(prefix, "Type_" + std::to_string(index), type, 0u);
  if (count == 0 || count > kLargestLoadedCount || maxCount > kLargestLoadedCount) {
    GRELK_WARN("Inventory " << countKey << ": count " << static_cast<std::int32_t>(count) << " of at most "
                            << static_cast<std::int32_t>(maxCount) << " is no slot; the entry stays empty");
    return nullptr;
  }
  if (type == NO_ITEM || !isRegistryIndex(type) || InventoryFactory::getRecord(type).id != static_cast<std::int64_t>(type)) {
    GRELK_WARN("Inventory " << countKey << ": no item type " << type << "; the entry stays empty");
    return nullptr;
  }
  auto item = InventoryFactory::createInventoryDataItem(type);
  item->entity = InventoryFactory::createItemEntity(type);
  return std::make_shared<InventoryDataSlot>(count, maxCount, std::move(item));
}

}  // namespace InventoryDataSave_cpp

bool InventoryData::save(const std::string& prefix, const std::shared_ptr<framework::data::DataMap>& map) const {
  if (!map) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  map->setKey(prefix, "NumItems", static_cast<std::uint32_t>(m_Slots.size()));
  for (std::size_t index = 0; index < m_Slots.size(); ++index) {
    const SlotPtr& slot = m_Slots[index];
    if (!slot) continue;
    const int i = static_cast<int>(index);
    map->setIndexedKey(prefix, "Count", i, slot->getCount());
    map->setIndexedKey(prefix, "MaxCount", i, slot->getMaxCount());
    map->setIndexedKey(prefix, "Type", i,
                       static_cast<std::uint32_t>(slot->getItem() ? slot->getItem()->getItemType() : NO_ITEM));
  }
  return true;
}

bool InventoryData::load(const std::string& prefix, const std::shared_ptr<framework::data::DataMap>& map) {
  if (!map) return false;
  std::uint32_t numItems = 0;
  // Without a usable "NumItems" the inventory keeps all its entries, empty:
  // an inventory of no entries could never hold anything again.
  std::size_t entries = m_Capacity;
  if (map->readOrDefault(prefix, "NumItems", numItems, 0u)) {
    entries = numItems;
    if (entries > m_Capacity) {
      GRELK_WARN("Inventory " << framework::data::makeKey(prefix, "NumItems") << " is " << numItems
                              << ", more than its " << m_Capacity << " slots; the rest is left out");
      entries = m_Capacity;
    }
  }
  std::vector<SlotPtr> slots(entries);
  for (std::size_t index = 0; index < entries; ++index)
    slots[index] = InventoryDataSave_cpp::loadEntry(prefix, *map, static_cast<int>(index));
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Slots = std::move(slots);
  }
  notifyChanged();
  return true;
}

}  // namespace grelk
