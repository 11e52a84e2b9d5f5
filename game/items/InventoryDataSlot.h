#pragma once
// One slot of an inventory: up to its maximum count of items of one type.
// The slot's item (made with its first item) fixes the type and keeps the
// entity instance that stands for the slot's items.
//
// Count and maximum are atomics so that a window may read a slot while the
// inventory changes it; every change runs under its InventoryData's lock.
// The item is set only while the slot belongs to no inventory yet (before
// InventoryData stores it), so readers never see it change.
#include <atomic>
#include <cstdint>
#include <memory>

#include "game/items/InventoryDataItem.h"

namespace grelk {

class InventoryDataSlot {
 public:
  static constexpr std::uint32_t kDefaultMaxCount = 10;

  InventoryDataSlot() = default;
  // A slot as loaded: its count, maximum and item as they were saved.
  InventoryDataSlot(std::uint32_t count, std::uint32_t maxCount, std::shared_ptr<InventoryDataItem> item);

  std::uint32_t getCount() const { return m_Count.load(); }
  std::uint32_t getMaxCount() const { return m_MaxCount.load(); }
  const std::shared_ptr<InventoryDataItem>& getItem() const { return m_Item; }

  // False for another type; else whether one more fits.
  bool hasRoomFor(std::int64_t type) const;
  // Puts one item of the type in. The first item makes the slot's item and
  // its entity instance.
  bool addOne(std::int64_t type);
  // Takes one item when the slot holds the type (or group).
  bool removeOneOfType(std::int64_t type);
  bool removeOneOfGroup(std::int64_t group);
  bool hasType(std::int64_t type) const;
  bool hasGroup(std::int64_t group) const;
  // Takes up to count items; the number taken.
  std::uint32_t take(std::uint32_t count);

 private:
  bool holdsType(std::int64_t type) const { return m_Item && m_Item->getItemType() == type; }
  bool holdsGroup(std::int64_t group) const { return m_Item && m_Item->getGroup() == group; }

  std::atomic<std::uint32_t> m_Count{0};
  std::atomic<std::uint32_t> m_MaxCount{kDefaultMaxCount};
  std::shared_ptr<InventoryDataItem> m_Item;
};

}  // namespace grelk
