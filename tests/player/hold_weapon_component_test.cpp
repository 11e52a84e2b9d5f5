// The player's weapon holder: taking a tool, holding it in front of the eye,
// passing the tool actions on and letting go, also from several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "game/assets/AssetNames.h"
#include "game/player/HoldWeaponComponent.h"
#include "game/weapons/tools/ToolHolder.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"
#include "tests/components/ComponentTestSupport.h"

namespace hold_weapon_component_test {

using components_test::expectVector;
using framework::Vector4d;
using grelk::HoldWeaponComponent;
namespace fm = framework::messages;

// A player as a held tool sees it: the holder its drill digs for.
class HoldingPlayer : public framework::Entity, public grelk::ToolHolder {
 public:
  using Entity::Entity;
  // Both edits are empty: the tests ask only which holder the tool has, so no ground needs to
  // change.
  void editTerrainAtAimPoint() override {}
  void editTerrainAtHitPoint() override {}
};

// Each test sends messages to the player and reads the effect in two ways: from the log of what
// reached the player or the tool, and from the holder's own state. The player stands at (5, 2, 5)
// facing +z, and the expected points below are worked out from that.
class HoldWeapon : public components_test::ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    player = std::make_shared<HoldingPlayer>(Vector4d(5.0, 2.0, 5.0, 0.0), processing);
    holder = std::make_shared<HoldWeaponComponent>(player, kLook);
    player->addComponent(holder);
    addEntity(player);
    // Facing +z: (0, 0, 1) not turned.
    player->sendMessage(fm::OrientationMessage(1.0, Vector4d()));
    // The game state is shared by the whole process, so dropHandles clears this entry again;
    // otherwise the player would outlive its test.
    grelk::Gamestate::get().setPlayer(player);
    tool = grelk::createDrillTool(Vector4d());
    // Both entities are watched for the same kinds, so a message that goes to the wrong one shows
    // up in the log as well. The watches are set after the orientation message above has been
    // sent.
    for (const std::shared_ptr<framework::Entity>& watched : {player, std::shared_ptr<framework::Entity>(tool)}) {
      const std::string label = watched == player ? "player" : "tool";
      log.watch<fm::SoundMessage>(watched, label);
      log.watch<fm::OrientationMessage>(watched, label);
      log.watch<fm::NowHoldingMessage>(watched, label);
      log.watch<fm::PositionMessage>(watched, label);
      log.watch<fm::LetGoAtMessage>(watched, label);
      log.watch<fm::ToolActionMessage>(watched, label);
      log.watch<fm::ToolSecondActionMessage>(watched, label);
      log.watch<fm::ToolActionOnEntityMessage>(watched, label);
    }
  }
  void dropHandles() override {
    grelk::Gamestate::get().setPlayer(nullptr);
    holder.reset();
    player.reset();
    tool.reset();
  }
  // Sent from the test's thread, as the camera, the physics thread or the
  // inventory would, and handled: the holder handles it on
  // "ProcessingWorker".
  void tell(const framework::messages::Message_base& message) {
    player->sendMessage(message);
    drain();
  }
  // Puts the fixture's tool in the player's hand and returns once the message is handled, so a
  // test may check the log straight away.
  void take() { tell(fm::HoldWeaponMessage(tool, Vector4d(1.0, 0.5, 1.0, 0.0))); }
  // The holder's state, read where its handlers run.
  template <class Getter>
  auto ask(Getter getter) {
    // Calls the given member getter on the worker and brings the value back, so the test's thread
    // never reads the holder while a handler is changing it.
    return askWorker([&] { return ((*holder).*getter)(); });
  }

  // The look rotation the holder starts with; a tool taken before any look update is turned to it.
  const Vector4d kLook{10.0, 20.0, 0.0, 0.0};
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<HoldWeaponComponent> holder;
  std::shared_ptr<grelk::WeaponTool> tool;
};

