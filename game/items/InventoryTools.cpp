// The tool in hand: which slot is selected, the entity made from it, and
// the wheel that steps through the filled slots.
#include <cmath>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryDataItem.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/PlayerAimPoint.h"

namespace grelk {

namespace inventory_tools {
// Where the hold component and the weapon holder keep a tool.
const framework::Vector4d kHoldOffset(1.0, 0.5, 1.0, 0.0);
// Shorter turns of the wheel than this many whole milliseconds are one turn.
constexpr int kWheelPauseMs = 100;
}  // namespace inventory_tools

InventoryComponent::EntityPtr InventoryComponent::getCurrentTool() const {
  std::lock_guard<std::mutex> lock(m_ToolLock);
  return m_CurrentTool;
}

void InventoryComponent::setCurrentTool(const EntityPtr& tool) { exchangeCurrentTool(tool); }

InventoryComponent::EntityPtr InventoryComponent::exchangeCurrentTool(const EntityPtr& tool) {
  const auto markInHand = [](const EntityPtr& entity, bool inHand) {
    if (const auto item = std::dynamic_pointer_cast<InventoryEntity>(entity)) item->setInHand(inHand);
  };
  std::lock_guard<std::mutex> lock(m_ToolLock);
  EntityPtr previous = std::move(m_CurrentTool);
  // Under the lock, so the marks follow the order of the exchanges.
  markInHand(previous, false);
  markInHand(tool, true);
  m_CurrentTool = tool;
  return previous;
}

bool InventoryComponent::isToolAlive() const {
  const EntityPtr tool = getCurrentTool();
  return tool && !tool->getComponents().empty();
}

void InventoryComponent::selectSlot(std::int32_t slot) {
  releaseTool();
  m_SelectedSlot.store(slot);
  m_PutAwaySlot.store(0);
  // The inventory window marks the 0-based index: -1 for none, -2 after the
  // tool was put away.
  sendToProcessing(framework::messages::SelectedSlotMessage(static_cast<std::uint32_t>(slot - 1)));
}

void InventoryComponent::releaseTool() {
  // Taken out under the lock, so two releases never let go of one tool twice.
  const EntityPtr tool = exchangeCurrentTool(nullptr);
  if (!tool) return;
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    owner->sendMessage(framework::messages::ReleaseObjectIdMessage(tool->getKey()));
  }
  tool->removeFromProcessing();
}

InventoryComponent::EntityPtr InventoryComponent::createToolEntity(std::int64_t index) const {
  const InventoryData::SlotPtr slot = m_InventoryData->getSlot(index);
  if (!slot || slot->getCount() == 0) return nullptr;
  const std::shared_ptr<InventoryDataItem> item = slot->getItem();
  if (!item) return nullptr;
  const auto instance = std::dynamic_pointer_cast<InventoryEntity>(item->entity);
  if (!instance || !instance->getModel()) return nullptr;
  const std::shared_ptr<framework::Entity> player = Gamestate::get().getPlayer();
  const framework::Vector4d position = player ? toolPlacementPoint(*player) : framework::Vector4d();
  return InventoryFactory::createRegisteredItemEntity(item->getItemType(), 0.0, position);
}

void InventoryComponent::holdSelectedItem() {
  if (EntityPtr tool = createToolEntity(static_cast<std::int64_t>(m_SelectedSlot.load()) - 1)) holdTool(tool);
}

void InventoryComponent::holdTool(const EntityPtr& tool) { takeIntoHand(tool, false); }

void InventoryComponent::holdAndPlaceItem(const EntityPtr& item) { takeIntoHand(item, true); }

