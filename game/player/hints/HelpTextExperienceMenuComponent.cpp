/*
 * Asks at intervals through the Processing whether a level can be bought, takes the answer on the
 * owner's dispatcher and shows the hint from update while the stored answer is yes.
 */
#include "game/player/hints/HelpTextExperienceMenuComponent.h"

#include "framework/Processing.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

HelpTextExperienceMenuComponent::HelpTextExperienceMenuComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_EXPERIENCE_MENU, false) {}

void HelpTextExperienceMenuComponent::start() {
  m_Active.store(true);
  // Stamped here so that the first question waits out the full interval after start.
  m_LastAsk.store(hints::now());
  connectOwner(&HelpTextExperienceMenuComponent::onUpgradeAnswer);
  connectBus(&HelpTextExperienceMenuComponent::onGuiMessage);
}

void HelpTextExperienceMenuComponent::update() {
  if (shownLongerThan(10)) finishHint();
  if (m_Active.load() && m_Hidden.load() && askExperience()) showHint();
}

bool HelpTextExperienceMenuComponent::askExperience() {
  if (hints::wholeSecondsExceed(m_LastAsk.load(), 10)) {
    // The menu answers on the asker's own dispatcher (message 239).
    if (const auto processing = getProcessing())
      processing->send(framework::messages::AskUpgradeMessage(getOwner()));
    m_LastAsk.store(hints::now());
  }
  // The last answer is kept while a new question is open, so a missing reply leaves the earlier
  // yes or no in force.
  return m_CanLevel.load();
}

void HelpTextExperienceMenuComponent::onUpgradeAnswer(const framework::messages::UpgradeAnswerMessage& message) {
  m_CanLevel.store(message.getFlag());
}

void HelpTextExperienceMenuComponent::onGuiMessage(const gui::GuiMessage& message) {
  if (message.getWindowType() == kExperienceMenuWindow && m_Active.load()) finishHint();
}

}  // namespace grelk
