/*
 * Registers one maker for both a new robot head and one from a record; the lambda recognises a
 * head by its dynamic type and gives null for other entities.
 */
#include "game/creatures/heads/RegisterHeads.h"

#include "game/creatures/heads/RobotMovingHead.h"
#include "game/entities/SceneType.h"
#include "game/saving/StandardKinds.h"

namespace grelk {

void registerHeadKinds(EntityKinds& kinds) {
  kinds.add(EntityKindEntry(ROBOT_HEAD)
                .madeBy(&createRobotMovingHead)
                .savedAs(std::make_shared<FlaggedKind>(
                    FlaggedKind::Flag::RobotMovingHead, &createRobotMovingHead,
                    [](const framework::Entity& entity) { return dynamic_cast<const RobotMovingHead*>(&entity); })));
}

}  // namespace grelk
