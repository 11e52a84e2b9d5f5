/*
 * Counts, finds, adds, removes and pays items across a list of slot pointers in which a null
 * pointer is a free entry. Several public methods take the lock and hand the work to the Locked
 * steps, which can also be combined under one hold of the lock, as a payment does with its check
 * and its removals. A removal that empties a slot nulls its entry and leaves the others at their
 * indexes. Changes end in notifyIf once the lock is released, and notifyChanged sends the window
 * message if the inventory is set to announce.
 */
#include "game/items/InventoryData.h"

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

// m_Capacity stays the upper limit for a load, while m_Slots may come back from one with fewer
// entries.
InventoryData::InventoryData(std::size_t slotCount) : m_Capacity(slotCount), m_Slots(slotCount) {}

std::uint32_t InventoryData::countOfTypeLocked(std::int64_t type) const {
  std::uint32_t count = 0;
  for (const SlotPtr& slot : m_Slots)
    if (slot && slot->hasType(type)) count += slot->getCount();
  return count;
}

std::uint32_t InventoryData::countOfGroupLocked(std::int64_t group) const {
  std::uint32_t count = 0;
  for (const SlotPtr& slot : m_Slots)
    if (slot && slot->hasGroup(group)) count += slot->getCount();
  return count;
}

// The public counts lock and the Locked ones do not, because std::mutex is not recursive: a step
// that already holds m_Lock would block on itself if it called this.
std::uint32_t InventoryData::countOfType(std::int64_t type) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return countOfTypeLocked(type);
}

std::uint32_t InventoryData::countOfGroup(std::int64_t group) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return countOfGroupLocked(group);
}

std::uint32_t InventoryData::countAll() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::uint32_t count = 0;
  for (const SlotPtr& slot : m_Slots)
    if (slot) count += slot->getCount();
  return count;
}

// Gives the lowest index. The lock is gone on return, so the index may no longer fit the inventory
// when the caller uses it.
std::int32_t InventoryData::findSlotOfType(std::int64_t type) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  for (std::size_t index = 0; index < m_Slots.size(); ++index)
    if (m_Slots[index] && m_Slots[index]->hasType(type)) return static_cast<std::int32_t>(index);
  return kNoSlot;
}

// Compares pointers, not contents, so another slot of the same type does not match. On false,
// index keeps the value the caller gave it.
bool InventoryData::findSlot(const SlotPtr& slot, std::size_t& index) const {
  if (!slot) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  for (std::size_t i = 0; i < m_Slots.size(); ++i) {
    if (m_Slots[i] == slot) {
      index = i;
      return true;
    }
  }
  return false;
}

InventoryData::SlotPtr InventoryData::getSlot(std::int64_t index) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (index < 0 || static_cast<std::uint64_t>(index) >= m_Slots.size()) return nullptr;
  return m_Slots[static_cast<std::size_t>(index)];
}

// getSlot has released the lock by the time the item is read; the shared pointer held here keeps
// the slot alive even if the inventory drops it meanwhile.
InventoryItemType InventoryData::getTypeAt(std::int64_t index) const {
  const SlotPtr slot = getSlot(index);
  return slot && slot->getItem() ? slot->getItem()->getItemType() : NO_ITEM;
}

bool InventoryData::isSlotFilled(std::int64_t index) const {
  const SlotPtr slot = getSlot(index);
  return slot && slot->getCount() != 0;
}

bool InventoryData::hasRoomFor(std::int64_t type) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return hasRoomForLocked(type);
}

// A free entry counts as room for any type. The type is not checked against the registry here;
// addLocked does that.
bool InventoryData::hasRoomForLocked(std::int64_t type) const {
  for (const SlotPtr& slot : m_Slots)
    if (!slot || slot->hasRoomFor(type)) return true;
  return false;
}

