// Using the items of an inventory: consuming one for its effect, eating the
// tool in hand, throwing it, and dropping or planting it. Each handler runs
// on the sender's thread; what leaves a slot is taken first, and only an
// item that was really taken has any effect, so two threads never eat one
// banana twice.
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryDataItem.h"
#include "game/items/InventoryEntity.h"
#include "game/items/PlayerAimPoint.h"

namespace grelk {

namespace inventory_use {

constexpr const char* kEatingSound = "audio/eating_apple.wav";
constexpr const char* kDropSound = "audio/food_drop.wav";
constexpr double kThrownMass = 10.0;
constexpr double kThrowPush = 3.5;
constexpr double kDroppedBombSpeed = 30.0;

// Food, rotten food and fuel can be eaten from the hand.
bool isEdible(std::uint32_t sceneType) { return sceneType == FOOD || sceneType == ROTTEN_FOOD || sceneType == FUEL; }

// What eating the entity gives; nothing for an entity that is no item.
ItemEffect effectOf(const InventoryComponent::EntityPtr& entity) {
  const auto item = std::dynamic_pointer_cast<InventoryEntity>(entity);
  return item && item->getDataItem() ? item->getDataItem()->effect : ItemEffect();
}

}  // namespace inventory_use

void InventoryComponent::connectRequestAndUseHandlers() {
  using framework::component::connectWeakly;
  using framework::component::connectWeaklyToProcessing;
  namespace m = framework::messages;
  connectWeakly<RemoveCostFromInventory>(*this, &InventoryComponent::onRemoveCostFromInventory);
  connectWeakly<HasItemsInInventoryMessage>(*this, &InventoryComponent::onHasItemsInInventory);
  connectWeakly<CanBuildAnythingMessage>(*this, &InventoryComponent::onCanBuildAnything);
  connectWeakly<UseItemOfTypeMessage>(*this, &InventoryComponent::onInventoryItemCount);
  connectWeakly<m::UseItemMessage>(*this, &InventoryComponent::onObjectAction46);
  connectWeakly<m::LetGoAtMessage>(*this, &InventoryComponent::onObjectActionVector63);
  connectWeakly<m::LetGoMessage>(*this, &InventoryComponent::onEntity62);
  connectWeakly<LaunchItemMessage>(*this, &InventoryComponent::onInventoryItem);
  connectWeakly<m::DestroyedMessage>(*this, &InventoryComponent::onObjectState47);
  connectWeaklyToProcessing<HasRoomMessage>(*this, &InventoryComponent::onInventoryDoubleEntity);
  connectWeaklyToProcessing<m::ExploreRequestMessage>(*this, &InventoryComponent::onExploreRequest);
}

void InventoryComponent::playOwnerSound(const char* soundFile, std::int32_t minimumIntervalMs) {
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    const framework::Vector4d zero;
    owner->sendMessage(framework::messages::SoundMessage(soundFile, minimumIntervalMs, zero, zero, zero));
  }
}

void InventoryComponent::onInventoryItemCount(const UseItemOfTypeMessage& message) {
  // One item per message, whatever count it names.
  const std::int32_t index = m_InventoryData->findSlotOfType(message.getItemType());
  if (index < 0) return;
  const EntityPtr taken = takeItemAt(index);
  if (taken) applyItemEffect(inventory_use::effectOf(taken), getOwner());
}

void InventoryComponent::onObjectAction46(const framework::messages::UseItemMessage&) {
  if (!isToolAlive()) return;
  const EntityPtr tool = getCurrentTool();
  if (!tool || !inventory_use::isEdible(tool->getSceneType())) return;
  // The item leaves its slot before it does any good: when the slot was
  // emptied meanwhile (the explore window moved it), nothing is eaten.
  const EntityPtr eaten = takeItemAt(m_SelectedSlot.load() - 1);
  if (!eaten) return;
  applyItemEffect(inventory_use::effectOf(eaten), getOwner());
  playOwnerSound(inventory_use::kEatingSound, 300);
  releaseTool();
  holdSelectedItem();
}

void InventoryComponent::onObjectActionVector63(const framework::messages::LetGoAtMessage&) {
  if (isToolAlive()) {
    // Taken out of the hand first, so a second report of the same throw
    // finds no tool.
    if (const EntityPtr tool = exchangeCurrentTool(nullptr)) {
      takeItemAt(m_SelectedSlot.load() - 1);
      throwTool(tool);
      playOwnerSound(inventory_use::kDropSound, 200);
    }
  }
  if (std::shared_ptr<framework::Entity> owner = getOwner()) owner->sendMessage(RefreshToolMessage());
}

void InventoryComponent::throwTool(const EntityPtr& tool) {
  if (tool->getStage() != 2) {
    if (std::shared_ptr<framework::Processing> processing = getProcessing())
      processing->addEntityWithCallback(tool, framework::Processing::AddedCallback(), true);
  }
  tool->sendMessage(framework::messages::MassMessage(inventory_use::kThrownMass));
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  const framework::Vector4d view = player ? playerViewDirection(*player) : framework::Vector4d();
  tool->sendMessage(framework::messages::VelocityMessage(inventory_use::kThrowPush, view));
}

void InventoryComponent::onEntity62(const framework::messages::LetGoMessage& message) {
  if (!isToolAlive()) return;
  const EntityPtr tool = exchangeCurrentTool(nullptr);
  if (!tool) return;
  takeItemAt(m_SelectedSlot.load() - 1);
  tool->sendMessage(message);
  const auto item = std::dynamic_pointer_cast<InventoryEntity>(tool);
  const InventoryItemType type = item ? item->getItemType() : NO_ITEM;
  if (type == ITEM_PALM_SAPLING || type == ITEM_SUGARCANE_SAPLING) {
    // The sapling plants itself where it lies.
    tool->sendMessage(framework::messages::PlantMessage(getOwner()));
  } else if (type == ITEM_DIRT_BOMB) {
    shootBomb(framework::Vector4d(), tool, inventory_use::kDroppedBombSpeed);
  } else {
    playOwnerSound(inventory_use::kDropSound, 200);
  }
}

}  // namespace grelk
