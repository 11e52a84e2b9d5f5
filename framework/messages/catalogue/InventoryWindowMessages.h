#pragma once
// 197: an inventory's slots changed; the inventory window redraws its counts
// from them. Sent for the player's inventory only.
#include <memory>

#include "framework/messages/Message.h"

namespace grelk {

class InventoryData;

class UpdateInventoryWindowCountMessage
    : public framework::messages::Message<197, framework::messages::kWorldMessage> {
 public:
  UpdateInventoryWindowCountMessage() = default;
  explicit UpdateInventoryWindowCountMessage(const std::shared_ptr<InventoryData>& inventory)
      : m_Inventory(inventory) {}

  std::shared_ptr<InventoryData> getInventory() const { return m_Inventory; }

 private:
  std::shared_ptr<InventoryData> m_Inventory;
};

}  // namespace grelk
