#pragma once
// An inventory: a fixed number of entries, each empty or a slot of up to 10
// items of one type, with every rule for adding, counting, taking and paying
// items, its save format and the notice (197) it sends when the player's
// inventory changes.
//
// Threads: the inventory component changes it from its handlers, the explore
// window from the widget thread, and windows read it there. Every operation
// runs whole under the inventory's own lock; the lock is never held while
// the notice goes out (its handlers read the inventory again).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/items/Cost.h"
#include "game/items/InventoryDataSlot.h"

namespace framework {
class Entity;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class InventoryData : public std::enable_shared_from_this<InventoryData> {
 public:
  using SlotPtr = std::shared_ptr<InventoryDataSlot>;
  // An index that names no entry.
  static constexpr std::int32_t kNoSlot = -1;

  // slotCount empty entries. A load never makes more than this many.
  explicit InventoryData(std::size_t slotCount);
  virtual ~InventoryData() = default;

  // Only a notifying inventory (the player's) announces its changes.
  void setNotify(bool notify) { m_Notify.store(notify); }
  bool getNotify() const { return m_Notify.load(); }

  // Counting and looking up; none of these change anything.
  std::uint32_t countOfType(std::int64_t type) const;
  std::uint32_t countOfGroup(std::int64_t group) const;
  std::uint32_t countAll() const;
  std::int32_t findSlotOfType(std::int64_t type) const;
  bool findSlot(const SlotPtr& slot, std::size_t& index) const;
  // Empty for an empty entry or an index outside the inventory.
  SlotPtr getSlot(std::int64_t index) const;
  // 0 for an empty entry or an index outside the inventory.
  InventoryItemType getTypeAt(std::int64_t index) const;
  bool isSlotFilled(std::int64_t index) const;
  bool hasRoomFor(std::int64_t type) const;
  bool hasIngredients(const std::vector<CostEntry>& entries) const;
  // A copy of the entries as they are now.
  std::vector<SlotPtr> getSlots() const;
  std::size_t getSlotCount() const;

  // Changing; each returns what it did and announces when it changed
  // anything.
  std::uint32_t add(std::uint32_t count, std::int64_t type);
  std::uint32_t removeOfType(std::uint32_t count, std::int64_t type);
  std::uint32_t removeOfGroup(std::uint32_t count, std::int64_t group);
  std::uint32_t removeFromSlot(std::uint32_t count, std::int64_t index);
  std::uint32_t removeFromSlotOf(std::uint32_t count, const SlotPtr& slot);
  bool removeSlot(const SlotPtr& slot);
  // Pays a recipe, all of it or nothing.
  bool removeIngredients(const std::vector<CostEntry>& entries);
  // Moves the slot's items into the target as far as they fit. The slot is
  // looked up again under both inventories' locks, so a window whose list is
  // older than the inventory moves only what the slot still holds, and a
  // slot that left the inventory moves nothing. A slot emptied goes. Returns
  // the number moved; each inventory that changed announces once.
  std::uint32_t moveSlotTo(const SlotPtr& slot, InventoryData& target);
  // Every filled slot in order, each as far as the target takes it; a full
  // target ends a slot's move, not the whole move. Announces as above.
  std::uint32_t moveAllTo(InventoryData& target);
  // Takes one dirt bomb and gives a new entity of it, or nothing.
  std::shared_ptr<framework::Entity> takeBomb();
  void notifyChanged();

  // "NumItems", "Count_<i>", "MaxCount_<i>", "Type_<i>" under the prefix.
  bool save(const std::string& prefix, const std::shared_ptr<framework::data::DataMap>& map) const;
  // Trusts nothing in the file: entries it cannot use stay empty, with a
  // "[warn ] " line (InventoryDataLoad.cpp).
  bool load(const std::string& prefix, const std::shared_ptr<framework::data::DataMap>& map);

 private:
  // The unlocked steps; the caller holds m_Lock.
  std::uint32_t countOfTypeLocked(std::int64_t type) const;
  std::uint32_t countOfGroupLocked(std::int64_t group) const;
  bool hasIngredientsLocked(const std::vector<CostEntry>& entries) const;
  std::uint32_t removeOfTypeLocked(std::uint32_t count, std::int64_t type);
  std::uint32_t removeOfGroupLocked(std::uint32_t count, std::int64_t group);
  std::uint32_t removeFromEntryLocked(std::uint32_t count, std::size_t index);
  std::uint32_t addLocked(std::uint32_t count, std::int64_t type);
  bool hasRoomForLocked(std::int64_t type) const;
  // Both locks held (InventoryDataMove.cpp); sets sourceChanged when the
  // entry changed or went.
  std::uint32_t moveEntryLocked(std::size_t index, InventoryData& target, bool& sourceChanged);
  // Announces when changed is true; call with the lock released.
  void notifyIf(bool changed);
  // Runs the step under the lock, then announces when it counted anything.
  template <class Step>
  std::uint32_t countedChange(Step step) {
    std::uint32_t counted = 0;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      counted = step();
    }
    notifyIf(counted != 0);
    return counted;
  }

  const std::size_t m_Capacity;
  mutable std::mutex m_Lock;
  std::vector<SlotPtr> m_Slots;
  std::atomic<bool> m_Notify{false};
};

// Sends the parts of the effect that are not 0 to the entity: energy (38),
// health (3), strength (28), in this order.
void applyItemEffect(const ItemEffect& effect, const std::shared_ptr<framework::Entity>& entity);

}  // namespace grelk
