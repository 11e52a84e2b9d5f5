#pragma once
// Marker: an entity that carries one can be picked up. It has no behaviour;
// the physics contact walk and the inventory look for it by type.
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class Pickable : public AI {
 public:
  Pickable() = default;
  explicit Pickable(const std::shared_ptr<Entity>& owner) : AI(owner) {}
};

}  // namespace framework::component
