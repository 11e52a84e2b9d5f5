// The eight tutorial hints: each shows its text on its trigger, withdraws
// it after its time-out (from the next whole second on) or on the player's
// action, and either leaves the player (the hints that teach once) or stays
// to show again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/player/hints/HelpTextCraftingComponent.h"
#include "game/player/hints/HelpTextEnergyComponent.h"
#include "game/player/hints/HelpTextExperienceMenuComponent.h"
#include "game/player/hints/HelpTextFlyComponent.h"
#include "game/player/hints/HelpTextFullInventoryComponent.h"
#include "game/player/hints/HelpTextOpenInventoryComponent.h"
#include "game/player/hints/HelpTextPlantTreesComponent.h"
#include "game/player/hints/HelpTextStartComponent.h"
#include "player/HintTestSupport.h"

namespace {

using namespace framework::messages;
using hinttest::HintFixture;

// One hint's life: how it is made and armed, when it shows, how long it
// stays, and whether it leaves the player afterwards.
struct HintLife {
  // Labels the case only: it is printed in failures and, through caseName, becomes part of the
  // test's name, so it must differ from row to row.
  std::string name;
  std::function<void(HintFixture&)> add;
  // Arms the hint; its first show follows in the frame at `showsAt` seconds.
  std::function<void(HintFixture&)> arm;
  // A time on the test's clock, not a delay after arming; the time-out is added to it to get the
  // frames around the withdrawal.
  double showsAt;
  // Does two jobs: the key expected in the show and withdraw messages, and the row of the text
  // table read by the language test.
  std::int32_t key;
  // The English wording. The language test also uses it to prove that the Russian text differs.
  const char* text;
  std::int32_t timeoutSeconds;
  bool teachesOnce;
};

// GoogleTest prints a failing case's parameter through this operator; without it the output would
// be a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const HintLife& life) { return out << life.name; }

class HintLifeTest : public HintFixture, public ::testing::WithParamInterface<HintLife> {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    // The base set-up runs first because the hint is added to the fixture it prepares. The hint is
    // on the player before arm() runs, so it is there to receive the trigger.
    GetParam().add(*this);
  }
};

// Turns a hint type into a value a table row can store. The type cannot be deduced, so each row
// names it.
template <class Hint>
std::function<void(HintFixture&)> adding() {
  return [](HintFixture& f) { f.addHint<Hint>(); };
}

// Worked through for the full inventory hint, shown at 1.0 with a time-out of 3: the frame at
// 4.999 must leave it up, the frame at 5.0 must withdraw it.
TEST_P(HintLifeTest, ShowsOnItsTriggerAndWithdrawsFromTheWholeSecondAfterItsTimeOut) {
  const HintLife& life = GetParam();
  life.arm(*this);
  frameAt(life.showsAt);
  // Stops the test unless exactly one show was logged, since front() on an empty list below would
  // be undefined.
  ASSERT_EQ(shownKeys(), std::vector<std::int32_t>{life.key});
  EXPECT_EQ(std::string(log.of<ShowHintMessage>("bus").front().getText().c_str()), life.text);

  // The time-out counts whole seconds: not yet at timeout + 0.999 s.
  frameAt(life.showsAt + life.timeoutSeconds + 0.999);
  EXPECT_EQ(withdrawnCount(), 0u);
  frameAt(life.showsAt + life.timeoutSeconds + 1.0);
  ASSERT_EQ(withdrawnKeys(), std::vector<std::int32_t>{life.key});
  EXPECT_EQ(std::string(log.of<WithdrawHintMessage>("bus").front().getText().c_str()), life.text)
      << "the withdrawal carries the same text";
  // Whether the hint has left is asked one frame after the withdrawal, so removal need not happen
  // within the withdrawing frame itself.
  frame();
  EXPECT_EQ(onPlayer(), !life.teachesOnce);
  EXPECT_EQ(shownCount(), 1u) << "withdrawn hints do not come back by themselves";
}

