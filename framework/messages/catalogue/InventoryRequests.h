#pragma once
// Requests to an inventory that are answered through a reply path, and the
// explore notice. The inventory data and cost types belong to the items
// layer: InventoryData is only declared (it travels by shared pointer); a
// Cost travels by value, so RemoveCostFromInventory is a template over the
// cost type whose default is grelk::Cost and which is instantiated where the
// cost is complete.
#include <cstdint>
#include <memory>
#include <utility>

#include "framework/Callback.h"
#include "framework/messages/Message.h"

namespace grelk {

class InventoryData;
class Cost;

using InventoryAnswer = framework::Callback<void (*)(bool)>;

// 196: the inventory of a holder being explored (empty when only the
// player's own is meant), then the player's inventory.
class ExploreInventoryMessage : public framework::messages::Message<196, framework::messages::kWorldMessage> {
 public:
  ExploreInventoryMessage() = default;
  ExploreInventoryMessage(std::shared_ptr<InventoryData> otherInventory, std::shared_ptr<InventoryData> playerInventory)
      : m_OtherInventory(std::move(otherInventory)), m_PlayerInventory(std::move(playerInventory)) {}

  std::shared_ptr<InventoryData> getOtherInventory() const { return m_OtherInventory; }
  std::shared_ptr<InventoryData> getPlayerInventory() const { return m_PlayerInventory; }

 private:
  std::shared_ptr<InventoryData> m_OtherInventory;
  std::shared_ptr<InventoryData> m_PlayerInventory;
};

// 199: pay this recipe; the answer tells whether the ingredients were taken.
template <class CostType = Cost>
class BasicRemoveCostFromInventory : public framework::messages::Message<199, framework::messages::kWorldMessage> {
 public:
  BasicRemoveCostFromInventory(const CostType& cost, const InventoryAnswer& callback)
      : m_Cost(cost), m_Callback(callback) {}

  // A copy: the inventory works on its own.
  CostType getCost() const { return m_Cost; }
  const InventoryAnswer& getCallback() const { return m_Callback; }

 private:
  CostType m_Cost;
  InventoryAnswer m_Callback;
};
using RemoveCostFromInventory = BasicRemoveCostFromInventory<>;

// 200: does the inventory hold at least one item of this type?
class HasItemsInInventoryMessage : public framework::messages::Message<200, framework::messages::kWorldMessage> {
 public:
  HasItemsInInventoryMessage() = default;
  HasItemsInInventoryMessage(std::int32_t itemType, const InventoryAnswer& callback)
      : m_ItemType(itemType), m_Callback(callback) {}

  std::int32_t getItemType() const { return m_ItemType; }
  const InventoryAnswer& getCallback() const { return m_Callback; }

 private:
  std::int32_t m_ItemType = 0;
  InventoryAnswer m_Callback;
};

// 201: can anything be crafted from the inventory's contents?
class CanBuildAnythingMessage : public framework::messages::Message<201, framework::messages::kWorldMessage> {
 public:
  CanBuildAnythingMessage() = default;
  explicit CanBuildAnythingMessage(const InventoryAnswer& callback) : m_Callback(callback) {}

  const InventoryAnswer& getCallback() const { return m_Callback; }

 private:
  InventoryAnswer m_Callback;
};

}  // namespace grelk
