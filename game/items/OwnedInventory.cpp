/*
 * Remembers an owner's inventory in m_Inventory, which getOrMake, get and find share under m_Lock;
 * saving only checks whether one is remembered, while loading makes it first so that there is
 * something to read into.
 */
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
  // Only the call that made it adds it, so racing callers cannot add two; the others may receive
  // the inventory a moment before it is among the owner's components.
  if (made) owner.addComponent(inventory);
  return inventory;
}

std::shared_ptr<InventoryComponent> OwnedInventory::get() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Inventory;
}

std::shared_ptr<InventoryComponent> OwnedInventory::find(framework::Entity& owner) {
  std::lock_guard<std::mutex> lock(m_Lock);
  // A component found here is remembered, so later calls of get and saveOwner see it.
  if (!m_Inventory) m_Inventory = owner.getComponent<InventoryComponent>();
  return m_Inventory;
}

bool OwnedInventory::saveOwner(framework::Entity& owner, const std::string& prefix,
                               std::shared_ptr<framework::data::DataMap>& map) {
  if (!get()) return false;
  owner.saveComponents(prefix, map);
  return true;
}

bool OwnedInventory::loadInto(framework::Entity& owner, const std::string& prefix,
                              std::shared_ptr<framework::data::DataMap>& map) {
  getOrMake(owner)->load(prefix, map);
  return true;
}

}  // namespace grelk