void InventoryComponent::takeIntoHand(const EntityPtr& tool, bool setDown) {
  std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  // The weapon holder lets go of its weapon; this component ignores it, as
  // the first flag is false.
  owner->sendMessage(framework::messages::DeactivateAllToolsMessage(false, true));
  setCurrentTool(tool);
  std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  // The callback holds the owner weakly: a player replaced meanwhile gets
  // nothing.
  std::weak_ptr<framework::Entity> weakOwner = owner;
  const auto isWeapon = [](const EntityPtr& entity) {
    const auto item = std::dynamic_pointer_cast<InventoryEntity>(entity);
    return item && item->getDataItem() && item->getDataItem()->getGroup() == GROUP_WEAPON;
  };
  processing->addEntityWithCallback(
      tool,
      framework::Processing::AddedCallback([weakOwner, setDown, isWeapon](const EntityPtr& added) {
        std::shared_ptr<framework::Entity> holder = weakOwner.lock();
        if (!holder) return;
        if (isWeapon(added)) {
          holder->sendMessage(framework::messages::HoldWeaponMessage(added, inventory_tools::kHoldOffset));
        } else {
          holder->sendMessage(framework::messages::HoldEntityMessage(added, inventory_tools::kHoldOffset));
        }
        if (setDown) {
          holder->sendMessage(framework::messages::ThrowHeldMessage(1.0, framework::Vector4d(1.0, 0.0, 0.0, 0.0)));
        }
      }),
      true);
}

void InventoryComponent::onObjectId16(const framework::messages::SelectSlotMessage& message) {
  const std::int32_t slot = message.getSignedId();
  // Selecting the selected slot again puts the tool away.
  if (slot == m_SelectedSlot.load() && isToolAlive()) {
    selectSlot(-1);
    return;
  }
  selectSlot(slot);
  holdSelectedItem();
}

void InventoryComponent::onDeactivateAllTools(const framework::messages::DeactivateAllToolsMessage& message) {
  if (!message.getDeselectTool()) return;
  // The menus put the tool away while they are open (and the game is saved
  // from one): the slot it came from is still the one a save keeps.
  const std::int32_t inHand = m_SelectedSlot.load();
  selectSlot(0);
  if (inHand > 0) m_PutAwaySlot.store(inHand);
}

void InventoryComponent::onInventory194(const RefreshToolMessage&) { holdSelectedItem(); }

void InventoryComponent::onKeys166(const framework::messages::RightDragMessage& message) {
  if (!isToolAlive()) return;
  if (EntityPtr tool = getCurrentTool()) {
    tool->sendMessage(framework::messages::AddRotateMessage(message.getFirst() * 0.01, message.getSecond() * 0.01,
                                                            message.getThird() * 0.01));
  }
}

void InventoryComponent::onKeys168(const framework::messages::PreviousSlotMessage&) { switchByWheel(false); }

void InventoryComponent::onKeys169(const framework::messages::NextSlotMessage&) { switchByWheel(true); }

void InventoryComponent::switchByWheel(bool next) {
  const double now = framework::getElapsedSeconds();
  const auto sinceMs = static_cast<long long>((now - m_LastToolSwitchTime.load()) * 1000.0);
  if (sinceMs <= inventory_tools::kWheelPauseMs) return;
  const std::int32_t slot = next ? nextFilledSlot() : previousFilledSlot();
  m_LastToolSwitchTime.store(now);
  if (std::shared_ptr<framework::Entity> owner = getOwner()) {
    owner->sendMessage(framework::messages::SelectSlotMessage(static_cast<std::uint32_t>(slot)));
  }
}

std::int32_t InventoryComponent::nextFilledSlot() const {
  const std::int32_t selected = m_SelectedSlot.load();
  // The selected 1-based number is the 0-based index of the slot after it.
  const std::int32_t start = (selected >= 0 && selected <= m_NumSlots) ? selected : 0;
  for (std::int32_t i = start; i < m_NumSlots; ++i) {
    if (m_InventoryData->isSlotFilled(i)) return i + 1;
  }
  return -1;
}

std::int32_t InventoryComponent::previousFilledSlot() const {
  const std::int32_t selected = m_SelectedSlot.load();
  for (std::int32_t k = selected > 0 ? selected : m_NumSlots + 1; k > 0 && k <= m_NumSlots + 1; --k) {
    if (m_InventoryData->isSlotFilled(static_cast<std::int64_t>(k) - 2)) return k - 1;
  }
  return -1;
}

}  // namespace grelk
