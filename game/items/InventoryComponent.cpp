#include "game/items/InventoryComponent.h"

#include "game/items/SelectionHook.h"

#include <algorithm>
#include <utility>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Pickable.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/platform/Logging.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryDataItem.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

using framework::component::connectWeakly;

bool isPickableSceneType(std::uint32_t sceneType) {
  static constexpr std::uint32_t kPickable[] = {PLAIN_ITEM, CIRCUIT_BOARD,  FOOD,           ROTTEN_FOOD, FUEL,
                                                SAPLING,    AXE,            DRILL,          PORTAL,      STONE,
                                                FIRE_BOMB,  BOMB_GUN,       DIRT_BOMB_TOOL, WEAPON_BLUE_EYE,
                                                CANNON};
  return std::find(std::begin(kPickable), std::end(kPickable), sceneType) != std::end(kPickable);
}

bool hasPickableComponent(const framework::Entity& entity) {
  // The view-ray selection highlight marks pickable things as well.
  return entity.getComponent<framework::component::Pickable>() != nullptr || hasSelectable(entity);
}

InventoryComponent::InventoryComponent(int numSlots, std::shared_ptr<framework::Entity> owner)
    : framework::component::AI(owner),
      m_NumSlots(std::max(numSlots, 0)),
      m_InventoryData(std::make_shared<InventoryData>(static_cast<std::size_t>(std::max(numSlots, 0)))) {}

InventoryComponent::~InventoryComponent() = default;

void InventoryComponent::init() {
  // Only the player's inventory announces its changes to the inventory
  // window. The player's class sets scene type 2, which nothing else uses.
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    m_IsPlayerInventory.store(owner->getSceneType() == PLAYER);
  }
  namespace m = framework::messages;
  connectWeakly<m::CollisionMessage>(*this, &InventoryComponent::onCollisionEntity);
  connectWeakly<m::SelectSlotMessage>(*this, &InventoryComponent::onObjectId16);
  connectWeakly<m::RightDragMessage>(*this, &InventoryComponent::onKeys166);
  connectWeakly<RefreshToolMessage>(*this, &InventoryComponent::onInventory194);
  connectWeakly<m::DeactivateAllToolsMessage>(*this, &InventoryComponent::onDeactivateAllTools);
  connectWeakly<m::PreviousSlotMessage>(*this, &InventoryComponent::onKeys168);
  connectWeakly<m::NextSlotMessage>(*this, &InventoryComponent::onKeys169);
  connectWeakly<StoreItemMessage>(*this, &InventoryComponent::onInventoryEntity);
  connectRequestAndUseHandlers();
  m_InventoryData->setNotify(m_IsPlayerInventory.load());
}

void InventoryComponent::start() {
  m_InventoryData->notifyChanged();
  reportCount();
  m_LastToolSwitchTime.store(framework::getElapsedSeconds());
  // A selection loaded before the start: its tool goes into the hand now.
  if (m_SelectedSlot.load() > 0 && !getCurrentTool()) holdSelectedItem();
}

bool InventoryComponent::save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  m_InventoryData->save(prefix, map);
  // The tool in hand is no record of the world's: the player's selection
  // brings it back into the hand, also one that a menu had put away.
  const std::int32_t selected = m_SelectedSlot.load();
  if (map && isPlayerInventory())
    map->setKey(prefix, kSelectedSlotKey, selected > 0 ? selected : m_PutAwaySlot.load());
  return true;
}

bool InventoryComponent::load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) {
  m_InventoryData->load(prefix, map);
  std::int32_t selected = 0;
  if (!map || !map->readOrDefault(prefix, kSelectedSlotKey, selected, 0)) return true;
  // 0 and -1 are "nothing in hand".
  if (selected == 0 || selected == -1) return true;
  if (selected < 1 || selected > m_NumSlots) {
    GRELK_WARN("Inventory " << prefix << ": no slot " << selected << " to select; nothing is in hand");
    return true;
  }
  // A started owner takes the tool at once; one still being set up takes
  // it when this component starts.
  std::shared_ptr<framework::Entity> owner = getOwner();
  if (owner && owner->getStage() == 2 && getProcessing()) {
    selectSlot(selected);
    holdSelectedItem();
  } else {
    m_SelectedSlot.store(selected);
  }
  return true;
}

std::uint32_t InventoryComponent::ownerSceneType() const {
  std::shared_ptr<framework::Entity> owner = getOwner();
  return owner ? owner->getSceneType() : 0;
}

