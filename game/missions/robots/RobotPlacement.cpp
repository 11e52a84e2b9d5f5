/*
 * Makes an entity through the spawn table and then sets its size by feeding it a one-value record
 * through its own load. The caller gets it back unplaced and must check for an empty result.
 */
#include "game/missions/robots/RobotPlacement.h"

#include "framework/Entity.h"
#include "framework/data/DataMap.h"
#include "framework/platform/Logging.h"
#include "game/items/objects/SpawnBySceneType.h"

namespace grelk {

namespace RobotPlacement_cpp {
constexpr const char* kPrefix = "Placed";
constexpr const char* kSizeKey = "Size";
}  // namespace RobotPlacement_cpp

std::shared_ptr<framework::Entity> makeRobotOfSize(std::uint32_t sceneType, const framework::Vector4d& position,
                                                   double size) {
  using namespace RobotPlacement_cpp;
  std::shared_ptr<framework::Entity> robot = spawnEntityBySceneType(sceneType, position);
  if (!robot) {
    GRELK_WARN("No maker for scene type " << sceneType << ": nothing placed");
    return nullptr;
  }
  auto record = std::make_shared<framework::data::DataMap>();
  record->set(framework::data::makeKey(kPrefix, kSizeKey), framework::data::DataValue(size));
  // The prefix must be the one used in the key above, or load would not find the size.
  robot->load(kPrefix, record);
  return robot;
}

}  // namespace grelk
