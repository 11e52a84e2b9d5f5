#pragma once
// A recipe: a number of items of given types plus a number of items of given
// groups, where any item of the group counts. A plain value, copied into the
// registry records, into the remove-cost request (199) and into windows.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/items/ItemTypes.h"

namespace grelk {

class InventoryData;

// One ingredient: either an item entry (type and count, group 0) or a group
// entry (group and count, type 0).
struct CostEntry {
  std::int32_t itemType = NO_ITEM;
  std::int32_t itemCount = 0;
  std::int32_t group = GROUP_NONE;
  std::int32_t groupCount = 0;

  // The number a window shows for the entry: the item count, else the group
  // count, else 0.
  std::int32_t shownCount() const;
  bool operator==(const CostEntry& other) const {
    return itemType == other.itemType && itemCount == other.itemCount && group == other.group &&
           groupCount == other.groupCount;
  }
};

class Cost {
 public:
  Cost() = default;
  Cost(const Cost&) = default;
  Cost& operator=(const Cost&) = default;
  virtual ~Cost() = default;

  // Adds count to the requirement of the type (or group); chains.
  Cost& addItem(std::int32_t count, InventoryItemType type);
  Cost& addGroup(std::int32_t count, InventoryGroup group);

  // Item entries by ascending type, then group entries by ascending group.
  std::vector<CostEntry> getIngredients() const;
  bool empty() const { return m_Items.empty() && m_Groups.empty(); }

  // Whether the inventory can pay the cost. An empty cost is never covered:
  // something that costs nothing is not a recipe.
  bool isCoveredBy(const std::shared_ptr<InventoryData>& inventory) const;

  const std::map<InventoryItemType, std::int32_t>& getItems() const { return m_Items; }
  const std::map<InventoryGroup, std::int32_t>& getGroups() const { return m_Groups; }

 private:
  // Carried with every copy and never read: kept so that a cost has the
  // same fields wherever it travels.
  std::int64_t m_Reserved0 = 0;
  std::int64_t m_Reserved1 = 0;
  std::map<InventoryItemType, std::int32_t> m_Items;
  std::map<InventoryGroup, std::int32_t> m_Groups;
  std::map<std::int32_t, std::int32_t> m_Unused;
};

}  // namespace grelk
