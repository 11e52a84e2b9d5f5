/*
 * Answers the crafting window from InventoryFactory's static tables and, where a player is given,
 * from that player's inventory. A craft spans separate calls: findCraftable lists the types,
 * payRecipe takes the ingredients and reports through its callback, and craft makes the entity.
 * Since craft takes no payment itself, the caller has to wait for a true answer first.
 */
#include "game/items/ItemCraftingBook.h"

#include <utility>

#include "framework/Entity.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

namespace {

// One craft of a bridge yields two bridge items.
std::int32_t copiesPerCraft(InventoryItemType type) { return type == ITEM_BRIDGE ? 2 : 1; }

}  // namespace

// An empty optional means no player or no inventory component; an empty list means the inventory
// can pay for nothing.
std::optional<std::vector<std::int32_t>> ItemCraftingBook::findCraftable(const EntityPtr& player) const {
  const auto inventory = player ? player->getComponent<InventoryComponent>() : nullptr;
  if (!inventory) return std::nullopt;
  std::vector<InventoryItemType> types;
  InventoryFactory::findCraftableItems(inventory->getInventoryData(), types);
  return std::vector<std::int32_t>(types.begin(), types.end());
}

std::string ItemCraftingBook::getImageFile(std::int32_t type) const { return InventoryFactory::getImageFile(type); }

Texts ItemCraftingBook::getNameText(std::int32_t type) const { return InventoryFactory::getNameText(type); }

Texts ItemCraftingBook::getDescriptionText(std::int32_t type) const {
  return InventoryFactory::getDescriptionText(type);
}

std::vector<gui::CraftingBook::Ingredient> ItemCraftingBook::getIngredients(std::int32_t type) const {
  std::vector<Ingredient> ingredients;
  for (const CostEntry& entry : InventoryFactory::getCost(type).getIngredients())
    ingredients.push_back(Ingredient{InventoryFactory::getIngredientImage(entry),
                                     InventoryFactory::formatIngredientMarkup(entry, true)});
  return ingredients;
}

void ItemCraftingBook::payRecipe(const EntityPtr& player, std::int32_t type, std::function<void(bool)> answer) const {
  // Without a player the answer is dropped uncalled, so a caller must not depend on hearing back.
  if (!player) return;
  player->sendMessage(RemoveCostFromInventory(InventoryFactory::getCost(type), InventoryAnswer(std::move(answer))));
}

gui::CraftingBook::Crafted ItemCraftingBook::craft(std::int32_t type, const framework::Vector4d& position) const {
  Crafted crafted;
  crafted.entity = InventoryFactory::createEntity(type, 0.0, position);
  // No entity was made: the other fields keep their defaults, so callers test entity first.
  if (!crafted.entity) return crafted;
  crafted.sceneType = static_cast<std::int32_t>(crafted.entity->getSceneType());
  if (const auto item = std::dynamic_pointer_cast<InventoryEntity>(crafted.entity)) {
    crafted.storable = true;
    // Only a number is reported: for a bridge copies is 2, yet crafted.entity is still one entity.
    crafted.copies = copiesPerCraft(item->getItemType());
  }
  return crafted;
}

}  // namespace grelk
