#pragma once
// The crafting window's view of the item registry and of the player's
// inventory (the first InventoryComponent of the player): the recipes it
// covers, their icons and texts, their payment (199 to the player) and the
// new item. Stateless: any thread may use it.
#include "game/items/CraftingBook.h"

namespace grelk {

class ItemCraftingBook : public gui::CraftingBook {
 public:
  std::optional<std::vector<std::int32_t>> findCraftable(const EntityPtr& player) const override;
  std::string getImageFile(std::int32_t type) const override;
  Texts getNameText(std::int32_t type) const override;
  Texts getDescriptionText(std::int32_t type) const override;
  std::vector<Ingredient> getIngredients(std::int32_t type) const override;
  void payRecipe(const EntityPtr& player, std::int32_t type, std::function<void(bool)> answer) const override;
  Crafted craft(std::int32_t type, const framework::Vector4d& position) const override;
};

}  // namespace grelk
