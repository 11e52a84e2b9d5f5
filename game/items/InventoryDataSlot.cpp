/*
 * Changes one slot's count, adding only after a check of type and room. The item stays set when
 * the count falls to 0, so an emptied slot still refuses other types.
 */
#include "game/items/InventoryDataSlot.h"

#include <algorithm>
#include <utility>

#include "game/items/InventoryFactory.h"

namespace grelk {

InventoryDataSlot::InventoryDataSlot(std::uint32_t count, std::uint32_t maxCount,
                                     std::shared_ptr<InventoryDataItem> item)
    : m_Count(count), m_MaxCount(maxCount), m_Item(std::move(item)) {}

// A slot without an item takes any type. At 9 of 10 one more fits; at 10 of 10 it does not.
bool InventoryDataSlot::hasRoomFor(std::int64_t type) const {
  if (m_Item && m_Item->getItemType() != type) return false;
  // In 64 bits, so that a full slot at the largest count cannot wrap round.
  return std::uint64_t{getCount()} + 1 <= getMaxCount();
}

bool InventoryDataSlot::addOne(std::int64_t type) {
  if (!hasRoomFor(type)) return false;
  if (m_Item) {
    ++m_Count;
    return true;
  }
  auto item = InventoryFactory::createInventoryDataItem(type);
  item->entity = InventoryFactory::createItemEntity(type);
  m_Item = std::move(item);
  m_Count = 1;
  return true;
}

// hasType also needs a count above 0, which keeps the unsigned count from wrapping below zero.
bool InventoryDataSlot::removeOneOfType(std::int64_t type) {
  if (!hasType(type)) return false;
  --m_Count;
  return true;
}

bool InventoryDataSlot::removeOneOfGroup(std::int64_t group) {
  if (!hasGroup(group)) return false;
  --m_Count;
  return true;
}

bool InventoryDataSlot::hasType(std::int64_t type) const { return holdsType(type) && getCount() > 0; }
bool InventoryDataSlot::hasGroup(std::int64_t group) const { return holdsGroup(group) && getCount() > 0; }

// Taking 5 from a slot of 3 returns 3 and leaves 0.
std::uint32_t InventoryDataSlot::take(std::uint32_t count) {
  const std::uint32_t taken = std::min(count, getCount());
  m_Count -= taken;
  return taken;
}

}  // namespace grelk