// An entry may ask for a type, a group or both; NO_ITEM and GROUP_NONE switch the parts off.
// Amounts are summed over slots, so 3 of a group held as 2 and 1 is enough. An empty list is met.
bool InventoryData::hasIngredientsLocked(const std::vector<CostEntry>& entries) const {
  for (const CostEntry& entry : entries) {
    if (entry.itemType != NO_ITEM && countOfTypeLocked(entry.itemType) < static_cast<std::uint32_t>(entry.itemCount))
      return false;
    if (entry.group != GROUP_NONE && countOfGroupLocked(entry.group) < static_cast<std::uint32_t>(entry.groupCount))
      return false;
  }
  return true;
}

bool InventoryData::hasIngredients(const std::vector<CostEntry>& entries) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return hasIngredientsLocked(entries);
}

// The copy holds the same slot objects, so their counts still change with the inventory; only the
// order and the set of entries are frozen.
std::vector<InventoryData::SlotPtr> InventoryData::getSlots() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Slots;
}

std::size_t InventoryData::getSlotCount() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Slots.size();
}

std::uint32_t InventoryData::add(std::uint32_t count, std::int64_t type) {
  return countedChange([&] { return addLocked(count, type); });
}

// Stores items one at a time and returns how many fitted, which may be fewer than asked. With
// three entries, one holding 8 of 10 of the type and two free, adding 25 puts in 2, 10 and 10 and
// returns 22.
std::uint32_t InventoryData::addLocked(std::uint32_t count, std::int64_t type) {
  // Only a type with a record of its own can fill a slot: a slot of an
  // unknown type could never be used or taken again.
  if (!isRegistryIndex(type) || type == NO_ITEM || InventoryFactory::getRecord(type).id != type) return 0;
  std::uint32_t added = 0;
  for (; added < count; ++added) {
    bool stored = false;
    // Slots of the type fill up before a new slot opens in the lowest
    // free entry.
    for (const SlotPtr& slot : m_Slots) {
      if (slot && slot->hasRoomFor(type)) {
        stored = slot->addOne(type);
        break;
      }
    }
    if (!stored) {
      for (SlotPtr& entry : m_Slots) {
        if (entry) continue;
        // The slot gets its first item before it goes into the entry, so a slot that refused the
        // item would never be stored.
        auto slot = std::make_shared<InventoryDataSlot>();
        if (slot->addOne(type)) {
          entry = std::move(slot);
          stored = true;
        }
        break;
      }
    }
    if (!stored) break;
  }
  return added;
}

std::uint32_t InventoryData::removeFromEntryLocked(std::uint32_t count, std::size_t index) {
  SlotPtr& slot = m_Slots[index];
  if (!slot) return 0;
  const std::uint32_t taken = slot->take(count);
  // Nulling the entry frees it for any type. Others may still hold the slot object, which then
  // reads a count of 0.
  if (slot->getCount() == 0) slot.reset();
  return taken;
}

// Drains slots from the lowest index up: taking 12 from slots of 10 and 5 frees the first entry
// and leaves 3 in the second.
std::uint32_t InventoryData::removeOfTypeLocked(std::uint32_t count, std::int64_t type) {
  std::uint32_t taken = 0;
  for (SlotPtr& slot : m_Slots) {
    if (taken >= count) break;
    if (!slot || !slot->hasType(type)) continue;
    while (taken < count && slot->removeOneOfType(type)) ++taken;
    if (slot->getCount() == 0) slot.reset();
  }
  return taken;
}

// Taking 5 from group slots of 3, 1 and 4 removes one from each in the first pass and one from the
// first and third in the second, leaving 1, a free entry and 2.
std::uint32_t InventoryData::removeOfGroupLocked(std::uint32_t count, std::int64_t group) {
  std::uint32_t taken = 0;
  // One item from each slot of the group per pass, so a group payment is
  // spread over the slots.
  for (std::uint32_t pass = 0; pass < count && taken < count; ++pass) {
    bool found = false;
    for (SlotPtr& slot : m_Slots) {
      if (taken >= count) break;
      if (!slot || !slot->removeOneOfGroup(group)) continue;
      ++taken;
      found = true;
      if (slot->getCount() == 0) slot.reset();
    }
    // A pass that took nothing means the group has run out, so a large count does not go on
    // scanning the slots.
    if (!found) break;
  }
  return taken;
}

