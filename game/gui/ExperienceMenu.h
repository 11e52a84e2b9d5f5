#pragma once
// The experience window (type 8, Tab in game): the player spends experience
// points on three skills, health, strength and speed. Each skill has a row
// (ExperiencePanel) with its name, its current value and a button that buys
// the next level, showing that level's value and price.
//
// The skills, their level tables and the total live in the player's
// components; the menu only mirrors them:
//   setPlayer -> each skill asked (229..231) -> its answer (232..234) on the
//   menu's own dispatcher -> the row refreshed on the GUI worker
//   buy click (GUI worker) -> new level (235..237) and the price (192) to
//   the player -> the skill asked again; the player's experience component
//   reports the new total through the Processing (193) -> label and buttons
// It also answers the hint's question (238) whether anything can be bought.
//
// Threads: widgets only on the GUI worker. The rows' players and tables sit
// behind one small lock, never held while a message is sent, so the
// question (answered on the asker's thread) and the clicks read them
// safely; the total is an atomic.
#include <CEGUI/String.h>
#include <boost/signals2/connection.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/components/ExperienceLevels.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "game/gui/GuiWindow.h"

namespace grelk::gui {

class ExperienceMenu : public GuiWindow {
 public:
  enum Skill : std::size_t { kHealth = 0, kStrength = 1, kSpeed = 2 };
  static constexpr std::size_t kSkillCount = 3;

  struct ExperiencePanel {
    std::shared_ptr<framework::Entity> player;  // m_Lock
    CEGUI::Window* nameLabel = nullptr;         // GUI worker
    CEGUI::Window* valueLabel = nullptr;        // GUI worker
    CEGUI::Window* buyButton = nullptr;         // GUI worker
    framework::component::ExperienceLevels levels;  // m_Lock
  };

  ExperienceMenu();
  ~ExperienceMenu() override;

  // Any thread: the rows follow this player from now on (a player given
  // before is let go); each skill is asked for its state.
  void setPlayer(std::shared_ptr<framework::Entity> player);

  // GUI worker: a buy button's click. False, sending nothing, when the row
  // has no player, is at its last level or costs more than the total.
  bool onBuyLevel(Skill skill);
  // Any thread.
  void onTellExperience(Skill skill, std::int32_t level, const std::vector<framework::component::ExperienceLevel>& rows);
  void onExperienceTotal(const framework::messages::ExperienceTotalMessage& message);
  void onAskExperience(const framework::messages::AskUpgradeMessage& message);

  std::int32_t getExperienceTotal() const { return m_Total.load(); }
  // A copy of the row's table (any thread).
  framework::component::ExperienceLevels getLevels(Skill skill) const;
  // GUI worker, after build.
  CEGUI::Window* getExperienceLabel() const { return m_ExperienceLabel; }
  CEGUI::Window* getNameLabel(Skill skill) const { return m_Panels[skill].nameLabel; }
  CEGUI::Window* getValueLabel(Skill skill) const { return m_Panels[skill].valueLabel; }
  CEGUI::Window* getBuyButton(Skill skill) const { return m_Panels[skill].buyButton; }

  // "%4.2f".
  static std::string formatValue(double value);
  // Whether a level of this price is out of reach with the total.
  static bool cannotAfford(const framework::component::ExperienceLevels& levels, std::int32_t total);

 protected:
  void build() override;

 private:
  void buildPanel(Skill skill, CEGUI::Window* root);
  void subscribe();
  // GUI worker: one row's texts and button; the label and every button.
  void refreshPanel(Skill skill);
  void refreshExperience();
  CEGUI::String buyButtonText(const framework::component::ExperienceLevels& levels) const;
  bool canBuy(const framework::component::ExperienceLevels& levels) const;

  std::array<ExperiencePanel, kSkillCount> m_Panels;
  CEGUI::Window* m_ExperienceLabel = nullptr;  // GUI worker
  std::atomic<std::int32_t> m_Total{0};
  mutable std::mutex m_Lock;
  std::vector<boost::signals2::connection> m_SkillAnswers;  // m_Lock
};

}  // namespace grelk::gui
