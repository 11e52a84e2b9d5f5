// What the player does to a shown hint, and what arms the hints: a key, the
// view ray, a menu, flying, the inventory's and the experience menu's
// answers, the fuel reports and respawning.
#include <gtest/gtest.h>

#include <string>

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
using grelk::InventoryFullMessage;

// Puts one hint on a player, sends it the key, view ray, menu, flight, inventory or fuel message
// that should arm or finish it, and counts the show and withdraw messages on the bus. A hint is
// shown in a frame, while a message can withdraw it at once; a finished hint leaves the player in
// a later frame. Questions to the inventory and the menu are answered from the flags in answers,
// which have to be set before the frame that asks. The counts add up until the log is cleared.
class HintAction : public HintFixture {};

TEST_F(HintAction, StartHintFinishesOnFAtOnce) {
  addHint<grelk::HelpTextStartComponent>();
  frame();
  ASSERT_EQ(shownCount(), 1u);
  player->sendMessage(ExploreKeyMessage());
  // Checked before the next frame on purpose: the withdrawal comes from the key's handler, while
  // the hint itself leaves the player only in the frame after.
  EXPECT_EQ(withdrawnKeys(), std::vector<std::int32_t>{33}) << "withdrawn during the key's message";
  frame();
  EXPECT_FALSE(onPlayer());
}

TEST_F(HintAction, TheTextIsTheOneOfTheLanguageChosenWhenSent) {
  grelk::setLanguage(grelk::kLanguageRussianText);
  addHint<grelk::HelpTextStartComponent>();
  frame();
  // Changing the language while the hint is up gives the show and the withdrawal different texts.
  // Whoever takes the hint down can't match it by text, only by the key 33.
  grelk::setLanguage(grelk::kLanguageEnglishText);
  player->sendMessage(ExploreKeyMessage());
  ASSERT_EQ(shownCount(), 1u);
  ASSERT_EQ(withdrawnCount(), 1u);
  EXPECT_EQ(std::string(log.of<ShowHintMessage>("bus").front().getText().c_str()),
            "Начните игру взяв инвентарь из хранилища (деревянного домика). Наведите на него курсор и нажмите А.");
  EXPECT_EQ(std::string(log.of<WithdrawHintMessage>("bus").front().getText().c_str()),
            "Walk to the Storehouse and point at it with the mouse. Press F. Start by taking inventory from the "
            "Storehouse.");
  EXPECT_EQ(log.of<WithdrawHintMessage>("bus").front().getKey(), 33) << "the key is the same in every language";
}

TEST_F(HintAction, StartHintFinishesOnlyWhenTheViewRayFindsAStorehouseOrCatapult) {
  struct Case {
    unsigned sceneType;
    bool finishes;
  };
  for (const Case& c : {Case{grelk::PLAIN_ITEM, false}, Case{grelk::PORTAL, false}, Case{grelk::CATAPULT, true}}) {
    SCOPED_TRACE(c.sceneType);
    log.clear();
    newPlayer();
    addHint<grelk::HelpTextStartComponent>();
    frame();
    ASSERT_EQ(shownCount(), 1u);
    player->sendMessage(AimedEntityMessage(nullptr, false));
    // The count is taken after both the miss and this hit, so in the rows expecting 0 neither of
    // them may finish the hint.
    player->sendMessage(AimedEntityMessage(entityOfKind(c.sceneType), true));
    EXPECT_EQ(withdrawnCount(), c.finishes ? 1u : 0u);
  }
}

TEST_F(HintAction, FlyHintArmsBeyondXTwentyTwoOnlyAndFinishesWhenFlyingOnFuel) {
  addHint<grelk::HelpTextFlyComponent>();
  moveTo(22.0);
  frame();
  EXPECT_EQ(shownCount(), 0u) << "x = 22.0 is not beyond the start area";
  moveTo(22.5);
  frame();
  ASSERT_EQ(shownCount(), 1u);
  player->sendMessage(FlyUsingFuelMessage(false));
  EXPECT_EQ(withdrawnCount(), 0u) << "walking does not count";
  player->sendMessage(FlyUsingFuelMessage(true));
  EXPECT_EQ(withdrawnKeys(), std::vector<std::int32_t>{27});
  frame();
  EXPECT_FALSE(onPlayer());
}

TEST_F(HintAction, FlyHintArmsBeforeTheStartAreaEndsWhenAResourceObjectIsDestroyed) {
  struct Case {
    double x;
    bool arms;
  };
  // x = 22.0 is refused by this rule too, just as it is by the rule for leaving the start area. A
  // player standing there gets no hint either way, while at 10.0 the destroyed object arms it.
  for (const Case& c : {Case{22.0, false}, Case{10.0, true}}) {
    SCOPED_TRACE(c.x);
    log.clear();
    newPlayer();
    addHint<grelk::HelpTextFlyComponent>();
    moveTo(c.x);
    frame();
    EXPECT_EQ(shownCount(), 0u);
    toBus(RestResourcesDestroyedMessage());
    frame();
    EXPECT_EQ(shownCount(), c.arms ? 1u : 0u);
  }
}

