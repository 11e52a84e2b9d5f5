// The holder is being destroyed (47): every stored item comes out as a
// loose entity around it, one row per slot, and leaves its slot, so that an
// item is never both lying in the world and still stored.
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryDataItem.h"
#include "game/items/LooseItem.h"

namespace grelk {

namespace inventory_scatter {
// Rows rise by this much per slot; items of a row stand this far apart.
constexpr double kRowStep = 0.2;
constexpr double kItemStep = 0.2;
// The body mass of scattered building pieces (and what saplings and stones
// are given).
constexpr double kScatteredValue = 5.0;
}  // namespace inventory_scatter

void InventoryComponent::onObjectState47(const framework::messages::DestroyedMessage&) {
  using namespace inventory_scatter;
  std::shared_ptr<framework::Entity> owner = getOwner();
  std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!owner) return;
  framework::Vector4d p = owner->getPosition();
  const double x0 = p.x;
  bool scattered = false;
  for (std::int32_t index = 0; index < m_NumSlots; ++index) {
    p.y += kRowStep;  // empty slots keep their row too
    const InventoryData::SlotPtr slot = m_InventoryData->getSlot(index);
    const std::shared_ptr<InventoryDataItem> item = slot ? slot->getItem() : nullptr;
    if (!item) continue;
    // Only what really left the slot is made: another thread may have taken
    // some since the slot was read.
    const std::uint32_t count = m_InventoryData->removeFromSlotOf(slot->getCount(), slot);
    scattered = scattered || count != 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      p.x = x0 - 0.1 * count + kItemStep * i;
      EntityPtr entity = createLooseItem(item->getItemType(), kScatteredValue, p);
      if (entity && processing) processing->addEntity(entity);
    }
    p.x = x0;
  }
  if (scattered) reportCount();
}

}  // namespace grelk
