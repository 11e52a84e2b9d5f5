// The inventory's answers: paying a recipe, whether a type is stored,
// whether anything can be crafted, whether an item fits, and the explore
// request. Each reply callback is called once, on the asker's thread.
#include <vector>

#include "framework/Entity.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

void InventoryComponent::onRemoveCostFromInventory(const RemoveCostFromInventory& message) {
  // All of the recipe or nothing: removeIngredients checks and takes under
  // the inventory's lock.
  const bool paid = m_InventoryData->removeIngredients(message.getCost().getIngredients());
  message.getCallback()(paid);
}

void InventoryComponent::onHasItemsInInventory(const HasItemsInInventoryMessage& message) {
  message.getCallback()(m_InventoryData->countOfType(message.getItemType()) != 0);
}

void InventoryComponent::onCanBuildAnything(const CanBuildAnythingMessage& message) {
  std::vector<InventoryItemType> craftable;
  InventoryFactory::findCraftableItems(m_InventoryData, craftable);
  message.getCallback()(!craftable.empty());
}

void InventoryComponent::onInventoryDoubleEntity(const HasRoomMessage& message) {
  const auto item = std::dynamic_pointer_cast<InventoryEntity>(message.getOtherEntity());
  const EntityPtr holder = message.getEntity();
  if (!item || !holder || holder->getStage() != 2) return;
  // The question is the holder's: a full catapult or storehouse elsewhere
  // must not tell the player that the player's inventory is full.
  if (holder != getOwner()) return;
  holder->sendMessage(InventoryFullMessage(!canStore(*item)));
}

void InventoryComponent::onExploreRequest(const framework::messages::ExploreRequestMessage&) {
  if (!m_IsPlayerInventory.load()) return;
  sendToProcessing(ExploreInventoryMessage(nullptr, m_InventoryData));
}

}  // namespace grelk
