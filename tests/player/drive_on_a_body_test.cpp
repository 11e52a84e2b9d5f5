// The drive on a real capsule of the player's scene type in the physics
// world, standing on a slab: the standing reports of the physics step reach
// the drive, and its moves walk the body at the walking speed, jump it, fly
// it on fuel and let it land again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "framework/messages/catalogue/MovementMessages.h"
#include "game/entities/SceneType.h"
#include "game/player/PlayerFlyComponent.h"
#include "tests/components/BodyTestSupport.h"
#include "tests/player/DriveFixture.h"

namespace drive_on_a_body_test {

namespace fm = framework::messages;
using framework::Vector4d;

class DriveOnABody : public components_test::BodyFixture {
 protected:
  static constexpr int kFrameLimit = 60 * 20;

  void SetUp() override {
    BodyFixture::SetUp();
    addBodyEntity(Vector4d(), grelk::GRID, slab());
    body = capsule(Vector4d(0, 1.0, 0, 0), 90.0);
    player = makeEntity(Vector4d(0, 1.0, 0, 0));
    player->setSceneType(grelk::PLAYER);
    player->addComponent(body);
    drive = std::make_shared<grelk::PlayerFlyComponent>(player);
    player->addComponent(drive);
    addEntity(player);
    drainWorld();
    entities.push_back(player);
    // Upright, as the player's body is kept.
    player->sendMessage(fm::AngularFactorMessage(1.0, Vector4d()));
    player->sendMessage(fm::StrengthReportMessage(1.0, 2.0));
    player->sendMessage(fm::MaxSpeedMessage(8.0));
    ASSERT_TRUE(simulateUntil([&] { return drive->isStanding(); })) << "the capsule never stood on the slab";
  }
  void dropBodyHandles() override {
    drive.reset();
    body.reset();
    player.reset();
  }

  // Simulates frame by frame until the condition holds; false when it
  // never did within the limit of simulated frames.
  bool simulateUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < kFrameLimit; ++i) {
      if (condition()) return true;
      simulate(1);
    }
    return condition();
  }
  double horizontalSpeed() {
    const btVector3 v = velocityOf(body);
    return std::sqrt(v.x() * v.x() + v.z() * v.z());
  }

  player_test::TestPlayConditions conditions;
  components_test::BodyPtr body;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<grelk::PlayerFlyComponent> drive;
};

TEST_F(DriveOnABody, ForwardWalksAtThreeUnitsASecond) {
  const double startZ = player->getPosition().z;
  player->sendMessage(fm::MoveForwardMessage(1.0));
  simulateSeconds(1.0);
  EXPECT_NEAR(horizontalSpeed(), 3.0, 0.05);
  EXPECT_GT(player->getPosition().z - startZ, 2.0);
  EXPECT_TRUE(drive->isStanding());
  EXPECT_FALSE(drive->isFlying());
}

TEST_F(DriveOnABody, UpOnTheGroundJumpsAndTheBodyComesBackDown) {
  const double restY = player->getPosition().y;
  player->sendMessage(fm::MoveUpMessage(1.0));
  player->sendMessage(fm::MoveUpMessage(0.0));
  ASSERT_TRUE(simulateUntil([&] { return player->getPosition().y > restY + 0.5; }));
  EXPECT_FALSE(drive->isFlying());
  EXPECT_TRUE(simulateUntil([&] { return drive->isStanding() && player->getPosition().y < restY + 0.1; }));
}

TEST_F(DriveOnABody, UpInTheAirFliesOnFuelAndLandingEndsTheFlight) {
  const double restY = player->getPosition().y;
  player->sendMessage(fm::MoveUpMessage(1.0));
  player->sendMessage(fm::MoveUpMessage(0.0));
  ASSERT_TRUE(simulateUntil([&] { return !drive->isStanding(); }));
  // Up again in the air: the body loses its gravity and climbs on fuel.
  player->sendMessage(fm::MoveUpMessage(1.0));
  const double fuelBefore = drive->getCurrentFuel();
  simulateSeconds(1.0);
  EXPECT_TRUE(drive->isFlying());
  EXPECT_EQ(gravityOf(body).length(), 0.0);
  EXPECT_GT(player->getPosition().y, restY + 3.0);
  // About 24.6 a second at strength 2.
  EXPECT_NEAR(fuelBefore - drive->getCurrentFuel(), 24.6, 1.0);

  // Let go: gravity returns and the body lands.
  player->sendMessage(fm::MoveUpMessage(0.0));
  ASSERT_TRUE(simulateUntil([&] { return drive->isStanding(); }));
  EXPECT_FALSE(drive->isFlying());
  EXPECT_NEAR(gravityOf(body).y(), -10.0, 1e-6);
  const double landed = drive->getCurrentFuel();
  simulateSeconds(1.0);
  EXPECT_NEAR(drive->getCurrentFuel() - landed, 0.4, 0.05) << "regains on the ground";
}

}  // namespace drive_on_a_body_test
