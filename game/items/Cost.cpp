/*
 * Sums a recipe's counts per type and per group, flattens them into entries and tests them against
 * an inventory.
 */
#include "game/items/Cost.h"

#include "game/items/InventoryData.h"

namespace grelk {

std::int32_t CostEntry::shownCount() const {
  if (itemType != NO_ITEM) return itemCount;
  if (group != GROUP_NONE) return groupCount;
  return 0;
}

Cost& Cost::addItem(std::int32_t count, InventoryItemType type) {
  // A type not yet listed starts at 0, so repeated calls add up: 2 and then 3 of one type require
  // 5.
  m_Items[type] += count;
  return *this;
}

Cost& Cost::addGroup(std::int32_t count, InventoryGroup group) {
  m_Groups[group] += count;
  return *this;
}

std::vector<CostEntry> Cost::getIngredients() const {
  std::vector<CostEntry> entries;
  entries.reserve(m_Items.size() + m_Groups.size());
  for (const auto& [type, count] : m_Items) entries.push_back({type, count, GROUP_NONE, 0});
  for (const auto& [group, count] : m_Groups) entries.push_back({NO_ITEM, 0, group, count});
  return entries;
}

// Stops at the first requirement not met. The cast turns a negative count into a huge one, -1 into
// 4294967295, so such a cost is practically never covered.
bool Cost::isCoveredBy(const std::shared_ptr<InventoryData>& inventory) const {
  if (empty() || !inventory) return false;
  // Counts compare as unsigned numbers; a requirement is met when the
  // inventory holds at least that many.
  for (const auto& [type, count] : m_Items)
    if (inventory->countOfType(type) < static_cast<std::uint32_t>(count)) return false;
  for (const auto& [group, count] : m_Groups)
    if (inventory->countOfGroup(group) < static_cast<std::uint32_t>(count)) return false;
  return true;
}

}  // namespace grelk
