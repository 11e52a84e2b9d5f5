#pragma once
// Every kind of entity by its scene type: the number an entity class sets in
// its constructor (framework::Entity::setSceneType), that the world files
// store under "Type", and that the collision rules, damage bonuses, view-ray
// selection, producer limits and entity queries read.
//
// The numbers are part of the save format and of what LAN peers send: never
// renumber a kind. The capitalised names the game's own log texts use
// (GRID, BOMB_BLUE, WEAPON_BOMB, ...) are kept as they are; the rest are
// named after what they make. Ranges: 1 to 32 world objects and items, 100
// to 107 weapons and projectiles, 200 to 205 creatures.
//
// An unscoped enumeration over the entity's own unsigned type, so that a
// kind compares with getSceneType() and goes into a set or a switch as it is.
#include <cstdint>

namespace grelk {

enum SceneType : std::uint32_t {
  NO_SCENE_TYPE = 0,      // not set yet; a record without "Type" reads as this
  GRID = 1,               // terrain chunks
  PLAYER = 2,
  UNUSED_3 = 3,           // named only by the collision table; no class sets it
  PLAIN_ITEM = 4,         // metal pieces, sticks, bridge starts, wooden boxes, bomb-gather stations
  CIRCUIT_BOARD = 5,
  WATER = 6,
  FOOD = 7,
  ROTTEN_FOOD = 8,
  BUDDY = 9,
  FUEL = 10,
  SAPLING = 11,           // palm and sugarcane saplings, lying or planted
  WOODEN_STOREHOUSE = 12,
  PLACEMENT_PREVIEW = 13, // an object the player is still placing
  PALM = 14,              // food palms and sugarcane
  ISLAND = 15,
  AXE = 16,
  DRILL = 17,
  PROTECTION = 18,        // the magic sphere around a bomb-gather station
  START_OBJECT = 19,      // the wooden planks a mission puts at the start
  PORTAL = 20,
  OIL_REFINERY = 21,
  BOMB_BLUE = 22,
  BOMB_BROWN = 23,        // the dirt bomb
  WOOD_LOG = 24,
  FENCE = 25,
  STONE_MINE = 26,
  STONE = 27,
  CATAPULT = 28,
  FIRE_BOMB = 29,
  METAL_TREE = 30,
  DROVEN_HOUSE = 31,
  EXPLOSION = 32,         // an explosion or its smoke
  TOOL_ITEM = 100,        // the item registry's kind of every held tool
  WEAPON_GHOST = 101,     // an explosion's ghost sphere
  WEAPON_BOMB = 102,      // a thrown bomb
  CORN = 103,             // a corn projectile
  BOMB_GUN = 104,
  DIRT_BOMB_TOOL = 105,
  WEAPON_BLUE_EYE = 106,
  CANNON = 107,
  ROBOT_HEAD = 200,
  ROBOT_MOVING = 201,
  ROTOR_GRELK = 202,
  MAIN_GRELK = 203,
  GRELK_MINE_BOMB = 204,
  ROTOR_GRELK_HOUSE = 205,
};

}  // namespace grelk
