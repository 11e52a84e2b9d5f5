// The experience window over a player with the real skill components
// (health, strength, speed) and the real experience total: buying a level
// raises that skill and charges its price, a level out of reach changes
// nothing, the hint's question is answered from the total, and the texts
// follow the language.
#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/components/ExperienceComponent.h"
#include "framework/components/Health.h"
#include "framework/components/SpeedComponent.h"
#include "framework/components/StrengthComponent.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "game/gui/ExperienceMenu.h"
#include "gui/GuiFixture.h"

namespace {

namespace fm = framework::messages;
namespace fc = framework::component;
using grelk::gui::ExperienceMenu;
using Skill = ExperienceMenu::Skill;

// Returns a copy of the widget's text, so callers can keep it after their GUI step has ended and
// compare it by value.
std::string experienceText(const CEGUI::Window* widget) { return widget->getText().c_str(); }

// Each test runs against real components. A click on the menu raises a component, experience
// messages change the total, and the menu's labels and buttons follow. The component side is read
// directly, while widgets are touched only inside onGui; what the menu learns from messages is
// awaited with waitFor, because it may arrive after the call that caused it.
class ExperienceMenuTest : public guitest::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    makeGui();
    menu = gui->getExperienceMenu();
    ASSERT_NE(menu, nullptr);
    player = std::make_shared<framework::Entity>(framework::Vector4d(), processing);
    health = std::make_shared<fc::Health>(player, false, false, 9000.0, 9000.0);
    strength = std::make_shared<fc::StrengthComponent>(player, 2.0, 2.0);
    speed = std::make_shared<fc::SpeedComponent>();
    experience = std::make_shared<fc::ExperienceComponent>(player);
    player->addComponent(health);
    player->addComponent(strength);
    player->addComponent(speed);
    player->addComponent(experience);
    // Records each answer in order of arrival. It takes the lock because the handler need not run
    // on the test's thread.
    player->connect<fm::UpgradeAnswerMessage>([this](const fm::UpgradeAnswerMessage& m) {
      std::lock_guard<std::mutex> lock(answerLock);
      answers.push_back(m.getFlag());
    });
    addStarted(player);
    grelk::Gamestate::get().setPlayer(player);
    gui->setExperienceMenuPlayer();
    // Every row shows its skill once the skills answered.
    ASSERT_TRUE(testsupport::waitFor([&] {
      // These are the starting values the tests build on: health and strength as constructed
      // above, speed from its default constructor. Without this wait a test could read rows that
      // are not filled in yet.
      return valueLabel(ExperienceMenu::kHealth) == "9000.00" && valueLabel(ExperienceMenu::kStrength) == "2.00" &&
             valueLabel(ExperienceMenu::kSpeed) == "7.00";
    }));
  }
  // The game state is reached through a global accessor and outlives the test, so it must let go
  // of this player before the base fixture is taken down.
  void TearDown() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    GuiFixture::TearDown();
  }

  // Points for the player, through its experience component; back once
  // the menu has heard the new total.
  void givePoints(std::int32_t points) {
    // The target is worked out before the message goes out, since the component may add the points
    // at once. With a total of 5 and 5 more points, the wait is for 10.
    const std::int32_t expected = experience->getTotal() + points;
    player->sendMessage(fm::AddExperienceMessage(points));
    ASSERT_TRUE(testsupport::waitFor([&] { return labelShowsTotal(expected); }));
  }
  // The experience label reads the total (the buttons are refreshed in the
  // same step).
  bool labelShowsTotal(std::int32_t total) {
    bool shown = false;
    onGui([&] {
      // A total below ten gets an extra space to fill two places: 7 reads "XP:  7" and 10 reads
      // "XP: 10".
      shown = experienceText(menu->getExperienceLabel()) ==
              std::string(grelk::getText(grelk::TEXT_XP).c_str()) + ": " + (total < 10 ? " " : "") +
                  std::to_string(total);
    });
    return shown;
  }
  bool click(Skill skill) {
    bool handled = false;
    onGui([&] {
      CEGUI::Window* button = menu->getBuyButton(skill);
      CEGUI::WindowEventArgs args(button);
      // The event is fired straight at the button, bypassing mouse input, so it reaches the menu's
      // handler even when the button is greyed. CEGUI raises args.handled for each subscriber that
      // returns true, which is how a refused click is told from an accepted one.
      button->fireEvent(CEGUI::Window::EventMouseClick, args);
      handled = args.handled > 0;
    });
    return handled;
  }
  bool buttonEnabled(Skill skill) {
    bool enabled = false;
    onGui([&] { enabled = !menu->getBuyButton(skill)->isDisabled(); });
    return enabled;
  }
  std::string valueLabel(Skill skill) {
    std::string shown;
    onGui([&] { shown = experienceText(menu->getValueLabel(skill)); });
    return shown;
  }
  // The skills' own levels, in the order of ExperienceMenu::Skill.
  std::array<std::int32_t, 3> componentLevels() const {
    return {health->getLevel(), strength->getLevel(), speed->getLevel()};
  }
  std::vector<bool> upgradeAnswers() {
    std::lock_guard<std::mutex> lock(answerLock);
    return answers;
  }

 public:
  // The members are public because the lambdas in the Purchase table are not members of the
  // fixture, yet read its components.
  std::shared_ptr<ExperienceMenu> menu;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<fc::Health> health;
  std::shared_ptr<fc::StrengthComponent> strength;
  std::shared_ptr<fc::SpeedComponent> speed;
  std::shared_ptr<fc::ExperienceComponent> experience;
  // Guards answers, which the message handler fills and upgradeAnswers copies.
  std::mutex answerLock;
  std::vector<bool> answers;
};

