#include "game/items/production/RestResourcesComponent.h"

#include <cstdint>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/OldAgeComponent.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

namespace restresources {
// Each ingredient's items start this much higher than the last one's, and
// the items of one ingredient stand this far apart.
constexpr double kIngredientLift = 0.8;
constexpr double kItemSpacing = 0.2;
// The value loose items are made with (a sapling's mass, ignored by most).
constexpr double kLooseItemValue = 10.0;

// About four fifths of a count, cut toward zero; counts up to the threshold
// stay whole (a single stick is not lost).
std::uint32_t keptCount(std::int32_t count, std::int32_t keepUpTo) {
  if (count <= 0) return 0;
  if (count <= keepUpTo) return static_cast<std::uint32_t>(count);
  return static_cast<std::uint32_t>(0.8 * count);
}

void startAging(const std::shared_ptr<framework::Entity>& added) {
  added->addComponent(std::make_shared<framework::component::OldAgeComponent>(
      added, RestResourcesComponent::kLooseItemOldAge, RestResourcesComponent::kLooseItemLifetime));
}
}  // namespace restresources

RestResourcesComponent::RestResourcesComponent(const std::shared_ptr<framework::Entity>& owner,
                                               const InventoryItemType& itemType)
    : framework::component::AI(owner), m_InventoryItemType(itemType) {}

void RestResourcesComponent::init() {
  framework::component::connectWeakly(*this, &RestResourcesComponent::onDestroyed);
}

void RestResourcesComponent::onDestroyed(const framework::messages::DestroyedMessage&) {
  if (m_Done.load()) return;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  const unsigned sceneType = owner->getSceneType();
  GRELK_DEBUG("Destroyed item with RestResourcesComponent: " << sceneType);
  if (m_InventoryItemType == NO_ITEM) {
    GRELK_DEBUG("No m_InventoryItemType in RestResourceComponent! SceneType:" << sceneType);
    return;
  }
  // Claimed before any item is made, so a 47 sent again from another
  // thread meanwhile makes nothing twice.
  if (m_Done.exchange(true)) return;
  if (sceneType == START_OBJECT) sendToProcessing(framework::messages::RestResourcesDestroyedMessage());

  framework::Vector4d position = owner->getPosition();
  for (const CostEntry& ingredient : InventoryFactory::getCost(m_InventoryItemType).getIngredients()) {
    position.y += restresources::kIngredientLift;
    createItemsOfType(ingredient, position);
    createItemsOfGroup(ingredient, position);
  }
  owner->removeComponent(getSelf());
}

void RestResourcesComponent::createItemsOfType(const CostEntry& ingredient, framework::Vector4d position) {
  const std::uint32_t count = restresources::keptCount(ingredient.itemCount, 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    position.x += restresources::kItemSpacing;
    if (ingredient.itemType == NO_ITEM) continue;
    const auto item =
        InventoryFactory::createRegisteredItemEntity(ingredient.itemType, restresources::kLooseItemValue, position);
    if (!item) continue;
    GRELK_DEBUG("Created from itemType: " << InventoryFactory::getRecord(ingredient.itemType).nameText
                                          << ", item: " << item->getSceneType());
    addLooseItem(item);
  }
}

void RestResourcesComponent::createItemsOfGroup(const CostEntry& ingredient, framework::Vector4d position) {
  const std::uint32_t count = restresources::keptCount(ingredient.groupCount, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    position.z += restresources::kItemSpacing;
    const auto item = InventoryFactory::createRandomItemOfGroup(ingredient.group, position);
    if (!item) continue;
    GRELK_DEBUG("Created from group: " << ingredient.group << ", item: " << item->getSceneType());
    addLooseItem(item);
  }
}

// The aging is a component of its own, added when the processing inserts
// the item, so the item's own handlers never remove it.
void RestResourcesComponent::addLooseItem(const std::shared_ptr<framework::Entity>& item) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  processing->addEntityWithCallback(item, framework::Processing::AddedCallback(&restresources::startAging), false);
}

}  // namespace grelk