struct MenuCase {
  std::int32_t command;
  std::int32_t window;
  bool finishes;
};

TEST_F(HintAction, CraftingHintFinishesOnAnyCommandForTheCraftingMenuOnly) {
  answers->canBuild = true;
  addHint<grelk::HelpTextCraftingComponent>();
  frameAt(6.0);
  ASSERT_EQ(shownCount(), 1u);
  // Window 9 is the crafting menu; 8 and 13 are others. The three commands differ to show that
  // only the window matters. The finishing row must stay last, because the withdrawals are not
  // cleared between rows.
  for (const MenuCase& c : {MenuCase{0, 8, false}, MenuCase{2, 13, false}, MenuCase{1, 9, true}}) {
    toBus(grelk::gui::GuiMessage(c.command, c.window));
    EXPECT_EQ(withdrawnCount(), c.finishes ? 1u : 0u) << "window " << c.window;
  }
}

// The question at 6.0 is answered with no. The flag turns to yes right after, but the frame at
// 11.9 still goes by the old answer; the one at 12.0 asks again and shows the hint.
TEST_F(HintAction, CraftingHintAsksTheInventoryAtMostEverySixSeconds) {
  addHint<grelk::HelpTextCraftingComponent>();
  frameAt(5.9);
  EXPECT_EQ(answers->buildQuestions.load(), 0);
  frameAt(6.0);
  EXPECT_EQ(answers->buildQuestions.load(), 1);
  answers->canBuild = true;
  frameAt(11.9);
  EXPECT_EQ(shownCount(), 0u) << "the last answer stands until the next question";
  frameAt(12.0);
  EXPECT_EQ(answers->buildQuestions.load(), 2);
  EXPECT_EQ(shownCount(), 1u);
}

TEST_F(HintAction, ExperienceMenuHintShowsOnTheMenusYesAndFinishesWhenTheMenuOpens) {
  answers->canLevel = true;
  addHint<grelk::HelpTextExperienceMenuComponent>();
  frameAt(10.9);
  EXPECT_EQ(answers->levelQuestions.load(), 0) << "the first question comes more than 10 s after start";
  frameAt(11.0);
  EXPECT_EQ(answers->levelQuestions.load(), 1);
  ASSERT_EQ(shownCount(), 1u);
  // This is the crafting menu's window, so the hint has to stay up. Window 8 below is the
  // experience menu.
  toBus(grelk::gui::GuiMessage(0, 9));
  EXPECT_EQ(withdrawnCount(), 0u);
  toBus(grelk::gui::GuiMessage(2, 8));
  EXPECT_EQ(withdrawnKeys(), std::vector<std::int32_t>{29});
}

TEST_F(HintAction, PlantTreesHintFinishesWhenTheLastSaplingIsGone) {
  answers->hasSapling = true;
  addHint<grelk::HelpTextPlantTreesComponent>();
  frameAt(15.01);
  ASSERT_EQ(shownCount(), 1u);
  // Later questions are counted from here, so the test does not depend on how many were asked
  // before the hint showed.
  const int asked = answers->saplingQuestions.load();
  frameAt(15.015);
  EXPECT_EQ(answers->saplingQuestions.load(), asked) << "5 ms: not yet asked again";
  answers->hasSapling = false;
  // 15.03 is 20 ms after the frame at 15.01, past the 10 ms wait. The frame at 15.015 was only 5
  // ms after it and could not have noticed the change.
  frameAt(15.03);
  EXPECT_EQ(answers->saplingQuestions.load(), asked + 1) << "asked again after more than 10 ms while shown";
  EXPECT_EQ(withdrawnKeys(), std::vector<std::int32_t>{28});
  frame();
  EXPECT_FALSE(onPlayer());
}

TEST_F(HintAction, FullInventoryAsksOnlyWhenThePlayerBumpsIntoSomethingPickable) {
  addHint<grelk::HelpTextFullInventoryComponent>();
  log.watch<grelk::HasRoomMessage>(processing->getDispatcher(), "bus");
  struct Case {
    unsigned sceneType;
    bool asks;
  };
  const Case cases[] = {{grelk::PLAIN_ITEM, true},  {grelk::FOOD, true},  {grelk::FUEL, true},
                        {grelk::CANNON, true},      {grelk::STONE, true}, {grelk::WOODEN_STOREHOUSE, false},
                        {grelk::GRID, false},       {grelk::PALM, false}, {grelk::ROBOT_MOVING, false}};
  for (const Case& c : cases) {
    // The log keeps growing over the rows, so each row checks the growth: one more question for
    // something pickable, none otherwise.
    const std::size_t before = log.count<grelk::HasRoomMessage>("bus");
    auto other = entityOfKind(c.sceneType);
    player->sendMessage(CollisionMessage(other));
    const auto asked = log.of<grelk::HasRoomMessage>("bus");
    // This must hold before back() is called below, which is undefined on an empty vector.
    ASSERT_EQ(asked.size(), before + (c.asks ? 1u : 0u)) << "scene type " << c.sceneType;
    if (c.asks) {
      EXPECT_EQ(asked.back().getEntity(), player);
      EXPECT_EQ(asked.back().getOtherEntity(), other);
    }
  }
  log.clear();
}

