#pragma once
// Says the inventory is full: when the player walks into a pickable item it
// asks the inventory whether the item fits; the inventory's "did not fit"
// answer arms the hint, shown at the next frame for more than 3 whole
// seconds. It stays on the player and shows again at the next such bump.
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextFullInventoryComponent : public HintComponent {
 public:
  explicit HelpTextFullInventoryComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  // The kinds of entity the player can pick up.
  static bool isPickableKind(unsigned sceneType);

 private:
  void onCollision(const framework::messages::CollisionMessage& message);
  void onInventoryFull(const InventoryFullMessage& message);
};

}  // namespace grelk