// The expected points add up from the eye: 0.01 down, 0.015 sideways, square to the direction, and
// a distance along the view that is 0.02 when level, 0.03 straight up and 0.01 straight down.
// Looking up from height 10 gives 10 - 0.01 + 0.03 = 10.02; looking down gives 10 - 0.01 - 0.01 =
// 9.98.
TEST(HoldPosition, SitsBelowAheadAndBesideTheEye) {
  struct Case {
    const char* name;
    Vector4d eye, view, direction, expected;
  };
  // With direction (4, 0, 0) the sideways step must still be 0.015, giving z = 1 - 0.015 = 0.985;
  // unscaled it would be four times as long. A vertical direction has no horizontal part to step
  // beside, so x stays 0 there.
  for (const Case& c : {
           Case{"level", {0, 10, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0.015, 9.99, 0.02, 0}},
           Case{"looking up goes further", {0, 10, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.015, 10.02, 0.0, 0}},
           Case{"looking down comes nearer", {0, 10, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0.015, 9.98, 0.0, 0}},
           Case{"a long direction is made a unit", {1, 1, 1, 0}, {1, 0, 0, 0}, {4, 0, 0, 0}, {1.02, 0.99, 0.985, 0}},
           Case{"straight up: no sideways offset", {0, 10, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 9.99, 0.02, 0}},
       }) {
    SCOPED_TRACE(c.name);
    expectVector(c.expected, HoldWeaponComponent::computeHoldPosition(c.eye, c.view, c.direction));
  }
}

TEST_F(HoldWeapon, TakingAToolSoundsTurnsItPutsItInTheHandAndTellsThePlayerInThatOrder) {
  take();
  // The whole list is compared, so an extra watched message fails the test just as a missing or
  // misplaced one does.
  EXPECT_EQ((std::vector<std::string>{"player:170", "tool:140", "tool:136", "player:61"}), log.order());
  EXPECT_EQ(grelk::assets::soundWeaponReload, log.of<fm::SoundMessage>("player")[0].getSoundName());
  EXPECT_EQ(483, log.of<fm::SoundMessage>("player")[0].getMinimumInterval());
  expectVector(kLook, log.of<fm::OrientationMessage>("tool")[0].getVector());
  EXPECT_EQ(tool, log.of<fm::NowHoldingMessage>("player")[0].getEntity());
  EXPECT_EQ(tool, ask(&HoldWeaponComponent::getWeapon));
}

TEST_F(HoldWeapon, AnythingButAWeaponToolIsNotTaken) {
  tell(fm::HoldWeaponMessage(makeEntity(), Vector4d(1.0, 0.5, 1.0, 0.0)));
  EXPECT_TRUE(log.order().empty());
  EXPECT_EQ(nullptr, ask(&HoldWeaponComponent::getWeapon));
}

TEST_F(HoldWeapon, CameraDataMovesOnlyAHeldTool) {
  // With an empty hand the report moves nothing, but the eye and view are still stored, which a
  // later take relies on.
  tell(fm::CameraDataMessage(Vector4d(0, 10, 0, 0), Vector4d(0, 1, 0, 0), Vector4d()));
  EXPECT_TRUE(log.of<fm::PositionMessage>("tool").empty());
  expectVector(Vector4d(0, 1, 0, 0), ask(&HoldWeaponComponent::getViewDirection));
  expectVector(Vector4d(0, 10, 0, 0), ask(&HoldWeaponComponent::getEyePosition));

  take();
  tell(fm::CameraDataMessage(Vector4d(0, 10, 0, 0), Vector4d(0, 0, 1, 0), Vector4d()));
  const auto moves = log.of<fm::PositionMessage>("tool");
  // The first move comes from taking the tool, with the stored report; the second comes from the
  // new report.
  ASSERT_EQ(2u, moves.size());
  expectVector(Vector4d(0.015, 9.99, 0.02, 0), moves[1].getVector());
}

