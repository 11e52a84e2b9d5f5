#include "game/creatures/robots/RobotLooks.h"

#include <string>

#include "framework/rendering/Material.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/creatures/robots/RobotState.h"
#include "game/items/ItemAssetHandles.h"
#include "game/items/ItemParts.h"
#include "game/scene/GameAssetHandles.h"

namespace grelk::robotlooks {

namespace RobotLooks_cpp {

std::shared_ptr<framework::Material> material(std::shared_ptr<framework::Material> GameMaterials::*handle,
                                              const std::string& texture, std::uint32_t kind) {
  const std::shared_ptr<const GameAssetHandles> handles = itemAssetHandles();
  if (handles && handles->materials.*handle) return handles->materials.*handle;
  return texture.empty() ? std::make_shared<framework::Material>(kind)
                         : std::make_shared<framework::Material>(texture, kind);
}

}  // namespace RobotLooks_cpp

std::shared_ptr<framework::Model> robotModel() {
  return itemparts::modelOf(&ModelTable::modelRobotMoving, assets::meshRobot2);
}

StateLook lookOf(std::int32_t state) {
  using RobotLooks_cpp::material;
  switch (state) {
    case ROBOT_FRIENDLY:
      return {material(&GameMaterials::materialBoardCardGreen, assets::textureBoardCardGreen, 234),
              material(&GameMaterials::yellowMaterial, "", 114)};
    case ROBOT_INACTIVE:
      return {material(&GameMaterials::invisibleMaterial, "", 117), material(&GameMaterials::blackMaterial, "", 112)};
    case ROBOT_HOSTILE:
      return {material(&GameMaterials::materialBoardCardRed, assets::textureBoardCardRed, 233),
              material(&GameMaterials::redMaterial, "", 113)};
    default:
      return {};
  }
}

}  // namespace grelk::robotlooks