std::uint32_t InventoryData::removeOfType(std::uint32_t count, std::int64_t type) {
  return countedChange([&] { return removeOfTypeLocked(count, type); });
}

std::uint32_t InventoryData::removeOfGroup(std::uint32_t count, std::int64_t group) {
  if (count == 0) return 0;
  return countedChange([&] { return removeOfGroupLocked(count, group); });
}

std::uint32_t InventoryData::removeFromSlot(std::uint32_t count, std::int64_t index) {
  std::uint32_t taken = 0;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (index < 0 || static_cast<std::uint64_t>(index) >= m_Slots.size()) return 0;
    taken = removeFromEntryLocked(count, static_cast<std::size_t>(index));
  }
  notifyIf(taken != 0);
  return taken;
}

// Looks the slot up and takes from it under one hold of the lock. With findSlot followed by
// removeFromSlot, another thread could put a different slot at that index in between.
std::uint32_t InventoryData::removeFromSlotOf(std::uint32_t count, const SlotPtr& slot) {
  if (!slot) return 0;
  std::uint32_t taken = 0;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (std::size_t index = 0; index < m_Slots.size(); ++index) {
      if (m_Slots[index] != slot) continue;
      taken = removeFromEntryLocked(count, index);
      break;
    }
  }
  notifyIf(taken != 0);
  return taken;
}

// Drops the slot with all it holds, whatever its count.
bool InventoryData::removeSlot(const SlotPtr& slot) {
  if (!slot) return false;
  bool removed = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (SlotPtr& entry : m_Slots) {
      if (entry != slot) continue;
      entry.reset();
      removed = true;
      break;
    }
  }
  notifyIf(removed);
  return removed;
}

bool InventoryData::removeIngredients(const std::vector<CostEntry>& entries) {
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The check shares the lock with the payment below, so no other thread can take items between
    // the two. A failed check returns before anything is removed.
    if (!hasIngredientsLocked(entries)) return false;
    // Named items are taken before a group payment chooses among the rest.
    for (const CostEntry& entry : entries) {
      if (removeOfTypeLocked(static_cast<std::uint32_t>(entry.itemCount), entry.itemType) != 0) changed = true;
      if (entry.groupCount > 0 && removeOfGroupLocked(static_cast<std::uint32_t>(entry.groupCount), entry.group) != 0)
        changed = true;
    }
  }
  notifyIf(changed);
  return true;
}

// Searches by scene type and tries only the first slot that matches. The entity is made after the
// lock is released.
std::shared_ptr<framework::Entity> InventoryData::takeBomb() {
  InventoryItemType bombType = NO_ITEM;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (std::size_t index = 0; index < m_Slots.size(); ++index) {
      const SlotPtr& slot = m_Slots[index];
      if (!slot || !slot->getItem() || slot->getItem()->getSceneType() != BOMB_BROWN) continue;
      // Read before the removal: slot refers to the entry itself, which becomes null when its last
      // item is taken.
      const InventoryItemType type = slot->getItem()->getItemType();
      if (removeFromEntryLocked(1, index) == 1) bombType = type;
      break;
    }
  }
  if (bombType == NO_ITEM) return nullptr;
  notifyChanged();
  return InventoryFactory::createItemEntity(bombType);
}

void InventoryData::notifyIf(bool changed) {
  if (changed) notifyChanged();
}

// Does nothing without the notify flag, a game state or its processing, so callers need not check
// for them.
void InventoryData::notifyChanged() {
  if (!m_Notify.load() || !Gamestate::exists()) return;
  const std::shared_ptr<framework::Processing> processing = Gamestate::get().getProcessing();
  if (!processing) return;
  // An inventory not held by a shared pointer (a test's, say) has nothing
  // for the window to read back.
  const std::shared_ptr<InventoryData> self = weak_from_this().lock();
  if (self) processing->send(UpdateInventoryWindowCountMessage(self));
}

}  // namespace grelk