struct Purchase {
  Skill skill;
  std::int32_t price;          // the next level's cost in the skill's table
  std::string valueAfter;      // the row's value label after the purchase
  // Reads the bought value from the component itself, so the label and the skill are checked
  // separately. A plain function pointer is enough, as the table's lambdas capture nothing.
  double (*componentValue)(const ExperienceMenuTest&);
  double expectedValue;
};

class BuyingALevel : public ExperienceMenuTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(BuyingALevel, RaisesThatSkillAndChargesItsPrice) {
  const Purchase purchase = GetParam();
  // Enough for the dearest entry, speed at 50, so each purchase starts from the same total and
  // leaves 80, 90 or 50 points.
  givePoints(100);
  ASSERT_TRUE(buttonEnabled(purchase.skill));
  std::array<std::int32_t, 3> expectedLevels = componentLevels();
  // The skill doubles as an index, so componentLevels must keep the enum's order. For strength
  // only the middle number goes up.
  ++expectedLevels[purchase.skill];

  EXPECT_TRUE(click(purchase.skill));
  // Levels, value and total are compared without waiting: the purchase has to be complete when the
  // click returns. Only the labels below get time to catch up.
  EXPECT_EQ(componentLevels(), expectedLevels) << "only the clicked skill rises, by one level";
  EXPECT_DOUBLE_EQ(purchase.componentValue(*this), purchase.expectedValue);
  EXPECT_EQ(experience->getTotal(), 100 - purchase.price);
  EXPECT_TRUE(testsupport::waitFor([&] {
    return labelShowsTotal(100 - purchase.price) && valueLabel(purchase.skill) == purchase.valueAfter;
  })) << valueLabel(purchase.skill);
}

INSTANTIATE_TEST_SUITE_P(
    Skills, BuyingALevel,
    ::testing::Values(
        Purchase{ExperienceMenu::kHealth, 20, "18000.00",
                 [](const ExperienceMenuTest& t) { return t.health->getFullHealth(); }, 18000.0},
        Purchase{ExperienceMenu::kStrength, 10, "5.00",
                 [](const ExperienceMenuTest& t) { return t.strength->getMaximum(); }, 5.0},
        Purchase{ExperienceMenu::kSpeed, 50, "10.00",
                 [](const ExperienceMenuTest& t) { return t.speed->getMaxSpeed(); }, 10.0}));

TEST_F(ExperienceMenuTest, WithoutEnoughPointsAClickChangesNothing) {
  const std::array<std::int32_t, 3> before = componentLevels();
  for (Skill skill : {ExperienceMenu::kHealth, ExperienceMenu::kStrength, ExperienceMenu::kSpeed}) {
    SCOPED_TRACE(skill);
    EXPECT_FALSE(buttonEnabled(skill));
    EXPECT_FALSE(click(skill)) << "a click out of reach is not handled";
  }
  EXPECT_EQ(componentLevels(), before);
  EXPECT_EQ(experience->getTotal(), 0);
  EXPECT_EQ(valueLabel(ExperienceMenu::kStrength), "2.00");

  // Strength's next level costs 10: five points are not enough, ten are.
  givePoints(5);
  EXPECT_FALSE(buttonEnabled(ExperienceMenu::kStrength));
  EXPECT_FALSE(click(ExperienceMenu::kStrength));
  EXPECT_EQ(componentLevels(), before);
  EXPECT_EQ(experience->getTotal(), 5);
  // The total is now exactly 10, which shows that a price equal to the total is affordable.
  givePoints(5);
  EXPECT_TRUE(buttonEnabled(ExperienceMenu::kStrength));
  EXPECT_FALSE(buttonEnabled(ExperienceMenu::kSpeed)) << "speed's next level costs 50";
}

