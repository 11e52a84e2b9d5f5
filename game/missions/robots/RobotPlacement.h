#pragma once
// Robots placed by scene type through the spawn table, at the size the
// mission wants: the table makes a robot of its standard size, and the
// kind's own load takes "Size" from a small record made here, as it would
// from a saved world. So a mission names no robot class and places
// whatever kind the table holds for the scene type.
#include <cstdint>
#include <memory>

#include "framework/math/GrelkVector.h"

namespace framework {
class Entity;
}

namespace grelk {

// A new entity of the scene type at the position with the size, not yet in
// any processing; empty when the table has no maker for the scene type.
std::shared_ptr<framework::Entity> makeRobotOfSize(std::uint32_t sceneType, const framework::Vector4d& position,
                                                   double size);

}  // namespace grelk
