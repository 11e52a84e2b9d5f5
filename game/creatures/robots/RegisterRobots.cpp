/*
 * Enters one kind, keyed by the scene type ROBOT_MOVING, into the registry it is given. The same
 * factory serves new robots and saved ones, and the cast matches robots by C++ type, subclasses
 * included.
 */
#include "game/creatures/robots/RegisterRobots.h"

#include <memory>

#include "game/creatures/robots/RobotMoving.h"
#include "game/entities/SceneType.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

void registerRobotKinds(EntityKinds& kinds) {
  kinds.add(EntityKindEntry(ROBOT_MOVING)
                .madeBy(&createRobotMoving)
                .savedAs(std::make_shared<FlaggedKind>(
                    FlaggedKind::Flag::RobotMoving, &createRobotMoving,
                    [](const framework::Entity& entity) { return dynamic_cast<const RobotMoving*>(&entity) != nullptr; })));
}

}  // namespace grelk
