#pragma once
// What the crafting window (game/gui, above the items) needs of the items
// layer: the recipes the player's inventory covers, how a recipe looks, the
// payment of a recipe by the player's inventory and the making of the
// item. The game's start-up hands the GUI one over the item registry
// (game/items/ItemCraftingBook.h); tests may hand in their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"
#include "game/texts/Texts.h"

namespace framework {
class Entity;
}

namespace grelk::gui {

class CraftingBook {
 public:
  using EntityPtr = std::shared_ptr<framework::Entity>;

  // One ingredient of a recipe: its icon (registered with the toolkit
  // before the markup is shown) and the toolkit markup that shows it with
  // its count.
  struct Ingredient {
    std::string image;
    std::string markup;
  };
  // What a craft made: an item for the inventory, handed over `copies`
  // times (a bridge craft yields two), or an object that stands in the
  // world (storable false).
  struct Crafted {
    EntityPtr entity;
    bool storable = false;
    std::int32_t copies = 1;
    std::int32_t sceneType = 0;
  };

  virtual ~CraftingBook() = default;

  // The item types whose recipe the player's inventory covers, in registry
  // order; nothing when the player holds no inventory.
  virtual std::optional<std::vector<std::int32_t>> findCraftable(const EntityPtr& player) const = 0;
  // The type's icon file; empty when it has none.
  virtual std::string getImageFile(std::int32_t type) const = 0;
  virtual Texts getNameText(std::int32_t type) const = 0;
  virtual Texts getDescriptionText(std::int32_t type) const = 0;
  virtual std::vector<Ingredient> getIngredients(std::int32_t type) const = 0;
  // Asks the player's inventory to pay the type's recipe (199); the answer
  // runs once, on the thread that answers.
  virtual void payRecipe(const EntityPtr& player, std::int32_t type, std::function<void(bool)> answer) const = 0;
  // A new entity of the type at the position (empty entity: nothing made).
  virtual Crafted craft(std::int32_t type, const framework::Vector4d& position) const = 0;
};

}  // namespace grelk::gui
