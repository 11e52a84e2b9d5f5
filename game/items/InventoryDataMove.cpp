// Moving items between two inventories (the explore window's double-click,
// "Take all" and "Store all"). Both inventories stay locked for the whole
// move: what the source gives is what the target took, read from the slot
// as it is then, so no other thread can take the same items in between and
// no item is counted on both sides.
#include <mutex>

#include "game/items/InventoryData.h"

namespace grelk {

std::uint32_t InventoryData::moveEntryLocked(std::size_t index, InventoryData& target, bool& sourceChanged) {
  SlotPtr& entry = m_Slots[index];
  if (!entry || !entry->getItem()) return 0;
  const std::int64_t type = entry->getItem()->getItemType();
  const std::uint32_t moved = target.addLocked(entry->getCount(), type);
  if (moved != 0) {
    entry->take(moved);
    sourceChanged = true;
  }
  if (entry->getCount() == 0) {
    entry.reset();
    sourceChanged = true;
  }
  return moved;
}

std::uint32_t InventoryData::moveSlotTo(const SlotPtr& slot, InventoryData& target) {
  if (!slot || &target == this) return 0;
  std::uint32_t moved = 0;
  bool sourceChanged = false;
  {
    std::scoped_lock lock(m_Lock, target.m_Lock);
    for (std::size_t index = 0; index < m_Slots.size(); ++index) {
      if (m_Slots[index] != slot) continue;
      // A slot that holds nothing any more still goes, as far as the target
      // could have taken its type.
      if (slot->getCount() == 0 && slot->getItem() && !target.hasRoomForLocked(slot->getItem()->getItemType())) break;
      moved = moveEntryLocked(index, target, sourceChanged);
      break;
    }
  }
  notifyIf(sourceChanged);
  target.notifyIf(moved != 0);
  return moved;
}

std::uint32_t InventoryData::moveAllTo(InventoryData& target) {
  if (&target == this) return 0;
  std::uint32_t moved = 0;
  bool sourceChanged = false;
  {
    std::scoped_lock lock(m_Lock, target.m_Lock);
    for (std::size_t index = 0; index < m_Slots.size(); ++index) {
      if (!m_Slots[index] || m_Slots[index]->getCount() == 0) continue;
      moved += moveEntryLocked(index, target, sourceChanged);
    }
  }
  notifyIf(sourceChanged);
  target.notifyIf(moved != 0);
  return moved;
}

}  // namespace grelk
