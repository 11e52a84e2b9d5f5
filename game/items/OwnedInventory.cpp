#include "game/items/OwnedInventory.h"

#include "framework/Entity.h"
#include "game/items/InventoryComponent.h"

namespace grelk {

std::shared_ptr<InventoryComponent> OwnedInventory::getOrMake(framework::Entity& owner) {
  std::shared_ptr<InventoryComponent> inventory;
  bool made = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Inventory) m_Inventory = owner.getComponent<InventoryComponent>();
    if (!m_Inventory) {
      m_Inventory = std::make_shared<InventoryComponent>(m_Slots, owner.getSelf());
      made = true;
    }
    inventory = m_Inventory;
  }
  if (made) owner.addComponent(inventory);
  return inventory;
}

std::shared_ptr<InventoryComponent> OwnedInventory::get() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Inventory;
}

}  // namespace grelk
