/*
 * Answers scene-type questions from fixed lists, with no state kept between calls. The pair test
 * picks a row by its first argument and searches it for the second, and the either-way form tries
 * both orders. The two ray predicates are separate lists that do not consult the pair table.
 */
#include "game/physics/CollisionRules.h"

#include <algorithm>
#include <initializer_list>

namespace grelk {
namespace {

// Linear search by value; a number that is not in the list simply gives false.
bool listed(std::initializer_list<SceneType> values, int t) {
  return std::find(values.begin(), values.end(), static_cast<SceneType>(t)) != values.end();
}

}  // namespace

// Only a selects the row, so a new pair must be added to both rows if callers of this one-way form
// are to get the same answer in either order.
bool canCollide(const int& a, const int& b) {
  switch (a) {
    case GRID:
      return listed({TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN}, b);
    case PLAYER:
      return listed({PLAYER, UNUSED_3, TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN, GRELK_MINE_BOMB}, b);
    case UNUSED_3:
      return listed({PLAYER, BUDDY, WEAPON_GHOST, WEAPON_BOMB, CORN, ROBOT_HEAD}, b);
    case PLAIN_ITEM:
    case CIRCUIT_BOARD:
      return listed({UNUSED_3, TOOL_ITEM, WEAPON_GHOST, CORN}, b);
    // MAIN_GRELK has no row of its own, so this pair is found only with WATER first or through
    // canCollideEitherWay.
    case WATER:
      return b == MAIN_GRELK;
    case FOOD:
    case ROTTEN_FOOD:
      return listed({UNUSED_3, PLAIN_ITEM, CIRCUIT_BOARD, BUDDY, BOMB_BLUE, BOMB_BROWN, TOOL_ITEM, WEAPON_GHOST,
                     WEAPON_BOMB, CORN, ROBOT_HEAD},
                    b);
    case BUDDY:
      return listed({UNUSED_3, TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN, ROBOT_HEAD}, b);
    case FUEL:
      return listed({BOMB_BLUE, BOMB_BROWN, FIRE_BOMB, TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN}, b);
    case BOMB_BLUE:
      return listed({GRID, PLAYER, UNUSED_3, PLAIN_ITEM, CIRCUIT_BOARD, BUDDY, PROTECTION, BOMB_BLUE, TOOL_ITEM,
                     WEAPON_GHOST, WEAPON_BOMB, CORN, DIRT_BOMB_TOOL, ROBOT_HEAD, ROBOT_MOVING, GRELK_MINE_BOMB},
                    b);
    case BOMB_BROWN:
      return listed({GRID, PLAYER, UNUSED_3, PLAIN_ITEM, CIRCUIT_BOARD, BUDDY, BOMB_BROWN, TOOL_ITEM, WEAPON_GHOST,
                     WEAPON_BOMB, CORN, ROBOT_HEAD, ROTOR_GRELK, GRELK_MINE_BOMB, ROTOR_GRELK_HOUSE},
                    b);
    // Because this row excludes rather than lists, a newly added scene type matches it without any
    // edit here.
    case FIRE_BOMB:
      // The one open row: every kind but the portal.
      return b != PORTAL;
    // Much shorter than the set of rows naming WEAPON_GHOST: GRID then WEAPON_GHOST is true, the
    // reverse false.
    case WEAPON_GHOST:
      return listed({BUDDY, TOOL_ITEM, WEAPON_GHOST, GRELK_MINE_BOMB}, b);
    case WEAPON_BOMB:
    case CORN:
      return listed({GRID, PLAYER, BUDDY, TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN, ROBOT_HEAD, GRELK_MINE_BOMB}, b);
    case BOMB_GUN:
    case CANNON:
      return listed({PLAYER, BOMB_BLUE, BOMB_BROWN, WEAPON_GHOST, WEAPON_BOMB, DIRT_BOMB_TOOL, CANNON, GRELK_MINE_BOMB},
                    b);
    case ROBOT_HEAD:
      return listed({UNUSED_3, BUDDY, TOOL_ITEM, WEAPON_GHOST, WEAPON_BOMB, CORN}, b);
    // Kinds without a row, such as STONE, can still match as b: FIRE_BOMB then STONE is true.
    default:
      return false;
  }
}

// The second lookup runs only when the first fails.
bool canCollideEitherWay(const int& a, const int& b) { return canCollide(a, b) || canCollide(b, a); }

bool isSolidSceneType(const int& t) {
  return listed({GRID,
                 PLAIN_ITEM,
                 CIRCUIT_BOARD,
                 FOOD,
                 ROTTEN_FOOD,
                 BUDDY,
                 FUEL,
                 SAPLING,
                 WOODEN_STOREHOUSE,
                 PALM,
                 AXE,
                 DRILL,
                 START_OBJECT,
                 PORTAL,
                 OIL_REFINERY,
                 WOOD_LOG,
                 FENCE,
                 STONE_MINE,
                 STONE,
                 CATAPULT,
                 FIRE_BOMB,
                 METAL_TREE,
                 BOMB_GUN,
                 DIRT_BOMB_TOOL,
                 WEAPON_BLUE_EYE,
                 CANNON,
                 ROBOT_MOVING},
                t);
}

// Overlaps the solid list without being part of it: AXE is in both, CORN only here.
bool isSilentRaycastSceneType(const int& t) {
  return listed({CIRCUIT_BOARD, SAPLING, AXE, DRILL, BOMB_BLUE, CORN, DIRT_BOMB_TOOL, ROTOR_GRELK, ROTOR_GRELK_HOUSE},
                t);
}

}  // namespace grelk
