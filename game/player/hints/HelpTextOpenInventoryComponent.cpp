/*
 * Arms the hint from view-ray messages and lets update show it; a key press, an empty ray or the
 * time limit withdraws it. m_TargetCounts remembers by entity key how often each target has armed
 * the hint. m_TargetLock covers that map, and withdrawals are sent after it is released.
 */
#include "game/player/hints/HelpTextOpenInventoryComponent.h"

#include "game/entities/SceneType.h"

namespace grelk {

HelpTextOpenInventoryComponent::HelpTextOpenInventoryComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_OPEN_INVENTORY, false) {}

void HelpTextOpenInventoryComponent::start() {
  connectOwner(&HelpTextOpenInventoryComponent::onAimedEntity);
  connectOwner(&HelpTextOpenInventoryComponent::onExploreKey);
}

void HelpTextOpenInventoryComponent::update() {
  if (shownLongerThan(3)) withdrawHint();
  if (m_Active.load() && m_Hidden.load()) showHint();
}

// Reads m_TargetCounts, so the caller must hold m_TargetLock.
std::int32_t HelpTextOpenInventoryComponent::targetCount(const framework::Entity& entity) const {
  const unsigned type = entity.getSceneType();
  if (type != WOODEN_STOREHOUSE && type != CATAPULT) return -1;
  const auto found = m_TargetCounts.find(entity.getKey());
  if (found == m_TargetCounts.end()) return 0;
  return found->second < kTimesPerTarget ? found->second : -1;
}

void HelpTextOpenInventoryComponent::onAimedEntity(const framework::messages::AimedEntityMessage& message) {
  const auto target = message.getEntity();
  {
    std::lock_guard<std::mutex> lock(m_TargetLock);
    m_LastTarget = target;
    if (target && !m_Active.load()) {
      const std::int32_t count = targetCount(*target);
      if (count >= 0) {
        m_Active.store(true);
        m_Hidden.store(true);
        // Counts 0, 1 and 2 arm the hint and become 1, 2 and 3; at 3 targetCount returns -1.
        // Messages that arrive while the hint is active do not count.
        m_TargetCounts[target->getKey()] = count + 1;
      }
    }
  }
  if (!target && m_Active.load()) withdrawHint();
}

void HelpTextOpenInventoryComponent::onExploreKey(const framework::messages::ExploreKeyMessage&) {
  if (m_Active.load()) withdrawHint();
}

}  // namespace grelk
