/*
 * Asks the inventory from update for a palm sapling, shows the hint on a yes, and lets a no that
 * arrives while it is shown finish it.
 */
#include "game/player/hints/HelpTextPlantTreesComponent.h"

#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/items/ItemTypes.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

HelpTextPlantTreesComponent::HelpTextPlantTreesComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_PLANT_TREES, false), m_LastAsk(hints::now()) {}

void HelpTextPlantTreesComponent::start() { m_Active.store(true); }

void HelpTextPlantTreesComponent::update() {
  if (shownLongerThan(10)) finishHint();
  if (!m_Active.load()) return;
  // Asked whether shown or not: while shown the answer may finish the hint.
  const bool hasSapling = askSapling();
  if (hasSapling && m_Hidden.load()) showHint();
}

bool HelpTextPlantTreesComponent::askSapling() {
  // 20 ms after the last question a shown hint asks again, so a planted sapling is noticed
  // quickly; a hidden one waits for more than 15000 ms.
  const std::int32_t limit = m_Hidden.load() ? 15000 : 10;
  if (hints::wholeMillisecondsExceed(m_LastAsk.load(), limit)) {
    sendMessage(HasItemsInInventoryMessage(ITEM_PALM_SAPLING,
                                           InventoryAnswer(weakCall(&HelpTextPlantTreesComponent::onSaplingAnswer))));
    m_LastAsk.store(hints::now());
  }
  return m_HasSapling.load();
}

void HelpTextPlantTreesComponent::onSaplingAnswer(bool hasSapling) {
  m_HasSapling.store(hasSapling);
  // A no while hidden is only stored, so the hint stays armed for the first sapling.
  if (!m_Hidden.load() && !hasSapling) finishHint();
}

}  // namespace grelk