// A player standing still sends no camera report after taking a tool: the
// tool goes to the hand from the last report, not where it was made.
TEST_F(HoldWeapon, AToolTakenWithoutMovingIsPutInTheHandOfTheLastCameraReport) {
  tell(fm::CameraDataMessage(Vector4d(0, 10, 0, 0), Vector4d(0, 0, 1, 0), Vector4d()));
  take();
  const auto moves = log.of<fm::PositionMessage>("tool");
  // One move only, sent by the take itself, since no camera report follows it.
  ASSERT_EQ(1u, moves.size());
  expectVector(Vector4d(0.015, 9.99, 0.02, 0), moves[0].getVector());
}

TEST_F(HoldWeapon, LookUpdatesTurnTheToolAndAreKeptWithoutOne) {
  tell(fm::LookAnglesMessage(1.0, Vector4d(1, 2, 3, 0)));
  expectVector(Vector4d(1, 2, 3, 0), ask(&HoldWeaponComponent::getLookRotation));
  take();
  tell(fm::LookAnglesMessage(2.0, Vector4d(4, 5, 6, 0)));
  const auto turns = log.of<fm::OrientationMessage>("tool");
  // The first turn comes from the take and carries the angles stored while the hand was empty, in
  // place of kLook.
  ASSERT_EQ(2u, turns.size());
  expectVector(Vector4d(1, 2, 3, 0), turns[0].getVector());
  // The angles as carried, not times the factor.
  expectVector(Vector4d(4, 5, 6, 0), turns[1].getVector());
}

TEST_F(HoldWeapon, ActionsReachTheToolOnlyWhileOneIsHeld) {
  const auto target = makeEntity();
  // Sent with an empty hand. If the holder kept it for later, the tool would count two of these
  // below instead of one.
  tell(fm::ToolActionMessage());
  take();
  tell(fm::ToolActionMessage());
  tell(fm::ToolSecondActionMessage());
  tell(fm::ToolActionOnEntityMessage(target));
  EXPECT_EQ(1u, log.count<fm::ToolActionMessage>("tool"));
  EXPECT_EQ(1u, log.count<fm::ToolSecondActionMessage>("tool"));
  ASSERT_EQ(1u, log.count<fm::ToolActionOnEntityMessage>("tool"));
  EXPECT_EQ(target, log.of<fm::ToolActionOnEntityMessage>("tool")[0].getEntity());
}

TEST_F(HoldWeapon, LettingGoSendsThePointThreeUnitsAhead) {
  // Facing +x: (0, 0, 1) turned 90 degrees about y.
  tell(fm::OrientationMessage(1.0, Vector4d(0.0, 90.0, 0.0, 0.0)));
  struct Case {
    const char* name;
    std::function<void()> letGo;
    // Whether the player is sent the let-go point too: a throw tells both the player and the tool,
    // a drop only the tool.
    bool playerTold;
  };
  for (const Case& c : {Case{"drop", [&] { tell(fm::DropHeldMessage()); }, false},
                        Case{"throw", [&] { tell(fm::ThrowHeldMessage(1.0, Vector4d(1, 0, 0, 0))); },
                             true}}) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case logged, so that each case counts its own messages only.
    log.clear();
    c.letGo();
    EXPECT_TRUE(log.of<fm::LetGoAtMessage>("tool").empty()) << "nothing held: nothing sent";
    take();
    c.letGo();
    const auto toTool = log.of<fm::LetGoAtMessage>("tool");
    ASSERT_EQ(1u, toTool.size());
    // Three units along +x from the player at (5, 2, 5) is (8, 2, 5). The tolerance allows for
    // rounding in the 90 degree turn.
    expectVector(Vector4d(8.0, 2.0, 5.0, 0.0), toTool[0].getVector(), 1e-9);
    EXPECT_EQ(c.playerTold ? 1u : 0u, log.count<fm::LetGoAtMessage>("player"));
    EXPECT_EQ(nullptr, ask(&HoldWeaponComponent::getWeapon));
  }
}

