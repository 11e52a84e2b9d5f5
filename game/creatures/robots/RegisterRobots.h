#pragma once
// The walking robot's kind (scene type 201) in the registry of entity kinds.
namespace grelk {

class EntityKinds;

// Made by its scene type (missions, spawning) with size 1.0; saved with the
// "IsRobotMoving" flag and its own keys ("Size", "RobotMovingState"), and
// made again from such a record.
void registerRobotKinds(EntityKinds& kinds);

}  // namespace grelk
