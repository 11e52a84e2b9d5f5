#pragma once
// The follower of a hostile walking robot: it walks the robot after the
// target, 4 units behind, by hops (the buddy's FollowByGoingComponent).
#include <memory>

namespace framework {
class Entity;
namespace component {
class Component;
}
}  // namespace framework

namespace grelk {

constexpr double kRobotFollowMinimumDistance = 4.0;
constexpr double kRobotFollowSecondDistance = 1.0;

// A new follower of the target for the robot, not yet on it; empty while
// the game has no walking follower.
std::shared_ptr<framework::component::Component> makeRobotFollowing(const std::shared_ptr<framework::Entity>& robot,
                                                                    const std::shared_ptr<framework::Entity>& target);

}  // namespace grelk
