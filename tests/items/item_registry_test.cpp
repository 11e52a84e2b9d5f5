// The item registry after start-up, record by record, and the group table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "tests/items/ItemsTestSupport.h"

namespace item_registry_test {

using namespace grelk;

// One row of expected values for a registry number, which the first test compares field by field
// with the live record. Rows are filled by position, so a field added or moved here must be added
// or moved in each row of expectedItems(). The creator is compared only as set or not set.
struct ExpectedRecord {
  InventoryItemType id;
  InventoryGroup group;
  std::int32_t sceneType;
  std::string imageFile;
  std::int32_t nameText;
  std::int32_t descriptionText;
  ItemEffect effect;
  bool hasCreator;
};

// The table is built on the first call and shared after that. Each row carries its own id, so the
// tests do not depend on the order of the rows.
const std::vector<ExpectedRecord>& expectedItems() {
  // The text numbers do not simply count up with the rows: the stick has name 47 and the bridge
  // after it 46, and the metal pieces' descriptions run 77, 75, 74, 76. Copy them from the text
  // table when adding a row instead of continuing the sequence.
  static const std::vector<ExpectedRecord> rows = {
      {ITEM_BANANA, GROUP_FOOD, FOOD, "banana.jpg", 38, 70, {0, 100, 0}, true},
      {ITEM_FRUIT, GROUP_FOOD, FOOD, "fruit.jpg", 39, 71, {}, true},
      {ITEM_PALM_SAPLING, GROUP_NONE, SAPLING, "palm_baby.jpg", 40, 72, {}, false},
      {ITEM_DIRT_BOMB, GROUP_NONE, BOMB_BROWN, "dirt_bomb.png", 41, 73, {}, true},
      {ITEM_LONG_METAL_PIECE, GROUP_METAL, PLAIN_ITEM, "halv_squad_long.jpg", 42, 77, {}, false},
      {ITEM_METAL_PIECE, GROUP_METAL, PLAIN_ITEM, "halv_squad.jpg", 43, 75, {}, false},
      {ITEM_METAL_CYLINDER, GROUP_METAL, PLAIN_ITEM, "cylinder.jpg", 44, 74, {}, false},
      {ITEM_METAL_BUILDING_PIECE, GROUP_METAL, PLAIN_ITEM, "plane_long.jpg", 45, 76, {}, false},
      {ITEM_STICK, GROUP_WOOD, PLAIN_ITEM, "stick.jpg", 47, 79, {}, false},
      {ITEM_BRIDGE, GROUP_NONE, PLAIN_ITEM, "bridge.png", 46, 78, {}, true},
      {ITEM_SUGARCANE_SAPLING, GROUP_NONE, SAPLING, "seed.png", 48, 80, {}, false},
      {ITEM_SUGAR, GROUP_NONE, FOOD, "sugar.png", 49, 81, {5, 0, 0}, true},
      {ITEM_BANANA_SPLIT, GROUP_FOOD, FOOD, "banana_split.png", 50, 82, {0, 0, 1}, true},
      {ITEM_FUEL, GROUP_FOOD, FUEL, "barrel_icon.jpg", 51, 83, {20, 0, 0}, true},
      {ITEM_ROTTEN_BANANA, GROUP_BAD_FOOD, FOOD, "bad_banana.jpg", 52, 84, {}, true},
      {ITEM_BOMB_GUN, GROUP_WEAPON, TOOL_ITEM, "bombgun.jpg", 53, 85, {}, true},
      {ITEM_BLUE_EYE, GROUP_WEAPON, WEAPON_BLUE_EYE, "eye_blue.png", 54, 86, {}, true},
      {ITEM_AXE, GROUP_WEAPON, AXE, "axe.png", 55, 87, {}, true},
      {ITEM_DRILL, GROUP_WEAPON, DRILL, "pickaxe.png", 56, 88, {}, true},
      {ITEM_BOMB_GATHER, GROUP_METAL, PLAIN_ITEM, "bomb_gather.png", 57, 89, {}, true},
      {ITEM_OIL_REFINERY, GROUP_FACTORY, OIL_REFINERY, "oilrefinery.png", 58, 90, {}, true},
      {ITEM_PORTAL, GROUP_NONE, PORTAL, "portal.png", 59, 91, {}, true},
      {ITEM_WOODEN_BOX, GROUP_WOOD, PLAIN_ITEM, "wooden_box.jpg", 62, 94, {}, true},
      {ITEM_CANNON, GROUP_WEAPON, TOOL_ITEM, "kanon.png", 63, 95, {}, true},
      {ITEM_RED_CIRCUIT_BOARD, GROUP_NONE, CIRCUIT_BOARD, "cardboard_red.png", 64, 96, {}, true},
      {ITEM_GREEN_CIRCUIT_BOARD, GROUP_NONE, CIRCUIT_BOARD, "cardboard_green.png", 65, 97, {}, true},
      {ITEM_STONE_MINE, GROUP_NONE, STONE_MINE, "stone_mine.png", 66, 98, {}, true},
      {ITEM_STONE, GROUP_STONE, STONE, "stone.png", 67, 99, {}, false},
      {ITEM_CATAPULT, GROUP_NONE, CATAPULT, "catapult.png", 68, 100, {}, true},
      {ITEM_FIRE_BOMB, GROUP_NONE, FIRE_BOMB, "fire_bomb.png", 69, 101, {}, true},
      {ITEM_WOODEN_STOREHOUSE, GROUP_NONE, NO_SCENE_TYPE, "wooden_house.png", 60, 92, {}, false},
      {ITEM_BUDDY, GROUP_NONE, NO_SCENE_TYPE, "buddy.png", 61, 93, {}, false},
      {RECIPE_ONLY_STICKS, GROUP_NONE, NO_SCENE_TYPE, "none.png", 0, 0, {}, false},
      {RECIPE_ONLY_METAL, GROUP_NONE, NO_SCENE_TYPE, "none.png", 0, 0, {}, false},
      {RECIPE_ONLY_CYLINDERS, GROUP_NONE, NO_SCENE_TYPE, "none.png", 0, 0, {}, false},
  };
  return rows;
}

using ItemRegistry = itemstest::RegisteredItems;

TEST_F(ItemRegistry, EveryRecordHoldsItsTypesValues) {
  // Thirty items, the storehouse, the buddy and three recipe-only numbers make 35. Without this
  // count, a row lost from the table would just go unchecked.
  ASSERT_EQ(expectedItems().size(), 35u);
  for (const ExpectedRecord& expected : expectedItems()) {
    SCOPED_TRACE("item type " + std::to_string(expected.id));
    const InventoryItemInfo& record = InventoryFactory::getRecord(expected.id);
    EXPECT_EQ(record.id, expected.id);
    EXPECT_EQ(record.group, expected.group);
    EXPECT_EQ(record.sceneType, expected.sceneType);
    // The scene type and the image are read both from the record and through their getters, so the
    // two ways must agree.
    EXPECT_EQ(InventoryFactory::getSceneType(expected.id), expected.sceneType);
    EXPECT_EQ(record.imageFile, expected.imageFile);
    EXPECT_EQ(InventoryFactory::getImageFile(expected.id), expected.imageFile);
    EXPECT_EQ(InventoryFactory::getNameText(expected.id), expected.nameText);
    EXPECT_EQ(InventoryFactory::getDescriptionText(expected.id), expected.descriptionText);
    EXPECT_EQ(record.effect.energy, expected.effect.energy);
    EXPECT_EQ(record.effect.health, expected.effect.health);
    EXPECT_EQ(record.effect.strength, expected.effect.strength);
    // No creator in the record does not mean the item cannot be made: the stick has none here, yet
    // the entity tests make one through the creator table.
    EXPECT_EQ(static_cast<bool>(record.creator), expected.hasCreator);
    // The storehouse, the buddy and the recipe-only numbers lie above kLastItemType, so
    // ITEM_FIRE_BOMB is worth 150 and ITEM_BUDDY 0.
    const bool isItem = expected.id <= kLastItemType;
    EXPECT_EQ(record.value, isItem ? 150.0 : 0.0);
    // This leans on the order of the numbers: the recipe-only ones must stay above the storehouse
    // and the buddy, or the comparison picks the wrong records as disabled.
    EXPECT_EQ(record.enabled, expected.id < RECIPE_ONLY_STICKS);
  }
}

TEST_F(ItemRegistry, EveryOtherNumberHoldsADefaultRecord) {
  // Kept as 64-bit numbers so that 4294967295 reaches the lookup as itself and does not wrap to
  // -1. The list takes in zero, the gap between the last item and the storehouse, and numbers
  // outside the table.
  std::vector<std::int64_t> others = {0};
  for (std::int64_t type = ITEM_AFTER_LAST_ITEM; type < ITEM_WOODEN_STOREHOUSE; ++type) others.push_back(type);
  // Numbers outside the table, as a damaged file may hold, read the same.
  for (std::int64_t outside : {-1LL, -2147483648LL, 106LL, 4294967295LL}) others.push_back(outside);
  for (std::int64_t type : others) {
    SCOPED_TRACE("number " + std::to_string(type));
    const InventoryItemInfo& record = InventoryFactory::getRecord(type);
    EXPECT_EQ(record.id, NO_ITEM);
    EXPECT_EQ(record.group, GROUP_NONE);
    EXPECT_EQ(record.sceneType, 0);
    EXPECT_EQ(record.imageFile, "");
    EXPECT_EQ(record.value, 0.0);
    EXPECT_TRUE(record.cost.empty());
    EXPECT_EQ(record.nameText, TEXT_EMPTY);
    EXPECT_FALSE(record.creator);
    // A default record counts as enabled, unlike the recipe-only ones, so this flag cannot tell
    // whether a number has an item behind it. The id NO_ITEM can.
    EXPECT_TRUE(record.enabled);
    EXPECT_EQ(InventoryFactory::getProduceLimit(type), 0);
  }
}

TEST_F(ItemRegistry, ProduceLimitsFollowTheSceneType) {
  for (std::int64_t type = 0; type < kItemRegistrySize; ++type) {
    const std::int32_t scene = InventoryFactory::getSceneType(type);
    // The types are listed by hand, so the expectation does not come from the registry it checks.
    // Fuel has scene type FUEL and still gets the food limit. The rotten banana gets it too, since
    // the registry has it as FOOD even though its entity is ROTTEN_FOOD.
    const bool food = type == ITEM_BANANA || type == ITEM_FRUIT || type == ITEM_SUGAR || type == ITEM_BANANA_SPLIT ||
                      type == ITEM_ROTTEN_BANANA || type == ITEM_FUEL;
    // These are the two saplings and the stone.
    const bool fewer = type == ITEM_PALM_SAPLING || type == ITEM_SUGARCANE_SAPLING || type == ITEM_STONE;
    // Food is tried first, then the smaller limit, and the rest get 0: a banana gives 15, a stone
    // 5, an axe 0, and so does a number with no item.
    EXPECT_EQ(InventoryFactory::getProduceLimit(type), food ? 15 : fewer ? 5 : 0)
        << "type " << type << " of scene type " << scene;
  }
}

TEST_F(ItemRegistry, GroupTableHasSixNamedGroups) {
  struct Row {
    std::int32_t group;
    std::int32_t nameText;
    std::string imageFile;
  };
  // A group's picture can differ from its items' pictures: the food group uses banana.png while
  // the banana uses banana.jpg, and the weapon group uses bombgun.png while the gun uses
  // bombgun.jpg.
  const Row rows[] = {{0, 0, ""},
                      {GROUP_METAL, 102, "group_metal.png"},
                      {GROUP_WOOD, 104, "group_wood.png"},
                      {GROUP_FOOD, 103, "banana.png"},
                      {GROUP_BAD_FOOD, 105, "bad_banana.jpg"},
                      {GROUP_WEAPON, 106, "bombgun.png"},
                      {GROUP_FACTORY, 107, "oilrefinery.png"},
                      // The stone's group and anything outside have no entry.
                      {GROUP_STONE, 0, ""},
                      {-1, 0, ""}};
  // Looking up a group without an entry must give empty values and not fail. The stone group is
  // such a case: it has a member that can be drawn, but no name or picture.
  for (const Row& row : rows) {
    EXPECT_EQ(InventoryFactory::getGroupInfo(row.group).nameText, row.nameText) << "group " << row.group;
    EXPECT_EQ(InventoryFactory::getGroupInfo(row.group).imageFile, row.imageFile) << "group " << row.group;
  }
}

}  // namespace item_registry_test
