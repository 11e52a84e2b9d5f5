// The player's tool component on a real player: the mouse buttons become
// tool actions on the held tool or the aimed entity, holding and letting go,
// the held button's 150 ms repeat, and the buttons racing the view ray and
// the hold notices on their several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/entities/SceneType.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/player/PlayerAimSources.h"
#include "game/player/PlayerToolComponent.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/WaitFor.h"

namespace player_tool_component_test {

using namespace playertest;
using ToolMaker = std::shared_ptr<grelk::WeaponTool> (*)(const Vector4d&);

class PlayerTool : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    addPlayer();
    tools = player->getComponent<grelk::PlayerToolComponent>();
    ASSERT_NE(nullptr, tools);
    log.watch<fm::ToolActionMessage>(player, "player");
    log.watch<fm::ToolSecondActionMessage>(player, "player");
    log.watch<fm::ToolActionOnEntityMessage>(player, "player");
    log.watch<fm::CollisionMessage>(player, "player");
    log.watch<fm::HideAimMarkerMessage>(player, "player");
  }
  void dropBodyHandles() override {
    tools.reset();
    held.reset();
    PlayerFixture::dropBodyHandles();
  }

  // Takes a new tool of that kind into the hand the way the inventory does.
  void hold(ToolMaker make) {
    held = make(Vector4d(13.0, 0.0, 1.0, 0.0));
    tell(fm::HoldWeaponMessage(held, Vector4d(1.0, 0.5, 1.0, 0.0)));
  }
  void letGo() {
    tell(fm::DeactivateAllToolsMessage(false, true));
    tell(fm::LetGoMessage(held));
  }
  // The tool component's state, read where its handlers run.
  std::shared_ptr<framework::Entity> toolInHand() {
    return askWorker([&] { return tools->getTool(); });
  }
  bool aimMarkerShown() {
    return askWorker([&] { return tools->isAimMarkerShown(); });
  }
  double lastRepeatTime() {
    return askWorker([&] { return tools->getLastRepeatTime(); });
  }
  std::shared_ptr<framework::Entity> target(unsigned sceneType) {
    auto made = makeEntity(Vector4d(13.0, -1.5, 3.0, 0.0));
    made->setSceneType(sceneType);
    return made;
  }
  // What the player was sent: "58", "59", "60" (with the aimed entity) or "91".
  std::vector<std::string> sent(const std::shared_ptr<framework::Entity>& aimed) {
    std::vector<std::string> out;
    for (const auto& record : log.records()) {
      if (record.label != "player") continue;
      if (record.id == 60) {
        const auto& m = static_cast<const fm::ToolActionOnEntityMessage&>(*record.message);
        out.push_back(m.getEntity() == aimed ? "60" : "60 elsewhere");
      } else if (record.id != 127) {
        out.push_back(std::to_string(record.id));
      }
    }
    return out;
  }

  std::shared_ptr<grelk::PlayerToolComponent> tools;
  std::shared_ptr<grelk::WeaponTool> held;
};

TEST_F(PlayerTool, TheMouseButtonsBecomeActionsOfTheHeldToolOrOnTheAimedEntity) {
  struct Case {
    const char* name;
    ToolMaker tool;  // null: nothing held
    unsigned aimed;  // 0: nothing aimed at
    std::vector<std::string> leftClick, rightClick;
  };
  using V = std::vector<std::string>;
  for (const Case& c : {
           Case{"drill at terrain", &grelk::createDrillTool, grelk::GRID, V{"60"}, V{"59"}},
           Case{"drill at the buddy", &grelk::createDrillTool, grelk::BUDDY, V{"58"}, V{"59"}},
           Case{"axe at sugarcane", &grelk::createAxeTool, grelk::PALM, V{"60"}, V{"59"}},
           Case{"axe at terrain", &grelk::createAxeTool, grelk::GRID, V{"58"}, V{"59"}},
           Case{"bomb gun at a storehouse", &grelk::createBombGunTool, grelk::WOODEN_STOREHOUSE, V{"58"}, V{"59"}},
           Case{"nothing held, an item aimed at", nullptr, grelk::PLAIN_ITEM, V{"91"}, V{}},
           Case{"nothing held, nothing aimed at", nullptr, 0, V{}, V{}},
       }) {
    SCOPED_TRACE(c.name);
    if (c.tool) hold(c.tool);
    const auto aimed = c.aimed ? target(c.aimed) : nullptr;
    if (aimed) {
      aimAt(aimed, Vector4d(13.0, -1.5, 3.0, 0.0));
    } else {
      miss();
    }
    log.clear();
    tell(fm::LeftButtonDownMessage(0, 0, 0));
    EXPECT_EQ(c.leftClick, sent(aimed));
    log.clear();
    tell(fm::RightButtonDownMessage(0, 0, 0));
    EXPECT_EQ(c.rightClick, sent(aimed));
    if (c.tool) letGo();
    EXPECT_EQ(nullptr, toolInHand());
  }
}

