#pragma once
// Teaches the crafting menu: shown as soon as the inventory can build
// something (asked at most every 6 s); opening, closing or toggling the
// crafting menu finishes it; otherwise it goes after more than 10 whole
// seconds.
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextCraftingComponent : public HintComponent {
 public:
  explicit HelpTextCraftingComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  static constexpr std::int32_t kCraftingMenuWindow = 9;

 private:
  bool askCanBuild();
  void onCanBuild(bool canBuild);
  void onGuiMessage(const gui::GuiMessage& message);

  // Cleared before each question, so a question nobody answers counts as no.
  std::atomic<bool> m_CanBuild{false};
  std::atomic<double> m_LastAsk;
};

}  // namespace grelk
