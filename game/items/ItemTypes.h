#pragma once
// The item types and item groups: the numbers an inventory stores per slot,
// that save files keep under "InventoryType" and "Type_<i>", and that recipes
// ask for. The numbers are part of the save format: never renumber one.
//
// Unscoped enumerations over 32-bit signed integers, so that a number read
// from a file converts with a cast and is checked with isRegistryIndex
// before it indexes the registry.
#include <cstdint>

namespace grelk {

enum InventoryItemType : std::int32_t {
  NO_ITEM = 0,
  ITEM_BANANA = 1,
  ITEM_FRUIT = 2,
  ITEM_PALM_SAPLING = 3,
  ITEM_DIRT_BOMB = 4,
  ITEM_LONG_METAL_PIECE = 5,
  ITEM_METAL_PIECE = 6,
  ITEM_METAL_CYLINDER = 7,
  ITEM_METAL_BUILDING_PIECE = 8,
  ITEM_STICK = 9,
  ITEM_BRIDGE = 10,
  ITEM_SUGARCANE_SAPLING = 11,
  ITEM_SUGAR = 12,
  ITEM_BANANA_SPLIT = 13,
  ITEM_FUEL = 14,
  ITEM_ROTTEN_BANANA = 15,
  ITEM_BOMB_GUN = 16,
  ITEM_BLUE_EYE = 17,
  ITEM_AXE = 18,
  ITEM_DRILL = 19,
  ITEM_BOMB_GATHER = 20,
  ITEM_OIL_REFINERY = 21,
  ITEM_PORTAL = 22,
  ITEM_WOODEN_BOX = 23,
  ITEM_CANNON = 24,
  ITEM_RED_CIRCUIT_BOARD = 25,
  ITEM_GREEN_CIRCUIT_BOARD = 26,
  ITEM_STONE_MINE = 27,
  ITEM_STONE = 28,
  ITEM_CATAPULT = 29,
  ITEM_FIRE_BOMB = 30,
  // The first number after the items; 31 to 100 hold default records.
  ITEM_AFTER_LAST_ITEM = 31,
  ITEM_WOODEN_STOREHOUSE = 101,
  ITEM_BUDDY = 102,
  // Records that exist only for their recipes; never offered for crafting.
  RECIPE_ONLY_STICKS = 103,
  RECIPE_ONLY_METAL = 104,
  RECIPE_ONLY_CYLINDERS = 105,
};

enum InventoryGroup : std::int32_t {
  GROUP_NONE = 0,
  GROUP_METAL = 1,
  GROUP_WOOD = 2,
  GROUP_FOOD = 3,
  GROUP_BAD_FOOD = 4,
  GROUP_WEAPON = 5,
  GROUP_FACTORY = 6,
  // The stone's group: no entry in the group table, no recipe asks for it.
  GROUP_STONE = 8,
};

// The registry has one record per number 0 to 105, the group table one
// entry per group 0 to 6.
constexpr std::int32_t kItemRegistrySize = 106;
constexpr std::int32_t kGroupTableSize = 7;
// The items proper (1 to 30): value 150.0 and an entity of their own.
constexpr std::int32_t kLastItemType = 30;

// True when the number indexes the registry (0 to 105). Every number that
// comes from outside the program (a file, a message) passes here first.
constexpr bool isRegistryIndex(std::int64_t type) { return type >= 0 && type < kItemRegistrySize; }
constexpr bool isGroupTableIndex(std::int64_t group) { return group >= 0 && group < kGroupTableSize; }

// What consuming an item gives, in the order it is delivered.
struct ItemEffect {
  double energy = 0.0;
  double health = 0.0;
  double strength = 0.0;
};

}  // namespace grelk
