/*
 * Shows health, strength and speed as rows with a value and a buy button, and exchanges experience
 * points for levels. setPlayer hands over the player and asks each skill for its level table;
 * onTellExperience stores the answer and refreshPanel draws it. A click sends the new level and
 * the charge to the player and asks again, so the row shows what the skill reports. m_Lock guards
 * the panels' player and levels and the answer connections, while later widget updates go through
 * the GUI worker.
 */
#include "game/gui/ExperienceMenu.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "game/gui/TextTable.h"
#include "game/gui/WidgetPlacement.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {

using framework::component::ExperienceLevels;
namespace fm = framework::messages;

constexpr std::int32_t kStartedStage = 2;

// How the menu talks to one skill: ask it, set its level, hear its answer.
template <class Get>
void askSkill(framework::Entity& player, const std::shared_ptr<framework::Entity>& asker) {
  player.sendMessage(Get(asker));
}

template <class Get>
void setSkillLevel(framework::Entity& player, std::int32_t level) {
  player.sendMessage(typename Get::SetMessage(level));
}

template <class Get>
boost::signals2::connection listenToSkill(ExperienceMenu& menu, ExperienceMenu::Skill skill) {
  using Tell = typename Get::TellMessage;
  // A shared pointer captured in a slot on the menu itself could keep the menu alive; the weak one
  // lets it go, and an answer that comes after that is dropped.
  const std::weak_ptr<framework::Entity> weak = menu.weak_from_this();
  return menu.connect<Tell>([weak, skill](const Tell& message) {
    if (const auto self = weak.lock())
      static_cast<ExperienceMenu&>(*self).onTellExperience(skill, message.getLevel(), message.getLevels());
  });
}

struct SkillRow {
  Texts name;
  float y;
  void (*ask)(framework::Entity&, const std::shared_ptr<framework::Entity>&);
  void (*setLevel)(framework::Entity&, std::int32_t);
  boost::signals2::connection (*listen)(ExperienceMenu&, ExperienceMenu::Skill);
};

// Get picks the whole family of messages: it must name a SetMessage and a TellMessage type. One
// type fills all three function pointers, so ask, set and listen cannot end up on different
// skills.
template <class Get>
constexpr SkillRow skillRow(Texts name, float y) {
  return SkillRow{name, y, &askSkill<Get>, &setSkillLevel<Get>, &listenToSkill<Get>};
}

// In the order of ExperienceMenu::Skill.
const std::array<SkillRow, ExperienceMenu::kSkillCount> kSkillRows{{
    skillRow<fm::GetHealthExperienceMessage>(TEXT_HEALTH, 0.2f),
    skillRow<fm::GetStrengthExperienceMessage>(TEXT_STRENGTH, 0.29f),
    skillRow<fm::GetSpeedExperienceMessage>(TEXT_MAX_SPEED, 0.38f),
}};

constexpr float kLabelWidth = 0.15f, kRowHeight = 0.07f;