bool InventoryComponent::canStore(const InventoryEntity& item) const {
  return m_InventoryData->hasRoomFor(item.getItemType());
}

void InventoryComponent::reportCount() {
  std::shared_ptr<framework::Entity> owner = getOwner();
  // Before its owner has started nobody listens for the count yet.
  if (!owner || owner->getStage() != 2) return;
  owner->sendMessage(InventoryTotalMessage(static_cast<std::int32_t>(m_InventoryData->countAll())));
}

bool InventoryComponent::addItem(const std::shared_ptr<InventoryEntity>& item) {
  if (!item) return false;
  const std::uint32_t added = m_InventoryData->add(1, item->getItemType());
  if (added == 0) return false;
  const std::uint32_t sceneType = ownerSceneType();
  GRELK_DEBUG("New inventory item: " << item->getImageName() << ", " << added
                                     << ", owner player: " << (sceneType == PLAYER ? 1 : 0)
                                     << ", sceneType : " << sceneType);
  reportCount();
  return true;
}

InventoryComponent::EntityPtr InventoryComponent::takeItemAt(int index) {
  // A negative index, taken as unsigned, is out of range as well.
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(m_NumSlots)) return nullptr;
  // The slot itself, not its index: should another thread empty the entry
  // and fill it with another type meanwhile, nothing of that type is taken
  // in the name of the old one.
  const InventoryData::SlotPtr slot = m_InventoryData->getSlot(index);
  const std::shared_ptr<InventoryDataItem> slotItem = slot ? slot->getItem() : nullptr;
  EntityPtr entity;
  if (slotItem && m_InventoryData->removeFromSlotOf(1, slot) != 0)
    entity = InventoryFactory::createItemEntity(slotItem->getItemType());
  reportCount();
  if (entity) {
    const auto item = std::dynamic_pointer_cast<InventoryEntity>(entity);
    GRELK_DEBUG("Inventory item removed from " << ownerSceneType() << ": "
                                               << (item ? item->getImageName() : std::string()));
  }
  return entity;
}

InventoryComponent::EntityPtr InventoryComponent::takeItemOfType(InventoryItemType type) {
  const std::int32_t index = m_InventoryData->findSlotOfType(type);
  if (index < 0) return nullptr;
  return takeItemAt(index);
}

void InventoryComponent::onCollisionEntity(const framework::messages::CollisionMessage& message) {
  const EntityPtr other = message.getEntity();
  if (!other) return;
  // Only the player picks things up on contact.
  if (ownerSceneType() != PLAYER) return;
  const std::uint32_t kind = other->getSceneType();
  if (isPickableSceneType(kind) && hasPickableComponent(*other)) {
    const auto item = std::dynamic_pointer_cast<InventoryEntity>(other);
    // The item in hand still counts in its slot: taken in by a touch (its
    // body is live for a moment before the hand holds it), it would count
    // twice.
    if (item && !item->isInHand() && canStore(*item) && item->claimForStorage()) storePickedItem(item);
  }
  // A moving robot reacts to the player's touch whether or not anything was
  // picked up.
  if (kind == ROBOT_MOVING) other->sendMessage(framework::messages::TouchedRobotMessage(getOwner()));
}

void InventoryComponent::storePickedItem(const std::shared_ptr<InventoryEntity>& item) {
  item->sendMessage(TakenIntoInventoryMessage());
  // Another thread may have filled the last room since the room test: then
  // the item must stay in the world, free again, or it would be lost.
  if (!addItem(item)) {
    item->releaseStorageClaim();
    item->sendMessage(framework::messages::ReleasedMessage());
    return;
  }
  item->removeFromProcessing();
  if (!m_IsPlayerInventory.load()) return;
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    owner->sendMessage(framework::messages::SoundMessage("audio/pick.wav", 200, framework::Vector4d(),
                                                         framework::Vector4d(), framework::Vector4d()));
  }
}

void InventoryComponent::onInventoryEntity(const StoreItemMessage& message) {
  const auto item = std::dynamic_pointer_cast<InventoryEntity>(message.getEntity());
  if (!item) return;
  if (canStore(*item)) {
    addItem(item);
    return;
  }
  // No room: the new item is set down in front of the owner instead.
  selectSlot(-1);
  setDownOnGround(item);
}

}  // namespace grelk