// At the top level the next level costs nothing: the button is greyed, and
// a click that still arrives is taken at that price, charging nothing and
// leaving the skill at its top level.
TEST_F(ExperienceMenuTest, AtTheTopLevelABuyChargesNothingAndKeepsTheLevel) {
  givePoints(1000);
  // The bound of ten ends the loop even if the top level is never reached; the assertion after it
  // then fails.
  for (int bought = 0; bought < 10 && !strength->getLevels().isMaxLevel(); ++bought) {
    const std::int32_t level = strength->getLevel();
    ASSERT_TRUE(click(ExperienceMenu::kStrength));
    // Waits until the levels the menu holds match the component, so the next click does not act on
    // the level before.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return menu->getLevels(ExperienceMenu::kStrength).getLevel() == level + 1; }));
  }
  ASSERT_TRUE(strength->getLevels().isMaxLevel());
  const std::int32_t top = strength->getLevel();
  const std::int32_t total = experience->getTotal();
  // The buttons are refreshed together with this label, so the check for a greyed button below
  // sees the final state.
  ASSERT_TRUE(testsupport::waitFor([&] { return labelShowsTotal(total); }));
  EXPECT_FALSE(buttonEnabled(ExperienceMenu::kStrength));
  EXPECT_EQ(menu->getLevels(ExperienceMenu::kStrength).getNextLevelCost(), 0.0);

  EXPECT_TRUE(click(ExperienceMenu::kStrength));
  EXPECT_EQ(strength->getLevel(), top);
  EXPECT_EQ(experience->getTotal(), total);
  EXPECT_EQ(valueLabel(ExperienceMenu::kStrength), "20.00");
}

TEST_F(ExperienceMenuTest, TheHintHearsWhetherSomeSkillCanBeBought) {
  processing->send(fm::AskUpgradeMessage(player));
  givePoints(10);  // strength's next level
  // The same question gets a different answer now: with 0 points nothing was affordable, with 10
  // strength is.
  processing->send(fm::AskUpgradeMessage(player));
  // An asker that has not started gets no answer.
  auto unstarted = std::make_shared<framework::Entity>(framework::Vector4d(), processing);
  processing->send(fm::AskUpgradeMessage(unstarted));
  EXPECT_EQ(upgradeAnswers(), (std::vector<bool>{false, true}));
}

TEST_F(ExperienceMenuTest, TheTextsFollowTheLanguage) {
  givePoints(7);
  onGui([&] {
    EXPECT_EQ(experienceText(menu->getExperienceLabel()), "XP:  7");
    const std::string englishHealth = experienceText(menu->getNameLabel(ExperienceMenu::kHealth));
    grelk::setLanguage(grelk::kLanguageRussianText);
    // Shows that the two languages really differ here; otherwise the comparisons with getText
    // below could pass on a label that never changed.
    EXPECT_NE(experienceText(menu->getNameLabel(ExperienceMenu::kHealth)), englishHealth);
    // English comes last, so the language is back to the one the test began with.
    for (std::int32_t language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
      SCOPED_TRACE(language);
      grelk::setLanguage(language);
      const std::string xp = grelk::getText(grelk::TEXT_XP).c_str();
      EXPECT_EQ(experienceText(menu->getNameLabel(ExperienceMenu::kHealth)), grelk::getText(grelk::TEXT_HEALTH).c_str());
      EXPECT_EQ(experienceText(menu->getNameLabel(ExperienceMenu::kSpeed)), grelk::getText(grelk::TEXT_MAX_SPEED).c_str());
      EXPECT_EQ(experienceText(menu->getExperienceLabel()), xp + ":  7") << "the total stays after a relabelling";
      // The button shows the value the next level brings, then its price, both with two decimals:
      // strength goes from 2 to 5 for 10 points.
      EXPECT_EQ(experienceText(menu->getBuyButton(ExperienceMenu::kStrength)), "5.00\n " + xp + ": 10.00");
    }
  });
}

}  // namespace
