#pragma once
// The preview of an object handed to the player to place (the wooden
// storehouse, a companion): painted translucent grey, the player's hands
// emptied (tool selection cleared, weapon dropped) and the object carried
// 1.5 units in front of him until it is placed or cancelled.
#include "game/player/PreviewComponent.h"

namespace grelk {

class GhostComponent : public PreviewComponent {
 public:
  // The hold offset whose length (1.5) is the carrying distance.
  static constexpr double kCarryX = 1.0, kCarryY = 0.5, kCarryZ = 1.0;

  GhostComponent(const std::shared_ptr<framework::Entity>& owner, const NodePtr& node);
  ~GhostComponent() override;

  void start() override;
};

}  // namespace grelk