// The eight hints' lives.
std::vector<HintLife> eightHints() {
  // Each arm function only sets up the condition or sends the message; the frame at showsAt does
  // the showing. The start hint needs no trigger, so its arm function is empty.
  return {
        HintLife{"start", adding<grelk::HelpTextStartComponent>(), [](HintFixture&) {}, 0.0, 33,
                 "Walk to the Storehouse and point at it with the mouse. Press F. Start by taking inventory from the "
                 "Storehouse.",
                 20, true},
        HintLife{"fly", adding<grelk::HelpTextFlyComponent>(),
                 [](HintFixture& f) { f.moveTo(23.0); }, 1.0, 27, "Double-tap SPACE to fly.", 10, true},
        HintLife{"crafting", adding<grelk::HelpTextCraftingComponent>(),
                 [](HintFixture& f) { f.answers->canBuild = true; }, 6.0, 26,
                 "C - open crafting menu.", 10, true},
        HintLife{"experience menu", adding<grelk::HelpTextExperienceMenuComponent>(),
                 [](HintFixture& f) { f.answers->canLevel = true; }, 11.0, 29,
                 "TAB - open experience menu.", 10, true},
        HintLife{"plant trees", adding<grelk::HelpTextPlantTreesComponent>(),
                 [](HintFixture& f) { f.answers->hasSapling = true; }, 15.01, 28,
                 "Plant trees by choosing a baby palm from inventory and planting it on the ground.", 10, true},
        HintLife{"full inventory", adding<grelk::HelpTextFullInventoryComponent>(),
                 [](HintFixture& f) { f.player->sendMessage(grelk::InventoryFullMessage(true)); }, 1.0, 30,
                 "Full inventory.", 3, false},
        HintLife{"open inventory", adding<grelk::HelpTextOpenInventoryComponent>(),
                 [](HintFixture& f) {
                   f.player->sendMessage(AimedEntityMessage(f.entityOfKind(grelk::WOODEN_STOREHOUSE), true));
                 },
                 1.0, 32, "Press F", 3, false},
        HintLife{"energy", adding<grelk::HelpTextEnergyComponent>(),
                 [](HintFixture& f) { f.toBus(FuelReportMessage(19.0, 100.0)); }, 1.0, 31,
                 "You need energy in order to fly. Find oil barrels to get more energy. Find oil in terrain and use a "
                 "Pickaxe tool to dig.",
                 10, false}};
}

// GoogleTest accepts only letters, digits and underscores in a case name, so "open inventory"
// becomes "open_inventory".
std::string caseName(const ::testing::TestParamInfo<HintLife>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EightHints, HintLifeTest, ::testing::ValuesIn(eightHints()), caseName);

// The player chose Russian before the hints came: each shows in Russian,
// the text read when it shows.
class HintAfterLanguageSwitchTest : public HintFixture, public ::testing::WithParamInterface<HintLife> {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    // The language is shared by the whole process, not held by the fixture, so it outlasts this
    // test unless TearDown resets it.
    grelk::setLanguage(grelk::kLanguageRussianText);
    GetParam().add(*this);
  }
  void TearDown() override {
    // Runs even when an assertion ended the test early. Without it, later tests in the same run
    // that expect English texts would meet Russian ones.
    grelk::setLanguage(grelk::kLanguageEnglishText);
    HintFixture::TearDown();
  }
};

TEST_P(HintAfterLanguageSwitchTest, ShowsInTheChosenLanguage) {
  const HintLife& life = GetParam();
  life.arm(*this);
  frameAt(life.showsAt);
  // The expected text comes from the table, so a reworded translation needs no change here.
  const std::string russian = grelk::textRow(static_cast<grelk::Texts>(life.key), grelk::kLanguageRussianText);
  // If both languages had the same text, the last check would pass without any switch of language.
  ASSERT_NE(russian, life.text);
  ASSERT_EQ(shownKeys(), std::vector<std::int32_t>{life.key});
  EXPECT_EQ(log.of<ShowHintMessage>("bus").front().getText(), russian);
}

INSTANTIATE_TEST_SUITE_P(EightHints, HintAfterLanguageSwitchTest, ::testing::ValuesIn(eightHints()), caseName);

}  // namespace
