/*
 * Turns a bump into a question and the answer into a hint. onCollision filters for pickable kinds
 * and sends HasRoomMessage, onInventoryFull arms the hint, and update shows it and takes it away.
 * The handlers send no hint text themselves; they hand over to update through m_Active.
 */
#include "game/player/hints/HelpTextFullInventoryComponent.h"

#include <algorithm>
#include <array>

#include "framework/Processing.h"
#include "game/entities/SceneType.h"

namespace grelk {

HelpTextFullInventoryComponent::HelpTextFullInventoryComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_FULL_INVENTORY, false) {}

bool HelpTextFullInventoryComponent::isPickableKind(unsigned sceneType) {
  static constexpr std::array<unsigned, 15> kPickable{PLAIN_ITEM, CIRCUIT_BOARD, FOOD,    ROTTEN_FOOD,     FUEL,
                                                      SAPLING,    AXE,           DRILL,   PORTAL,          STONE,
                                                      FIRE_BOMB,  BOMB_GUN,      DIRT_BOMB_TOOL, WEAPON_BLUE_EYE, CANNON};
  return std::find(kPickable.begin(), kPickable.end(), sceneType) != kPickable.end();
}

void HelpTextFullInventoryComponent::start() {
  connectOwner(&HelpTextFullInventoryComponent::onCollision);
  connectOwner(&HelpTextFullInventoryComponent::onInventoryFull);
}

void HelpTextFullInventoryComponent::update() {
  if (shownLongerThan(3)) withdrawHint();
  if (m_Active.load() && m_Hidden.load()) showHint();
}

void HelpTextFullInventoryComponent::onCollision(const framework::messages::CollisionMessage& message) {
  const auto owner = getOwner();
  const auto other = message.getEntity();
  if (!owner || !other) return;
  if (owner->getSceneType() != PLAYER || !isPickableKind(other->getSceneType())) return;
  if (const auto processing = owner->getProcessing()) processing->send(HasRoomMessage(owner, other));
}

void HelpTextFullInventoryComponent::onInventoryFull(const InventoryFullMessage& message) {
  // A false flag changes nothing. A full report while the hint is up finds m_Active already set,
  // so it neither sends the text again nor extends its time.
  if (message.getFlag()) m_Active.store(true);
}

}  // namespace grelk