TEST_F(HintAction, FullInventoryShowsOnlyWhenTheItemDidNotFitAndShowsAgainNextTime) {
  addHint<grelk::HelpTextFullInventoryComponent>();
  player->sendMessage(InventoryFullMessage(false));
  frameAt(1.0);
  EXPECT_EQ(shownCount(), 0u);
  player->sendMessage(InventoryFullMessage(true));
  frameAt(2.0);
  EXPECT_EQ(shownCount(), 1u);
  frameAt(6.0);
  EXPECT_EQ(withdrawnCount(), 1u);
  // The withdrawal at 6.0 does not finish this hint for good: a second item that doesn't fit arms
  // it again, which makes two shows in all.
  player->sendMessage(InventoryFullMessage(true));
  frameAt(7.0);
  EXPECT_EQ(shownCount(), 2u);
}

TEST_F(HintAction, OpenInventoryArmsThreeTimesPerStorehouseAndGoesWithTheSkyOrF) {
  addHint<grelk::HelpTextOpenInventoryComponent>();
  auto storehouse = entityOfKind(grelk::WOODEN_STOREHOUSE);
  auto catapult = entityOfKind(grelk::CATAPULT);
  // Each round is one look: the storehouse arms the hint, the frame shows it, the miss withdraws
  // it. Rounds 1 to 3 add one show and one withdrawal each; round 4 adds neither, so both counts
  // stop at 3.
  for (int look = 1; look <= 4; ++look) {
    player->sendMessage(AimedEntityMessage(storehouse, true));
    frame();
    player->sendMessage(AimedEntityMessage(nullptr, false));
  }
  EXPECT_EQ(shownCount(), 3u) << "the fourth look at the same storehouse arms nothing";
  EXPECT_EQ(withdrawnCount(), 3u) << "looking at the sky withdraws";
  player->sendMessage(AimedEntityMessage(catapult, true));
  frame();
  EXPECT_EQ(shownCount(), 4u) << "another target has its own three times";
  player->sendMessage(ExploreKeyMessage());
  EXPECT_EQ(withdrawnCount(), 4u);
  player->sendMessage(AimedEntityMessage(entityOfKind(grelk::PLAIN_ITEM), true));
  frame();
  EXPECT_EQ(shownCount(), 4u) << "other kinds never arm it";
  // Unlike the start hint, this one is only withdrawn by F and stays on the player, ready for
  // another target.
  EXPECT_TRUE(onPlayer());
}

TEST_F(HintAction, EnergyHintCountsBelowTwentyPercentOnlyAndIgnoresATankOfNoSize) {
  struct Case {
    double fuel;
    double maximum;
    bool shows;
  };
  // 20 of 100 is exactly 0.2 and not below it; 19.9 of 100 is 0.199 and counts. A maximum of 0
  // can't be divided by, and 5 of -1 would give -5, which looks low, so sizes of zero or less must
  // be ruled out separately. The showing row comes last because the shows add up.
  const Case cases[] = {{20.0, 100.0, false}, {0.0, 0.0, false}, {5.0, -1.0, false}, {19.9, 100.0, true}};
  addHint<grelk::HelpTextEnergyComponent>();
  double at = 0.0;
  for (const Case& c : cases) {
    toBus(FuelReportMessage(c.fuel, c.maximum));
    frameAt(at += 0.1);
    EXPECT_EQ(shownCount(), c.shows ? 1u : 0u) << c.fuel << " of " << c.maximum;
  }
}

TEST_F(HintAction, EnergyHintGoesAsSoonAsABarrelArrivesAndReturnsOnlyAfterARespawn) {
  addHint<grelk::HelpTextEnergyComponent>();
  toBus(FuelReportMessage(10.0, 100.0));
  frameAt(1.0);
  ASSERT_EQ(shownCount(), 1u);
  answers->hasBarrel = true;
  clock.advanceMilliseconds(20);
  player->sendMessage(grelk::InventoryTotalMessage(5));
  EXPECT_EQ(withdrawnKeys(), std::vector<std::int32_t>{31}) << "the count report makes it ask, the answer withdraws";
  frameAt(2.0);
  EXPECT_EQ(shownCount(), 1u);

  // Still low, the barrel used up: only a respawn arms it again (once the
  // inventory is asked again, 15 s later).
  answers->hasBarrel = false;
  // Fuel is still at 10 of 100 and the barrel is gone, yet the count stays at 1: being low is not
  // enough to show the hint a second time.
  frameAt(20.0);
  EXPECT_EQ(shownCount(), 1u);
  toBus(RespawnedMessage());
  frameAt(20.1);
  EXPECT_EQ(shownCount(), 2u);
  EXPECT_TRUE(onPlayer());
}

}  // namespace
