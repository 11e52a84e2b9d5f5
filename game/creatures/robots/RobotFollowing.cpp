/*
 * Answers every request for a follower with an empty pointer, whatever the robot and target, so
 * callers must check the result.
 */
#include "game/creatures/robots/RobotFollowing.h"

#include "framework/Component.h"
#include "framework/Entity.h"

namespace grelk {

std::shared_ptr<framework::component::Component> makeRobotFollowing(const std::shared_ptr<framework::Entity>&,
                                                                    const std::shared_ptr<framework::Entity>&) {
  return nullptr;
}

}  // namespace grelk
