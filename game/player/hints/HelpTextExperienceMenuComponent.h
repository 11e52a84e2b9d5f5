#pragma once
// Teaches the experience menu: shown while the menu last said a level can
// be bought (asked at most every 11 s); opening, closing or toggling the
// experience menu finishes it; otherwise it goes after more than 10 whole
// seconds.
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextExperienceMenuComponent : public HintComponent {
 public:
  explicit HelpTextExperienceMenuComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  static constexpr std::int32_t kExperienceMenuWindow = 8;

 private:
  bool askExperience();
  void onUpgradeAnswer(const framework::messages::UpgradeAnswerMessage& message);
  void onGuiMessage(const gui::GuiMessage& message);

  std::atomic<bool> m_CanLevel{false};
  std::atomic<double> m_LastAsk{0.0};
};

}  // namespace grelk
