#pragma once
// Teaches flying: armed once the player walks past x = 22 (off the start
// area) or, while still before it, when a resource object is destroyed;
// flying on fuel finishes it; otherwise it goes after more than 10 whole
// seconds.
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextFlyComponent : public HintComponent {
 public:
  explicit HelpTextFlyComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  // The x coordinate (not the height) beyond which the hint arms.
  static constexpr double kArmingX = 22.0;

 private:
  void onFlyUsingFuel(const framework::messages::FlyUsingFuelMessage& message);
  void onRestResourcesDestroyed(const framework::messages::RestResourcesDestroyedMessage& message);
};

}  // namespace grelk
