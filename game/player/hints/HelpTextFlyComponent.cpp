/*
 * Arms the hint by the player's x position or by a destroyed resource, shows it from update and
 * finishes it on fuelled flight or after the time limit.
 */
#include "game/player/hints/HelpTextFlyComponent.h"

namespace grelk {

HelpTextFlyComponent::HelpTextFlyComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_FLY, false) {}

void HelpTextFlyComponent::start() {
  connectOwner(&HelpTextFlyComponent::onFlyUsingFuel);
  connectBus(&HelpTextFlyComponent::onRestResourcesDestroyed);
}

void HelpTextFlyComponent::update() {
  if (shownLongerThan(10)) finishHint();
  // Can set the flag again right after finishHint, for example at x = 30; showHint then returns
  // early because the hint is finished.
  if (!m_Active.load() && getPosition().x > kArmingX) m_Active.store(true);
  if (m_Active.load() && m_Hidden.load()) showHint();
}

void HelpTextFlyComponent::onFlyUsingFuel(const framework::messages::FlyUsingFuelMessage& message) {
  if (message.isFlying() && m_Active.load()) finishHint();
}

void HelpTextFlyComponent::onRestResourcesDestroyed(const framework::messages::RestResourcesDestroyedMessage&) {
  if (getPosition().x < kArmingX) m_Active.store(true);
}

}  // namespace grelk
