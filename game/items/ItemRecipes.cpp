// The recipe table and the recipe queries of the registry.
#include <cstdio>

#include "game/assets/AssetNames.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTables.h"

namespace grelk {

// Fills in only the cost, and for the recipe-only records the enabled flag, of records that are
// already in the registry. It has to run after the item rows are stored, because storing a row
// replaces the whole record and would empty its recipe. A type not named here keeps an empty cost.
void itemtables::storeRecipes() {
  auto& registry = itemtables::registry();
  // Assigns the whole cost, so a second store for the same type would replace the first recipe,
  // not add to it.
  auto store = [&registry](InventoryItemType type, const Cost& cost) { registry[type].cost = cost; };

  store(ITEM_STICK, Cost().addItem(10, ITEM_PALM_SAPLING));
  store(ITEM_BRIDGE, Cost().addItem(6, ITEM_STONE));
  store(ITEM_BANANA_SPLIT, Cost().addItem(2, ITEM_BANANA).addItem(5, ITEM_SUGAR));
  store(ITEM_FUEL, Cost().addItem(4, ITEM_ROTTEN_BANANA));
  store(ITEM_DIRT_BOMB, Cost().addItem(5, ITEM_BANANA).addItem(5, ITEM_ROTTEN_BANANA));
  store(ITEM_AXE, Cost().addGroup(1, GROUP_METAL).addGroup(1, GROUP_WOOD));
  store(ITEM_DRILL, Cost().addGroup(2, GROUP_METAL));
  store(ITEM_OIL_REFINERY, Cost().addItem(5, ITEM_FUEL).addGroup(2, GROUP_METAL).addGroup(5, GROUP_WOOD));
  store(ITEM_WOODEN_BOX, Cost().addItem(1, ITEM_STICK));
  store(ITEM_CANNON, Cost().addItem(1, ITEM_FUEL).addGroup(2, GROUP_METAL));
  store(ITEM_BOMB_GUN, Cost().addItem(2, ITEM_METAL_CYLINDER));
  store(ITEM_SUGAR, Cost().addItem(1, ITEM_BANANA));
  store(ITEM_GREEN_CIRCUIT_BOARD,
        Cost().addItem(1, ITEM_FUEL).addItem(1, ITEM_RED_CIRCUIT_BOARD).addGroup(2, GROUP_METAL));
  store(ITEM_STONE_MINE, Cost().addItem(2, ITEM_STONE).addGroup(1, GROUP_WOOD));
  store(ITEM_CATAPULT, Cost().addItem(4, ITEM_STONE).addGroup(2, GROUP_WOOD));
  store(ITEM_WOODEN_STOREHOUSE, Cost().addGroup(4, GROUP_WOOD));
  store(ITEM_BUDDY, Cost().addItem(1, ITEM_BANANA));
  // The recipe-only records are never offered.
  store(RECIPE_ONLY_STICKS, Cost().addItem(3, ITEM_STICK));
  // Keeps the record out of findCraftableItems. findRecipesUsing does not look at this flag, so a
  // query for the stick still lists this recipe.
  registry[RECIPE_ONLY_STICKS].enabled = false;
  store(RECIPE_ONLY_METAL, Cost().addItem(3, ITEM_LONG_METAL_PIECE).addItem(3, ITEM_METAL_PIECE));
  registry[RECIPE_ONLY_METAL].enabled = false;
  store(RECIPE_ONLY_CYLINDERS, Cost().addItem(2, ITEM_METAL_CYLINDER));
  registry[RECIPE_ONLY_CYLINDERS].enabled = false;
}

Cost InventoryFactory::getCost(std::int64_t type) { return getRecord(type).cost; }

// Appends to the caller's list without clearing it, in order of type number. An empty recipe is
// not filtered out here; isCoveredBy decides about it.
void InventoryFactory::findCraftableItems(const std::shared_ptr<InventoryData>& inventory,
                                          std::vector<InventoryItemType>& out) {
  // Unused places in the registry hold default records, whose id is NO_ITEM, and are passed over.
  for (const InventoryItemInfo& record : itemtables::registry())
    if (record.id != NO_ITEM && record.enabled && record.cost.isCoveredBy(inventory)) out.push_back(record.id);
}

// Finds the recipes that name the type itself or the group it belongs to. The stick, for example,
// is found in the wooden box by type and in the axe through GROUP_WOOD. Each matching entry adds a
// result, so a recipe naming both a type and its group would be listed twice. An unknown type has
// the default record, matches nothing and gives an empty list.
std::vector<InventoryItemType> InventoryFactory::findRecipesUsing(std::int64_t type) {
  std::vector<InventoryItemType> uses;
  const InventoryGroup group = getRecord(type).group;
  const auto& registry = itemtables::registry();
  for (std::size_t index = 0; index < registry.size(); ++index) {
    const auto result = static_cast<InventoryItemType>(index);
    for (const CostEntry& entry : registry[index].cost.getIngredients()) {
      // Without the two guards, type 0 or a type without a group would match entries whose own
      // type or group is unset.
      if (type != NO_ITEM && entry.itemType == type) uses.push_back(result);
      if (group != GROUP_NONE && entry.group == group) uses.push_back(result);
    }
  }
  return uses;
}

std::string InventoryFactory::getIngredientImage(const CostEntry& entry) {
  std::string image;
  // The item type takes precedence; the group is looked at only when the entry names no type.
  if (entry.itemType != NO_ITEM) image = getImageFile(entry.itemType);
  else if (entry.group != GROUP_NONE) image = getGroupInfo(entry.group).imageFile;
  // A type or group without a picture (the stone's group has no entry in
  // the group table) shows the stand-in, as an entry of neither does.
  return image.empty() ? assets::iconNone : image;
}

std::string InventoryFactory::formatIngredientMarkup(const CostEntry& entry, bool withCount) {
  const std::string image = getIngredientImage(entry);
  // The icon name comes from the tables, never from a file, but it is still
  // formatted with its length measured, so no name can overrun the text.
  const char* const countFormat =
      "[vert-alignment='centre']%ux[padding='l:5 t:10 r:5 b:10'][image-size='w:64 h:64'][image='%s']"
      "[padding='l:0 t:0 r:0 b:0'][vert-alignment='bottom']";
  const char* const plainFormat =
      "[vert-alignment='centre'][padding='l:5 t:10 r:5 b:10'][image-size='w:64 h:64'][image='%s']"
      "[padding='l:0 t:0 r:0 b:0'][vert-alignment='bottom']";
  const unsigned count = static_cast<unsigned>(entry.shownCount());
  // Both passes go through this one lambda, so the measured length and the written text come from
  // the same format and arguments.
  auto format = [&](char* buffer, std::size_t size) {
    return withCount ? std::snprintf(buffer, size, countFormat, count, image.c_str())
                     : std::snprintf(buffer, size, plainFormat, image.c_str());
  };
  // With a null buffer and size 0, snprintf writes nothing and returns the length without the
  // terminator; a negative result means a formatting error.
  const int length = format(nullptr, 0);
  if (length <= 0) return {};
  // One extra byte holds the terminator that snprintf writes, and the resize below cuts it off
  // again: a length of 120 needs 121 bytes and ends as 120.
  std::string markup(static_cast<std::size_t>(length) + 1, '\0');
  format(markup.data(), markup.size());
  markup.resize(static_cast<std::size_t>(length));
  return markup;
}

}  // namespace grelk