// The price as the experience component takes it: minus the cost, cut
// toward zero, held inside 32 bits.
std::int32_t charge(double cost) {
  const double truncated = std::trunc(cost);
  // The negated comparison also catches a cost that is not a number, and it keeps the cast below
  // within 32 bits. A cost of 12.9 becomes -12, 0.5 and negative costs become 0, and 3e9 becomes
  // -2147483647.
  if (!(truncated < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
    return -std::numeric_limits<std::int32_t>::max();
  if (truncated <= 0.0) return 0;
  return -static_cast<std::int32_t>(truncated);
}

CEGUI::String toolkitText(const std::string& ascii) { return CEGUI::String(ascii.c_str()); }

}  // namespace

ExperienceMenu::ExperienceMenu() : GuiWindow(kExperienceMenu) {}

ExperienceMenu::~ExperienceMenu() {
  std::lock_guard<std::mutex> lock(m_Lock);
  for (boost::signals2::connection& answer : m_SkillAnswers) answer.disconnect();
}

std::string ExperienceMenu::formatValue(double value) {
  char text[64];
  // Two decimals and at least four characters: 7.5 gives 7.50. An enormous value is cut to 63
  // characters instead of running past the buffer.
  std::snprintf(text, sizeof text, "%4.2f", value);
  return text;
}

bool ExperienceMenu::cannotAfford(const ExperienceLevels& levels, std::int32_t total) {
  // The cost is compared uncut, while charge() cuts it: with 12 points a level at 12.9 is refused,
  // though buying it would take just 12; 13 points are enough.
  return levels.getNextLevelCost() > static_cast<double>(total);
}

bool ExperienceMenu::canBuy(const ExperienceLevels& levels) const {
  return !cannotAfford(levels, m_Total.load()) && !levels.isMaxLevel();
}

ExperienceLevels ExperienceMenu::getLevels(Skill skill) const {
  // Returned as a copy, so callers can format and compare it without holding the lock.
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Panels[skill].levels;
}

// ---------------------------------------------------------------- build

void ExperienceMenu::build() {
  CEGUI::Window* root = getRootWindow();
  CEGUI::Window* container = addBackdrop(*this);

  m_ExperienceLabel = createStaticText();
  place(m_ExperienceLabel, {0.35f, 0.1f}, {0.13f, 0.05f});
  setHorzCentred(m_ExperienceLabel);
  container->addChild(m_ExperienceLabel);

  for (std::size_t skill = 0; skill < kSkillCount; ++skill) buildPanel(static_cast<Skill>(skill), root);
  refreshExperience();
  // Subscribing comes last, so that a message or a change of language finds the labels and buttons
  // in place.
  subscribe();
}

void ExperienceMenu::buildPanel(Skill skill, CEGUI::Window* root) {
  const SkillRow& row = kSkillRows[skill];
  ExperiencePanel& panel = m_Panels[skill];

  panel.nameLabel = createStaticText();
  setWindowText(row.name, panel.nameLabel);
  place(panel.nameLabel, {0.1f, row.y}, {kLabelWidth, kRowHeight});
  setCentred(panel.nameLabel);
  root->addChild(panel.nameLabel);

  panel.valueLabel = createStaticText();
  place(panel.valueLabel, {0.3f, row.y}, {kLabelWidth, kRowHeight});
  setCentred(panel.valueLabel);
  root->addChild(panel.valueLabel);

  panel.buyButton = createButton();
  place(panel.buyButton, {0.5f, row.y}, {0.13f, kRowHeight});
  panel.buyButton->subscribeEvent(CEGUI::Window::EventMouseClick, [this, skill](const CEGUI::EventArgs&) {
    return onBuyLevel(skill);
  });
  root->addChild(panel.buyButton);
  refreshPanel(skill);
}

void ExperienceMenu::subscribe() {
  const std::weak_ptr<framework::Entity> weak = weak_from_this();
  connectToProcessing<fm::ExperienceTotalMessage>([weak](const fm::ExperienceTotalMessage& message) {
    if (const auto self = weak.lock()) static_cast<ExperienceMenu&>(*self).onExperienceTotal(message);
  });
  connectToProcessing<fm::AskUpgradeMessage>([weak](const fm::AskUpgradeMessage& message) {
    if (const auto self = weak.lock()) static_cast<ExperienceMenu&>(*self).onAskExperience(message);
  });
  // The buttons and the label carry the word for experience points.
  addLanguageChangeListener([weak] {
    const auto self = std::static_pointer_cast<ExperienceMenu>(weak.lock());
    if (!self) return;
    self->invokeOnGuiWorker([menu = self.get()] {
      for (std::size_t skill = 0; skill < kSkillCount; ++skill) menu->refreshPanel(static_cast<Skill>(skill));
      menu->refreshExperience();
    });
  });
}

// ---------------------------------------------------------------- the player

void ExperienceMenu::setPlayer(std::shared_ptr<framework::Entity> player) {
  // A null player is allowed: it clears the player from the rows, drops the old answers and leaves
  // the stored levels as they are.
  std::vector<boost::signals2::connection> previous;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (ExperiencePanel& panel : m_Panels) panel.player = player;
    previous.swap(m_SkillAnswers);
  }
  // A replaced player's answers no longer reach the rows twice.
  for (boost::signals2::connection& answer : previous) answer.disconnect();
  if (!player) return;
  const std::shared_ptr<framework::Entity> self = shared_from_this();
  for (std::size_t index = 0; index < kSkillCount; ++index) {
    const Skill skill = static_cast<Skill>(index);
    // Listening comes before asking, or a quick answer could be missed. The lock is released
    // before the ask, since onTellExperience takes it and one thread cannot lock a std::mutex
    // twice.
    const boost::signals2::connection answer = kSkillRows[skill].listen(*this, skill);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_SkillAnswers.push_back(answer);
    }
    kSkillRows[skill].ask(*player, self);
  }
}

