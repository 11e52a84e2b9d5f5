/*
 * Polls the inventory from update at intervals, keeps its last answer in m_CanBuild and shows the
 * hint on a yes, until the time limit or a message about the crafting menu finishes it.
 */
#include "game/player/hints/HelpTextCraftingComponent.h"

#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

HelpTextCraftingComponent::HelpTextCraftingComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_CRAFTING, false), m_LastAsk(hints::now()) {}

void HelpTextCraftingComponent::start() {
  m_Active.store(true);
  connectBus(&HelpTextCraftingComponent::onGuiMessage);
}

void HelpTextCraftingComponent::update() {
  if (shownLongerThan(10)) finishHint();
  if (m_Active.load() && m_Hidden.load() && askCanBuild()) showHint();
}

bool HelpTextCraftingComponent::askCanBuild() {
  if (hints::wholeSecondsExceed(m_LastAsk.load(), 5)) {
    // Cleared before the send, because clearing afterwards would wipe out an answer that arrives
    // during it. Until a yes comes, askCanBuild returns false.
    m_CanBuild.store(false);
    sendMessage(CanBuildAnythingMessage(InventoryAnswer(weakCall(&HelpTextCraftingComponent::onCanBuild))));
    m_LastAsk.store(hints::now());
  }
  return m_CanBuild.load();
}

void HelpTextCraftingComponent::onCanBuild(bool canBuild) { m_CanBuild.store(canBuild); }

void HelpTextCraftingComponent::onGuiMessage(const gui::GuiMessage& message) {
  if (message.getWindowType() == kCraftingMenuWindow && m_Active.load()) finishHint();
}

}  // namespace grelk
