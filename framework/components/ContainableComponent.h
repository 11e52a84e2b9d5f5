#pragma once
// Marker: an entity that carries one can take things in (the player, boxes).
// The physics contact walk tells it which pickable entity touched it.
#include <memory>

#include "framework/Component.h"

namespace framework::component {

class ContainableComponent : public Component {
 public:
  ContainableComponent() = default;
  explicit ContainableComponent(const std::shared_ptr<Entity>& owner) : Component(owner) {}
};

}  // namespace framework::component
