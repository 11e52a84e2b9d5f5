/*
 * Arms itself at start, shows from update and finishes on the explore key, a suitable aimed entity
 * or the time limit.
 */
#include "game/player/hints/HelpTextStartComponent.h"

#include "game/entities/SceneType.h"

namespace grelk {

HelpTextStartComponent::HelpTextStartComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_START, false) {}

void HelpTextStartComponent::start() {
  // Set before subscribing, because both handlers ignore messages while the hint is inactive.
  m_Active.store(true);
  connectOwner(&HelpTextStartComponent::onExploreKey);
  connectOwner(&HelpTextStartComponent::onAimedEntity);
}

void HelpTextStartComponent::update() {
  if (shownLongerThan(20)) finishHint();
  if (m_Active.load() && m_Hidden.load()) showHint();
}

void HelpTextStartComponent::onExploreKey(const framework::messages::ExploreKeyMessage&) {
  // Needs no visible hint: a key press before the first update finishes it, and the text is not
  // shown.
  if (m_Active.load()) finishHint();
}

void HelpTextStartComponent::onAimedEntity(const framework::messages::AimedEntityMessage& message) {
  if (!m_Active.load()) return;
  const auto entity = message.getEntity();
  if (!entity) return;
  const unsigned type = entity->getSceneType();
  if (type == WOODEN_STOREHOUSE || type == CATAPULT) finishHint();
}

}  // namespace grelk
