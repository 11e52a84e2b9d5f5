#pragma once
// Marker: an entity that carries one can take things in (the player, the
// companion, the moving robots). The physics contact walk tells it which
// pickable entity touched it.
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class ContainableComponent : public AI {
 public:
  ContainableComponent() = default;
  explicit ContainableComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {}
};

}  // namespace framework::component
