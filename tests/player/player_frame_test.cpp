// The player's frame: the body on the first frame, the death test and its
// game-over notice, the pause, and the view ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "player/PlayerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace playertest;

// Drives a player frame by frame and reads back what it sent from the log, where "own" marks
// messages to the player itself and "bus" those on the shared dispatcher. addPlayer already runs
// the first frame, so a test either checks what that frame sent or clears the log and runs more.
// Pausing the game around addPlayer holds back the body, the death test and the ray until position
// and health are in place.
class PlayerFrameTest : public PlayerFixture {
 protected:
  std::vector<std::string> bodySetUp() const {
    std::vector<std::string> out;
    for (const auto& entry : log.order())
      if (entry == "own:98" || entry == "own:99" || entry == "own:126" || entry == "own:104") out.push_back(entry);
    return out;
  }
};

TEST_F(PlayerFrameTest, TheFirstFrameMakesAFrozenBodyWhichIsSetUpOnceItHasJoined) {
  const Vector4d start(13.0, -1.5, 0.0, 0.0);
  addPlayer(start);
  const std::vector<std::string> expected = {"own:98", "own:99", "own:126", "own:104"};
  EXPECT_EQ(bodySetUp(), expected);
  const auto angular = log.of<fm::AngularFactorMessage>("own");
  ASSERT_EQ(angular.size(), 1u);
  expectVector(Vector4d(), angular[0].getVector());
  const auto friction = log.of<fm::FrictionMessage>("own");
  ASSERT_EQ(friction.size(), 1u);
  EXPECT_EQ(friction[0].getFactor(), 5.0);
  const auto turn = log.of<fm::RotateToMessage>("own");
  ASSERT_EQ(turn.size(), 1u);
  // The turn target is the start moved by 50 along x and y: 13 + 50 = 63 and -1.5 + 50 = 48.5.
  expectVector(Vector4d(63.0, 48.5, 0.0, 0.0), turn[0].getTarget());
  EXPECT_FALSE(turn[0].getFlag());

  const auto body = player->getBody();
  ASSERT_NE(body, nullptr);
  // The set-up went out once the body listened: it had joined the list.
  EXPECT_EQ(player->getComponent<framework::component::PhysicsComponent>(), body);
  // No terrain reports the chunks ready here: the body stays frozen.
  EXPECT_FALSE(body->isActive());
  EXPECT_NE(player->getAimMarker(), nullptr);

  frame();
  EXPECT_EQ(bodySetUp(), expected) << "later frames set nothing up again";
}

struct DeathCase {
  std::string name;
  Vector4d position;
  double health;  // reported by the Health component; < 0: no report
  bool dies;
};

class PlayerDeathTest : public PlayerFrameTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PlayerDeathTest, DiesBelowTheWorldOrWithoutHealthAndSaysSoOnce) {
  const DeathCase& c = GetParam();
  // Without the pause, the frame inside addPlayer would already kill a player below the world, and
  // the clear further down would throw its notice away. The pause also lets the health report
  // arrive before the first death test.
  grelk::Gamestate::get().setPaused(true);
  addPlayer(c.position);
  // A negative health sends no report, so in those rows the height alone decides.
  if (c.health >= 0.0) player->sendMessage(fm::HealthReportMessage(c.health, 8100.0));
  grelk::Gamestate::get().setPaused(false);
  log.clear();
  frame();
  // Three frames tell "once" from "every frame": a living player casts three rays, a dead one just
  // the ray of the frame it died in.
  frame();
  frame();
  EXPECT_EQ(player->isDead(), c.dies);
  const auto windows = log.of<grelk::gui::GuiMessage>("bus");
  const std::size_t rays = log.count<fm::RaycastDataMessage>("bus");
  if (c.dies) {
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].getCommand(), grelk::gui::GuiData::kToggle);
    EXPECT_EQ(windows[0].getWindowType(), 11);
    EXPECT_EQ(log.count<fm::LeavePlayMessage>("bus"), 1u);
    EXPECT_EQ(rays, 1u) << "the ray of the frame of death, and none after";
  } else {
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(log.count<fm::LeavePlayMessage>("bus"), 0u);
    EXPECT_EQ(rays, 3u);
  }
}

