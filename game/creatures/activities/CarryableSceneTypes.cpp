/*
 * Decides by a fixed table of scene type pairs what may be picked up; CarryToTowerComponent asks
 * it when its owner collides with something.
 */
#include "game/creatures/activities/CarryableSceneTypes.h"

#include "game/entities/SceneType.h"

namespace grelk {

bool canCarrySceneType(std::uint32_t carrierSceneType, std::uint32_t otherSceneType) {
  switch (carrierSceneType) {
    case BUDDY:
      switch (otherSceneType) {
        case PLAIN_ITEM:
        case CIRCUIT_BOARD:
        case FOOD:
        case ROTTEN_FOOD:
        case FUEL:
        case SAPLING:
        case AXE:
        case DRILL:
        case STONE:
          return true;
        // A new kind of item stays uncarryable for the buddy until it is listed above.
        default:
          return false;
      }
    case ROBOT_MOVING:
      return otherSceneType == WEAPON_BOMB;
    default:
      return false;
  }
}

}  // namespace grelk
