/*
 * Carries out the state changes of a hint: show and withdraw send a message through the
 * Processing, if there is one, then set the stamp and flags that the derived update methods test.
 */
#include "game/player/hints/HintComponent.h"

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "game/texts/LanguageTable.h"
#include "game/messages/HelpTextMessage.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

HintComponent::HintComponent(const std::shared_ptr<framework::Entity>& owner, Texts textId, bool armed)
    : AI(owner), m_Active(armed), m_ShownTime(hints::now()), m_TextId(textId) {}

void HintComponent::showHint() {
  if (m_Finished.load()) return;
  if (const auto processing = getProcessing())
    processing->send(framework::messages::ShowHintMessage(m_TextId, getUtf8Text(m_TextId)));
  // Stamped before m_Hidden is cleared, so shownLongerThan does not measure a newly shown hint
  // from its last withdrawal.
  m_ShownTime.store(hints::now());
  m_Hidden.store(false);
}

void HintComponent::withdrawHint() {
  if (const auto processing = getProcessing())
    processing->send(framework::messages::WithdrawHintMessage(m_TextId, getUtf8Text(m_TextId)));
  m_Hidden.store(true);
  // With the flag cleared, the derived updates do not show the hint again until something arms it.
  m_Active.store(false);
  m_ShownTime.store(hints::now());
}

void HintComponent::finishHint() {
  // Once: a second trigger in the same moment neither withdraws again nor
  // queues a second removal.
  if (m_Finished.exchange(true)) return;
  withdrawHint();
  if (const auto owner = getOwner()) owner->removeComponent(getSelf());
}

bool HintComponent::shownLongerThan(std::int32_t seconds) const {
  return !m_Hidden.load() && hints::wholeSecondsExceed(m_ShownTime.load(), seconds);
}

}  // namespace grelk