// Both limits are tried from each side: y = -100.0 lives and -100.01 dies, health 0.0 dies and
// 0.01 lives. The row names become part of the test names, so googletest wants letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDeathTest,
    ::testing::Values(DeathCase{"AtTheDeathHeight", Vector4d(0.0, -100.0, 0.0, 0.0), -1.0, false},
                      DeathCase{"JustBelowIt", Vector4d(0.0, -100.01, 0.0, 0.0), -1.0, true},
                      DeathCase{"WithNoHealthLeft", Vector4d(), 0.0, true},
                      DeathCase{"WithALittleHealth", Vector4d(), 0.01, false}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return info.param.name; });

TEST_F(PlayerFrameTest, DeathIsLoggedWithThePositionAndHealth) {
  grelk::Gamestate::get().setPaused(true);
  addPlayer(Vector4d(1.0, 2.0, 3.0, 0.0));
  player->sendMessage(fm::HealthReportMessage(0.0, 8100.0));
  // Capturing starts while the game is still paused, so the line logged in the first live frame
  // can't slip past it.
  testsupport::LogCapture capture;
  grelk::Gamestate::get().setPaused(false);
  frame();
  EXPECT_EQ(capture.count({"[debug] ", "*********Player died at position: [1, 2, 3], with health: 0 ******************"}),
            1u);
}

TEST_F(PlayerFrameTest, WhilePausedNothingHappens) {
  grelk::Gamestate::get().setPaused(true);
  // y = -200 is far below the death height, so only the pause can keep this player alive.
  addPlayer(Vector4d(0.0, -200.0, 0.0, 0.0));
  frame();
  EXPECT_EQ(player->getBody(), nullptr);
  EXPECT_FALSE(player->isDead());
  EXPECT_EQ(log.count<fm::RaycastDataMessage>("bus"), 0u);
  EXPECT_EQ(log.count<grelk::gui::GuiMessage>("bus"), 0u);
}

TEST_F(PlayerFrameTest, TheViewRayRunsThreeUnitsFromTheEyeTowardsTheTarget) {
  addPlayer();
  player->sendMessage(fm::CameraDataMessage(Vector4d(0.0, 1.0, 0.0, 0.0), Vector4d(0.0, 0.0, 1.0, 0.0),
                                            Vector4d(0.0, 1.0, 10.0, 0.0)));
  log.clear();
  frame();
  const auto rays = log.of<fm::RaycastDataMessage>("bus");
  ASSERT_EQ(rays.size(), 1u);
  expectVector(Vector4d(0.0, 1.0, 0.0, 0.0), rays[0].getFrom());
  // Eye to target is (0, 0, 9). Cut to length 3 it ends at z = 3, not at the target's z = 10.
  expectVector(Vector4d(0.0, 1.0, 3.0, 0.0), rays[0].getTo());
  EXPECT_EQ(rays[0].getKind(), grelk::Player::kViewRayKind);
  EXPECT_EQ(rays[0].getRequester(), player);
}

TEST_F(PlayerFrameTest, WithoutCameraDataTheRayRunsFromTheOriginAlongZ) {
  addPlayer();
  const auto rays = log.of<fm::RaycastDataMessage>("bus");
  ASSERT_FALSE(rays.empty());
  for (const auto& ray : rays) {
    expectVector(Vector4d(), ray.getFrom());
    expectVector(Vector4d(0.0, 0.0, 3.0, 0.0), ray.getTo());
  }
}

// The direction here is the zero vector, and dividing it by its own length would give NaN. Both
// ends must stay on the eye.
TEST_F(PlayerFrameTest, AnEyeOnItsTargetCastsARayOfNoLength) {
  addPlayer();
  const Vector4d eye(2.0, 2.0, 2.0, 0.0);
  player->sendMessage(fm::CameraDataMessage(eye, Vector4d(0.0, 0.0, 1.0, 0.0), eye));
  log.clear();
  frame();
  const auto rays = log.of<fm::RaycastDataMessage>("bus");
  ASSERT_EQ(rays.size(), 1u);
  expectVector(eye, rays[0].getFrom());
  expectVector(eye, rays[0].getTo());
}

}  // namespace