TEST_F(PlayerTool, AClickWithTheDrillReachesTheToolWhichDestroysWhatItAimsAt) {
  held = grelk::createDrillTool(Vector4d(13.0, 0.0, 1.0, 0.0));
  // The drill starts once the render thread has built its model, which on
  // a busy machine may be after the first frame; a click before that finds
  // no handler on the drill and is lost.
  addEntityAndWaitUntilStarted(held);
  tell(fm::HoldWeaponMessage(held, Vector4d(1.0, 0.5, 1.0, 0.0)));
  ASSERT_EQ(held, toolInHand());
  const auto refinery = target(grelk::OIL_REFINERY);
  addEntityAndWaitUntilStarted(refinery);
  ASSERT_TRUE(listed(refinery));
  // Each frame casts the player's view ray; the physics' answer (a miss
  // here) would replace the aim set below if it came after it.
  drainWorld();
  aimAt(refinery, Vector4d(13.0, -1.5, 3.0, 0.0));

  tell(fm::LeftButtonDownMessage(0, 0, 0));
  // The drill's work reaches the target through the tool's own handlers;
  // its removal takes effect at the end of a frame after that, which on a
  // busy machine need not be the first.
  EXPECT_TRUE(testsupport::waitFor([&] {
    frame();
    return !listed(refinery);
  }));
}

TEST_F(PlayerTool, HoldingTheLeftButtonRepeatsOnlyTheDrillAndOnlyAfter150Ms) {
  struct Step {
    int afterMs;  // after the component's init
    bool passes;
  };
  struct Case {
    const char* name;
    ToolMaker tool;
    bool acts;
    std::vector<Step> steps;
  };
  const double start = lastRepeatTime();
  for (const Case& c : {Case{"drill", &grelk::createDrillTool, true, {{150, false}, {151, true}, {301, false}, {302, true}}},
                        Case{"axe", &grelk::createAxeTool, false, {{453, true}, {603, false}, {604, true}}},
                        Case{"nothing", nullptr, false, {{755, true}}}}) {
    SCOPED_TRACE(c.name);
    if (c.tool) hold(c.tool);
    const auto ground = target(grelk::GRID);
    aimAt(ground, Vector4d(13.0, -1.5, 3.0, 0.0));
    for (const Step& step : c.steps) {
      log.clear();
      const double before = lastRepeatTime();
      clock.set(start + step.afterMs / 1000.0);
      tell(fm::LeftButtonHeldMessage(0, 0, 0));
      EXPECT_EQ(step.passes && c.acts ? std::vector<std::string>{"60"} : std::vector<std::string>{}, sent(ground))
          << step.afterMs;
      // A held message that passes moves the repeat time even when nothing acts.
      EXPECT_EQ(step.passes, lastRepeatTime() != before) << step.afterMs;
    }
    if (c.tool) letGo();
  }
}

TEST_F(PlayerTool, TheAimMarkerIsHiddenOnceForTwoMissesInARow) {
  hold(&grelk::createDrillTool);
  EXPECT_TRUE(aimMarkerShown());
  const auto buddy = target(grelk::BUDDY);
  aimAt(buddy, Vector4d());
  aimAt(buddy, Vector4d());
  EXPECT_EQ(1u, log.count<fm::HideAimMarkerMessage>("player"));
  EXPECT_FALSE(aimMarkerShown());
  aimAt(target(grelk::GRID), Vector4d());
  EXPECT_TRUE(aimMarkerShown());
}

TEST_F(PlayerTool, ATakenToolIsForgottenByItsOwnRemovalNoticeOnly) {
  hold(&grelk::createAxeTool);
  tell(fm::ReleaseObjectIdMessage(held->getKey() + 1));
  EXPECT_EQ(held, toolInHand());
  tell(fm::ReleaseObjectIdMessage(held->getKey()));
  EXPECT_EQ(nullptr, toolInHand());
}

// The buttons on "Keys", the view ray on the physics thread and the hold
// notices on the inventory's thread, all at once (run under the thread
// sanitizer too): the handlers take them one at a time on
// "ProcessingWorker".
TEST_F(PlayerTool, ButtonsViewRayAndHoldNoticesRaceSafely) {
  const auto ground = target(grelk::GRID);
  std::vector<std::shared_ptr<grelk::WeaponTool>> drills;
  for (int i = 0; i < 4; ++i) drills.push_back(grelk::createDrillTool(Vector4d()));
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < 300; ++i) player->sendMessage(fm::LeftButtonDownMessage(0, 0, 0));
  });
  threads.emplace_back([&] {
    for (int i = 0; i < 300; ++i) player->sendMessage(fm::LeftButtonHeldMessage(0, 0, 0));
  });
  threads.emplace_back([&] {
    for (int i = 0; i < 300; ++i) {
      const auto aimed = i % 2 ? ground : nullptr;
      player->sendMessage(fm::AimedEntityMessage(aimed, aimed != nullptr));
      player->sendMessage(
          fm::RaycastResultMessage(true, Vector4d(13.0, -1.5, 3.0, 0.0), player, grelk::Player::kViewRayKind));
    }
  });
  threads.emplace_back([&] {
    for (int i = 0; i < 300; ++i) {
      player->sendMessage(fm::HoldWeaponMessage(drills[i % drills.size()], Vector4d(1.0, 0.5, 1.0, 0.0)));
      player->sendMessage(fm::LetGoMessage(drills[i % drills.size()]));
    }
  });
  for (auto& thread : threads) thread.join();
  // Settled: the last hold wins.
  tell(fm::HoldWeaponMessage(drills[0], Vector4d(1.0, 0.5, 1.0, 0.0)));
  EXPECT_EQ(drills[0], toolInHand());
  const auto holder = player->getComponent<grelk::HoldWeaponComponent>();
  EXPECT_EQ(drills[0], askWorker([&] { return holder->getWeapon(); }));
}

}  // namespace player_tool_component_test
