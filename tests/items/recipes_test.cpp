// The recipe table, the uses of an item, and how an ingredient is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/InventoryFactory.h"
#include "tests/items/ItemsTestSupport.h"

namespace recipes_test {

using namespace grelk;

// Compares the registered recipes with a full table, then tests how Cost gathers requirements, the
// search from an ingredient back to its recipes, and the markup that displays an ingredient. The
// two helpers build the two shapes of a CostEntry, a type with its count or a group with its
// count, and leave the other half empty. The Recipes tests read InventoryFactory's static tables
// through the RegisteredItems fixture, while the Cost test builds its own object and needs no
// fixture.
CostEntry item(InventoryItemType type, std::int32_t count) { return {type, count, GROUP_NONE, 0}; }
CostEntry group(InventoryGroup group, std::int32_t count) { return {NO_ITEM, 0, group, count}; }

using Recipes = itemstest::RegisteredItems;

TEST_F(Recipes, EveryRecipeListsItsItemsThenItsGroups) {
  struct Row {
    InventoryItemType result;
    std::vector<CostEntry> ingredients;
  };
  const std::vector<Row> rows = {
      {ITEM_STICK, {item(ITEM_PALM_SAPLING, 10)}},
      {ITEM_BRIDGE, {item(ITEM_STONE, 6)}},
      {ITEM_BANANA_SPLIT, {item(ITEM_BANANA, 2), item(ITEM_SUGAR, 5)}},
      {ITEM_FUEL, {item(ITEM_ROTTEN_BANANA, 4)}},
      {ITEM_DIRT_BOMB, {item(ITEM_BANANA, 5), item(ITEM_ROTTEN_BANANA, 5)}},
      {ITEM_AXE, {group(GROUP_METAL, 1), group(GROUP_WOOD, 1)}},
      {ITEM_DRILL, {group(GROUP_METAL, 2)}},
      {ITEM_OIL_REFINERY, {item(ITEM_FUEL, 5), group(GROUP_METAL, 2), group(GROUP_WOOD, 5)}},
      {ITEM_WOODEN_BOX, {item(ITEM_STICK, 1)}},
      {ITEM_CANNON, {item(ITEM_FUEL, 1), group(GROUP_METAL, 2)}},
      {ITEM_BOMB_GUN, {item(ITEM_METAL_CYLINDER, 2)}},
      {ITEM_SUGAR, {item(ITEM_BANANA, 1)}},
      {ITEM_GREEN_CIRCUIT_BOARD, {item(ITEM_FUEL, 1), item(ITEM_RED_CIRCUIT_BOARD, 1), group(GROUP_METAL, 2)}},
      {ITEM_STONE_MINE, {item(ITEM_STONE, 2), group(GROUP_WOOD, 1)}},
      {ITEM_CATAPULT, {item(ITEM_STONE, 4), group(GROUP_WOOD, 2)}},
      {ITEM_WOODEN_STOREHOUSE, {group(GROUP_WOOD, 4)}},
      {ITEM_BUDDY, {item(ITEM_BANANA, 1)}},
      {RECIPE_ONLY_STICKS, {item(ITEM_STICK, 3)}},
      {RECIPE_ONLY_METAL, {item(ITEM_LONG_METAL_PIECE, 3), item(ITEM_METAL_PIECE, 3)}},
      {RECIPE_ONLY_CYLINDERS, {item(ITEM_METAL_CYLINDER, 2)}},
  };
  // Marks the types that have a row, so that the second loop can demand an empty cost for every
  // other number below kItemRegistrySize. A recipe added without a row here therefore fails the
  // test.
  std::vector<bool> listed(kItemRegistrySize, false);
  for (const Row& row : rows) {
    // Vectors compare in order, so a row must list its items first and its groups after them, each
    // sorted by number.
    EXPECT_EQ(InventoryFactory::getCost(row.result).getIngredients(), row.ingredients) << "recipe of " << row.result;
    listed[row.result] = true;
  }
  for (std::int64_t type = 0; type < kItemRegistrySize; ++type)
    if (!listed[type]) {
      EXPECT_TRUE(InventoryFactory::getCost(type).empty()) << "type " << type << " has no recipe";
    }
}

TEST(Cost, AddingTheSameRequirementAddsUpAndOrdersByNumber) {
  Cost cost;
  // Added out of order on purpose. The sugars, 1 and 2, merge into one entry of 3, banana moves
  // ahead of sugar, metal ahead of wood, and both groups go behind the items.
  cost.addGroup(2, GROUP_WOOD).addItem(1, ITEM_SUGAR).addItem(3, ITEM_BANANA).addItem(2, ITEM_SUGAR).addGroup(1, GROUP_METAL);
  EXPECT_EQ(cost.getIngredients(), (std::vector<CostEntry>{item(ITEM_BANANA, 3), item(ITEM_SUGAR, 3),
                                                           group(GROUP_METAL, 1), group(GROUP_WOOD, 2)}));
  const Cost copy = cost;
  EXPECT_EQ(copy.getIngredients(), cost.getIngredients());
  EXPECT_TRUE(Cost().empty());
}

TEST_F(Recipes, UsesOfAnItemCountEveryMatchingIngredient) {
  struct Row {
    std::int64_t type;
    std::vector<InventoryItemType> uses;
  };
  // The order of the uses is compared too. A metal cylinder is named directly by the bomb gun and
  // RECIPE_ONLY_CYLINDERS and counts for the other five through the metal group. NO_ITEM must find
  // nothing, although every entry for a group carries it as its type.
  const std::vector<Row> rows = {
      {ITEM_BANANA, {ITEM_DIRT_BOMB, ITEM_SUGAR, ITEM_BANANA_SPLIT, ITEM_BUDDY}},
      {ITEM_FIRE_BOMB, {}},
      // Directly (23, 103) and through the Wood group (the rest).
      {ITEM_STICK,
       {ITEM_AXE, ITEM_OIL_REFINERY, ITEM_WOODEN_BOX, ITEM_STONE_MINE, ITEM_CATAPULT, ITEM_WOODEN_STOREHOUSE,
        RECIPE_ONLY_STICKS}},
      {ITEM_FUEL, {ITEM_OIL_REFINERY, ITEM_CANNON, ITEM_GREEN_CIRCUIT_BOARD}},
      {ITEM_METAL_CYLINDER,
       {ITEM_BOMB_GUN, ITEM_AXE, ITEM_DRILL, ITEM_OIL_REFINERY, ITEM_CANNON, ITEM_GREEN_CIRCUIT_BOARD,
        RECIPE_ONLY_CYLINDERS}},
      {NO_ITEM, {}},
      {-5, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(InventoryFactory::findRecipesUsing(row.type), row.uses) << "type " << row.type;
}

TEST_F(Recipes, AnIngredientShowsItsTypesIconElseItsGroupsElseNone) {
  struct Row {
    CostEntry entry;
    bool withCount;
    std::string markup;
  };
  const std::string middle = "[padding='l:5 t:10 r:5 b:10'][image-size='w:64 h:64'][image='";
  // Sets the padding back to zero and the alignment to bottom, so the values set before the image
  // do not carry on into text that follows.
  const std::string end = "'][padding='l:0 t:0 r:0 b:0'][vert-alignment='bottom']";
  // The flag only adds the number and its x; the icon is the same either way. The number comes
  // from whichever half of the entry is filled, 5 for the item and 4 for the group. An empty entry
  // still shows 0x when the count is wanted.
  const std::vector<Row> rows = {
      {item(ITEM_ROTTEN_BANANA, 5), true, "[vert-alignment='centre']5x" + middle + "bad_banana.jpg" + end},
      {item(ITEM_ROTTEN_BANANA, 5), false, "[vert-alignment='centre']" + middle + "bad_banana.jpg" + end},
      {group(GROUP_WOOD, 4), true, "[vert-alignment='centre']4x" + middle + "group_wood.png" + end},
      {CostEntry{}, true, "[vert-alignment='centre']0x" + middle + "none.png" + end},
      // The stone's group has no entry in the group table: the stand-in icon.
      {group(GROUP_STONE, 2), false, "[vert-alignment='centre']" + middle + "none.png" + end},
  };
  for (const Row& row : rows)
    EXPECT_EQ(InventoryFactory::formatIngredientMarkup(row.entry, row.withCount), row.markup);
  EXPECT_EQ(InventoryFactory::getIngredientImage(CostEntry{}), "none.png");
  // A group's icon can be the picture of a single item, here the banana for food.
  EXPECT_EQ(InventoryFactory::getIngredientImage(group(GROUP_FOOD, 1)), "banana.png");
}

}  // namespace recipes_test
