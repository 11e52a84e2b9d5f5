#pragma once
// Marker: the entity (a thrown bomb, a weapon, a tool) belongs to the
// player, so damage it deals earns the player experience. The
// experience-for-damage behaviour looks for it by type and takes it off once
// it has paid.
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class PlayerIsOwnerComponent : public AI {
 public:
  PlayerIsOwnerComponent() = default;
  explicit PlayerIsOwnerComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {}
};

}  // namespace framework::component
