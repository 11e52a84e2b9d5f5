#pragma once
// One record of the item registry and one entry of the group table.
#include <functional>
#include <memory>
#include <string>

#include "framework/math/GrelkVector.h"
#include "game/items/Cost.h"
#include "game/items/ItemTypes.h"
#include "game/texts/Texts.h"

namespace framework {
class Entity;
}

namespace grelk {

// Makes the world entity of a type at a position, not yet in any processing.
using ItemEntityMaker = std::function<std::shared_ptr<framework::Entity>(const framework::Vector4d& position)>;

struct InventoryItemInfo {
  InventoryItemType id = NO_ITEM;  // 0 in default records
  InventoryGroup group = GROUP_NONE;
  // The scene type the registry reports for the type; a few creators give
  // their entity another one.
  std::int32_t sceneType = 0;
  std::string imageFile;  // the icon, such as "banana.jpg"
  double value = 0.0;     // 150.0 for the items 1 to 30
  ItemEffect effect;
  Cost cost;  // the recipe; empty when the type cannot be crafted
  Texts nameText = TEXT_EMPTY;
  Texts descriptionText = TEXT_EMPTY;
  ItemEntityMaker creator;  // may be empty
  bool enabled = true;      // only enabled records are offered for crafting
};

struct InventoryGroupInfo {
  Texts nameText = TEXT_EMPTY;
  std::string imageFile;
};

}  // namespace grelk
