// Dirt bombs shot out of an inventory: by the cannon (188) and by letting
// go of a bomb in hand.
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/platform/Logging.h"
#include "game/items/BombLaunch.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"

namespace grelk {

void InventoryComponent::onInventoryItem(const LaunchItemMessage& message) {
  // Only dirt bombs are shot; a fire bomb asked for is ignored.
  if (message.getItemType() != ITEM_DIRT_BOMB) return;
  shootBomb(message.getPosition(), m_InventoryData->takeBomb(), message.getSpeed());
  reportCount();
}

void InventoryComponent::shootBomb(const framework::Vector4d& origin, const EntityPtr& item, double speed) {
  if (!isDirtBomb(item)) {
    GRELK_DEBUG("No bomb found in inventory to shoot!");
    return;
  }
  if (item->getStage() != 2) {
    if (std::shared_ptr<framework::Processing> processing = getProcessing())
      processing->addEntityWithCallback(item, framework::Processing::AddedCallback(), true);
  }
  launchBomb(item, origin, speed);
  // Damage the bomb does earns the player experience.
  item->addComponent(std::make_shared<framework::component::PlayerIsOwnerComponent>(item));
  GRELK_DEBUG("Bomb is shot from inventory");
}

}  // namespace grelk
