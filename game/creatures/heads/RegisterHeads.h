#pragma once
// The robot head's entry in the registry of entity kinds: made by scene
// type 200 (size 1.0), saved with the "IsRobotMovingHead" flag and its own
// "Size", made again from such a record.
namespace grelk {

class EntityKinds;

void registerHeadKinds(EntityKinds& kinds);

}  // namespace grelk
