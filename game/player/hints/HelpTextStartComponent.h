#pragma once
// The first hint of a new game: walk to the storehouse, point at it and
// press F. Shown at the first frame after start; pressing F or pointing the
// view ray at a storehouse or catapult finishes it; otherwise it goes after
// more than 20 whole seconds.
#include "game/player/hints/HintComponent.h"
#include "framework/messages/catalogue/ToolMessages.h"

namespace grelk {

class HelpTextStartComponent : public HintComponent {
 public:
  explicit HelpTextStartComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

 private:
  void onExploreKey(const framework::messages::ExploreKeyMessage& message);
  void onAimedEntity(const framework::messages::AimedEntityMessage& message);
};

}  // namespace grelk