void ExperienceMenu::onTellExperience(Skill skill, std::int32_t level,
                                      const std::vector<framework::component::ExperienceLevel>& rows) {
  {
    ExperienceLevels levels;
    // The rows go in before the level, which is an index into them. The table is built on the side
    // so that the lock covers just the move.
    for (const framework::component::ExperienceLevel& row : rows) levels.append(row);
    // A level outside the table it came with would read past it.
    levels.setLevel(level);
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Panels[skill].levels = std::move(levels);
  }
  invokeOnGuiWorker([this, skill] { refreshPanel(skill); });
}

// ---------------------------------------------------------------- buying

bool ExperienceMenu::onBuyLevel(Skill skill) {
  // Player and levels are copied under one lock, so the level and price sent below belong to the
  // same answer. The messages go out after the lock is released.
  std::shared_ptr<framework::Entity> player;
  ExperienceLevels levels;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    player = m_Panels[skill].player;
    levels = m_Panels[skill].levels;
  }
  if (cannotAfford(levels, m_Total.load())) return false;
  // Nobody to charge yet. At the top level the next level costs nothing and
  // the skill keeps its top level, so a buy there changes nothing.
  if (!player) return false;
  const SkillRow& row = kSkillRows[skill];
  // At level 2 with a next cost of 12.9 this sends level 3 and then -12. m_Total stays as it is
  // until an ExperienceTotalMessage reports the new sum.
  row.setLevel(*player, levels.getLevel() + 1);
  player->sendMessage(fm::AddExperienceMessage(charge(levels.getNextLevelCost())));
  // The row changes with the skill's answer, not here.
  row.ask(*player, shared_from_this());
  return true;
}

void ExperienceMenu::onExperienceTotal(const fm::ExperienceTotalMessage& message) {
  m_Total.store(message.getValue());
  invokeOnGuiWorker([this] { refreshExperience(); });
}

void ExperienceMenu::onAskExperience(const fm::AskUpgradeMessage& message) {
  const std::shared_ptr<framework::Entity> asker = message.getEntity();
  // An asker that is null or in another stage gets no answer at all, which is not the same as a
  // refusal.
  if (!asker || asker->getStage() != kStartedStage) return;
  bool affordable = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A row at its last level costs nothing more and counts as affordable.
    for (const ExperiencePanel& panel : m_Panels) affordable = affordable || !cannotAfford(panel.levels, m_Total.load());
  }
  // One affordable skill among the rows is enough for a yes; the answer does not say which.
  asker->sendMessage(fm::UpgradeAnswerMessage(affordable));
}

// ---------------------------------------------------------------- widgets

CEGUI::String ExperienceMenu::buyButtonText(const ExperienceLevels& levels) const {
  return toolkitText(formatValue(levels.getNextLevelValue()) + "\n ") + getText(TEXT_XP) + toolkitText(": ") +
         toolkitText(formatValue(levels.getNextLevelCost()));
}

void ExperienceMenu::refreshPanel(Skill skill) {
  ExperiencePanel& panel = m_Panels[skill];
  // A skill's answer may come before build has made the widgets. It is stored all the same, and
  // buildPanel calls this again once they exist.
  if (!panel.valueLabel || !panel.buyButton) return;
  const ExperienceLevels levels = getLevels(skill);
  panel.valueLabel->setText(toolkitText(formatValue(levels.getCurrentValue())));
  panel.buyButton->setText(buyButtonText(levels));
  panel.buyButton->setEnabled(canBuy(levels));
}

void ExperienceMenu::refreshExperience() {
  if (!m_ExperienceLabel) return;
  char total[32];
  std::snprintf(total, sizeof total, ": %2i", static_cast<int>(m_Total.load()));
  m_ExperienceLabel->setText(getText(TEXT_XP) + toolkitText(total));
  // A new total changes which levels are within reach but not their prices, so the buttons are
  // switched on or off and their text is left alone.
  for (std::size_t skill = 0; skill < kSkillCount; ++skill) {
    CEGUI::Window* button = m_Panels[skill].buyButton;
    if (button) button->setEnabled(canBuy(getLevels(static_cast<Skill>(skill))));
  }
}

}  // namespace grelk::gui
