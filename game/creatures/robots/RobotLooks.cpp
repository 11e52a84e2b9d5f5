/*
 * Maps a robot state to a pair of materials, one for the slot and one for the lamp, and supplies
 * the model. Nothing is kept here between calls; the state is the only input to the choice.
 */
#include "game/creatures/robots/RobotLooks.h"

#include <string>

#include "game/assets/AssetNames.h"
#include "game/creatures/robots/RobotState.h"
#include "game/items/ItemParts.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk::robotlooks {

std::shared_ptr<framework::Model> robotModel() {
  return itemparts::modelOf(&ModelTable::modelRobotMoving, assets::meshRobot2);
}

StateLook lookOf(std::int32_t state) {
  using itemparts::materialOf;
  switch (state) {
    case ROBOT_FRIENDLY:
      return {materialOf(&GameMaterials::materialBoardCardGreen, assets::textureBoardCardGreen, 234),
              materialOf(&GameMaterials::yellowMaterial, "", 114)};
    case ROBOT_INACTIVE:
      return {materialOf(&GameMaterials::invisibleMaterial, "", 117), materialOf(&GameMaterials::blackMaterial, "", 112)};
    case ROBOT_HOSTILE:
      return {materialOf(&GameMaterials::materialBoardCardRed, assets::textureBoardCardRed, 233),
              materialOf(&GameMaterials::redMaterial, "", 113)};
    default:
      // Both pointers stay null here, which RobotMoving::showLook reads as "leave the node's
      // present materials alone".
      return {};
  }
}

}  // namespace grelk::robotlooks