// The tool in the hand digs for the one who holds it, and for nobody once
// it has left the hand, however it left.
TEST_F(HoldWeapon, TheToolInTheHandHasItsOwnerAsHolderUntilLetGo) {
  // The player is held as an Entity, so this casts across to its other base, ToolHolder, the type
  // getHolder is compared with.
  const auto expected = std::dynamic_pointer_cast<grelk::ToolHolder>(player);
  struct Case {
    const char* name;
    std::function<void()> letGo;
  };
  for (const Case& c : {Case{"drop", [&] { tell(fm::DropHeldMessage()); }},
                        Case{"throw", [&] { tell(fm::ThrowHeldMessage(1.0, Vector4d(1, 0, 0, 0))); }},
                        Case{"deactivate with the weapon flag",
                             [&] { tell(fm::DeactivateAllToolsMessage(false, true)); }}}) {
    SCOPED_TRACE(c.name);
    // The same tool goes through all the cases, so from the second one on this also checks that
    // the previous release lasted.
    EXPECT_EQ(nullptr, tool->getHolder()) << "held by nobody before it is taken";
    take();
    EXPECT_EQ(expected, tool->getHolder());
    c.letGo();
    EXPECT_EQ(nullptr, tool->getHolder());
  }
}

TEST_F(HoldWeapon, ReleasesForgetTheToolWhereItStands) {
  struct Case {
    const char* name;
    std::function<void()> release;
    // True where the case must empty the hand. The other cases leave the tool held, and the next
    // take then happens with it still in the hand.
    bool lets;
  };
  for (const Case& c : {Case{"deactivate without the weapon flag",
                             [&] { tell(fm::DeactivateAllToolsMessage(true, false)); }, false},
                        Case{"deactivate with it", [&] { tell(fm::DeactivateAllToolsMessage(false, true)); },
                             true},
                        Case{"another entity gone",
                             [&] { tell(fm::ReleaseObjectIdMessage(tool->getKey() + 1)); }, false},
                        Case{"the tool gone", [&] { tell(fm::ReleaseObjectIdMessage(tool->getKey())); },
                             true}}) {
    SCOPED_TRACE(c.name);
    take();
    log.clear();
    c.release();
    EXPECT_EQ(c.lets, ask(&HoldWeaponComponent::getWeapon) == nullptr);
    // Unlike a drop or a throw, none of these sends the tool a let-go point, so it is not told to
    // go anywhere.
    EXPECT_TRUE(log.of<fm::LetGoAtMessage>("tool").empty());
  }
}

// The camera's, the physics thread's, "Keys" and the inventory's messages
// at once: the tool ends where the last camera update put it.
TEST_F(HoldWeapon, ManyThreadsAtOnceLeaveAConsistentHold) {
  take();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        switch (t) {
          case 0:
            player->sendMessage(fm::CameraDataMessage(Vector4d(i, 10, 0, 0), Vector4d(0, 0, 1, 0), Vector4d()));
            break;
          case 1:
            player->sendMessage(fm::LookAnglesMessage(1.0, Vector4d(i, 0, 0, 0)));
            break;
          case 2:
            player->sendMessage(fm::ToolActionMessage());
            break;
          default:
            // Even steps take the tool and odd steps release it. The last step, 199, is odd, so
            // this thread finishes with a release.
            if (i % 2) {
              player->sendMessage(fm::DeactivateAllToolsMessage(false, true));
            } else {
              player->sendMessage(fm::HoldWeaponMessage(tool, Vector4d(1.0, 0.5, 1.0, 0.0)));
            }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // The threads have been joined, so this take and the report after it are sent last. The take is
  // needed because the tool was last released, and an empty hand would ignore the report.
  take();
  tell(fm::CameraDataMessage(Vector4d(1, 10, 0, 0), Vector4d(0, 0, 1, 0), Vector4d()));
  const auto moves = log.of<fm::PositionMessage>("tool");
  ASSERT_FALSE(moves.empty());
  // The last position the tool was sent must equal the one the holder keeps; a difference would
  // mean the two had drifted apart under load.
  expectVector(ask(&HoldWeaponComponent::getHoldPosition), moves.back().getVector());
  expectVector(Vector4d(1.015, 9.99, 0.02, 0), ask(&HoldWeaponComponent::getHoldPosition));
}

}  // namespace hold_weapon_component_test
