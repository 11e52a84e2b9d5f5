// The drive's frame: walking moves and their speed, the jump, the take-off,
// hovering and flying on, falling after a flight, and the messages of each
// kind of frame in their order.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/player/DriveFixture.h"

namespace walking_and_flying_test {

using namespace player_test;

class WalkingAndFlying : public DriveFixture {};

struct WalkCase {
  const char* what;
  fm::MoveInput keys;  // speed factor in .speed
  Vector4d velocity;
  double speed;
  double target;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.what; }

class WalkingSpeed : public DriveFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkingSpeed, CloseAThirdOfTheGapToThreeUnitsTimesTheSpeedFactor) {
  const WalkCase& c = GetParam();
  makeDriver();
  stand(true);
  velocity(c.velocity);
  input<fm::MoveForwardMessage>(c.keys.forward);
  input<fm::MoveBackwardMessage>(c.keys.backward);
  input<fm::MoveLeftMessage>(c.keys.left);
  input<fm::MoveRightMessage>(c.keys.right);
  input<fm::MoveSpeedFactorMessage>(c.keys.speed);
  log.clear();
  frameAt(0.02);

  const auto moves = log.of<fm::WalkMoveMessage>("owner");
  ASSERT_EQ(moves.size(), 1u) << c.what;
  EXPECT_NEAR(moves[0].getSpeed(), c.speed, 1e-9) << c.what;
  EXPECT_NEAR(moves[0].getTargetSpeed(), c.target, 1e-9) << c.what;
  EXPECT_NEAR(moves[0].getTimeStep(), 0.02, 1e-9) << c.what;
  const fm::MoveInput sent = moves[0].getInput();
  EXPECT_EQ(sent.forward, c.keys.forward) << c.what;
  EXPECT_EQ(sent.backward, c.keys.backward) << c.what;
  EXPECT_EQ(sent.left, c.keys.left) << c.what;
  EXPECT_EQ(sent.right, c.keys.right) << c.what;
  EXPECT_EQ(sent.up, 0.0) << c.what;
  EXPECT_EQ(sent.speed, c.keys.speed) << c.what;
  EXPECT_TRUE(moves[0].isStanding()) << c.what;
  EXPECT_FALSE(moves[0].isFlying()) << c.what;
  // The body may slide while it walks: friction off, every walking frame.
  const auto friction = log.of<fm::FrictionMessage>("owner");
  ASSERT_EQ(friction.size(), 1u) << c.what;
  EXPECT_EQ(friction[0].getFactor(), 0.0) << c.what;
  components_test::expectVector(Vector4d(0, 1, 0, 0), friction[0].getVector());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WalkingSpeed,
    ::testing::Values(WalkCase{"from standing still", {1, 0, 0, 0, 0, 0, 1}, Vector4d(), 3.0, 1.0},
                      WalkCase{"slow key held", {1, 0, 0, 0, 0, 0, 0.25}, Vector4d(), 0.75, 0.25},
                      WalkCase{"backward", {0, 0.8, 0, 0, 0, 0, 1}, Vector4d(0, 0, -1.5), 3.0, 2.0},
                      // The vertical speed is not the walking speed.
                      WalkCase{"sideways while falling", {0, 0, 1, 0, 0, 0, 1}, Vector4d(1.2, -7, 1.6), 3.0,
                               2.0 + 1.0 / 3.0},
                      WalkCase{"faster than walking", {0, 0, 0, 1, 0, 0, 1}, Vector4d(6, 0, 0), 3.0, 5.0},
                      // The two keys cancel out, yet both count as held.
                      WalkCase{"forward and backward", {1, 0.8, 0, 0, 0, 0, 1}, Vector4d(), 3.0, 1.0}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(WalkingAndFlying, AWalkingFrameSendsItsMessagesInOrder) {
  makeDriver();
  strength(1.0, 2.0);
  stand(true);
  input<fm::MoveForwardMessage>(1.0);
  log.clear();
  frameAt(0.1);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:133", "bus:30", "owner:130", "owner:99", "owner:113",
                                                   "bus:31", "bus:30"}));
  components_test::expectVector(Vector4d(0, -10, 0, 0), gravities().at(0));
  EXPECT_EQ(flyingReports(), std::vector<bool>{false});
  // Regained 0.2 x 2 per second for 0.1 s, reported after the gain.
  EXPECT_NEAR(fuelReports<fm::PlayerFuelMessage>().at(0).first, 100.04, 1e-9);
  EXPECT_NEAR(fuelReports<fm::FuelReportMessage>().back().first, 100.04, 1e-9);
}

// The key's release sends the stopping friction itself, but from the window's
// thread: when it lands between a walking frame's reading of the keys and
// that frame's friction 0, the body would slide on without friction. So the
// first frame after walking with no key held stops the body again, once.
TEST_F(WalkingAndFlying, TheFirstFrameAfterWalkingWithNoKeyHeldPutsTheFrictionBackOnce) {
  makeDriver();
  strength(1.0, 2.0);
  stand(true);
  input<fm::MoveForwardMessage>(1.0);
  frameAt(0.1);
  input<fm::MoveForwardMessage>(0.0);
  log.clear();
  frameAt(0.2);
  const auto friction = log.of<fm::FrictionMessage>("owner");
  ASSERT_EQ(friction.size(), 1u);
  EXPECT_EQ(friction[0].getFactor(), grelk::PlayerFlyComponent::kStopFriction);
  components_test::expectVector(Vector4d(0, 1, 0, 0), friction[0].getVector());
  EXPECT_TRUE(log.of<fm::WalkMoveMessage>("owner").empty());

  log.clear();
  frameAt(0.3);
  EXPECT_TRUE(log.of<fm::FrictionMessage>("owner").empty()) << "the friction is put back once, not every frame";
}

TEST_F(WalkingAndFlying, AFrameWithNothingHeldMovesNothingButStillRestoresGravityAndRegains) {
  makeDriver();
  strength(1.0, 5.0);
  frameAt(0.2);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:133", "bus:30", "owner:130", "bus:31", "bus:30"}));
  EXPECT_NEAR(drive->getCurrentFuel(), 100.2, 1e-9);
}

TEST_F(WalkingAndFlying, UpOnTheGroundJumpsAndIsNotKeptSoItCannotStartAFlight) {
  makeDriver();
  stand(true);
  input<fm::MoveUpMessage>(1.0);
  const auto pushes = log.of<fm::PushMessage>("owner");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].getFactor(), 1.0);
  components_test::expectVector(Vector4d(0, 5, 0, 0), pushes[0].getVector());
  EXPECT_EQ(drive->getMoveInputs().up, 0.0);

  log.clear();
  frameAt(0.1);
  EXPECT_FALSE(drive->isFlying());
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 0u);
  EXPECT_EQ(log.count<fm::WalkMoveMessage>("owner"), 0u);

  // Up again in the air, with fuel: the drive takes off.
  stand(false);
  input<fm::MoveUpMessage>(1.0);
  EXPECT_EQ(log.count<fm::PushMessage>("owner"), 0u) << "up in the air is no jump";
  log.clear();
  frameAt(0.2);
  EXPECT_TRUE(drive->isFlying());
  EXPECT_EQ(flyingReports(), std::vector<bool>{true});
  ASSERT_EQ(gravities().size(), 1u);
  components_test::expectVector(Vector4d(), gravities()[0]);
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);
}

TEST_F(WalkingAndFlying, AFlightFrameSendsItsMessagesInOrderAndMovesAtTheMaximumSpeed) {
  makeDriver();
  strength(1.0, 2.0);
  maxSpeed(12.0);
  input<fm::MoveSpeedFactorMessage>(0.25);
  takeOff(0.1);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:130", "owner:133", "bus:31", "bus:30", "owner:44",
                                                   "bus:31", "bus:30"}));
  const auto moves = log.of<fm::FlyMoveMessage>("owner");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].getTargetSpeed(), 0.0);
  EXPECT_EQ(moves[0].getSpeed(), 3.0);
  EXPECT_NEAR(moves[0].getTimeStep(), 0.1, 1e-9);
  EXPECT_EQ(moves[0].getInput().up, 1.0);
  EXPECT_FALSE(moves[0].isStanding());
  EXPECT_TRUE(moves[0].isFlying());
  EXPECT_TRUE(drive->hasTakenOff());
}

TEST_F(WalkingAndFlying, AMaximumSpeedThatIsNoNumberIsNotTaken) {
  makeDriver();
  maxSpeed(9.0);
  maxSpeed(std::numeric_limits<double>::quiet_NaN());
  maxSpeed(std::numeric_limits<double>::infinity());
  takeOff(0.1);
  ASSERT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);
  EXPECT_EQ(log.of<fm::FlyMoveMessage>("owner")[0].getSpeed(), 9.0);
}

TEST_F(WalkingAndFlying, AfterTakeOffADirectionKeepsFlyingAndOnlyALevelFlightSwitchesGravityOff) {
  makeDriver();
  strength(1.0, 2.0);
  takeOff(0.1);
  input<fm::MoveUpMessage>(0.0);
  input<fm::MoveForwardMessage>(1.0);
  log.clear();
  frameAt(0.2);
  EXPECT_EQ(flyingReports(), std::vector<bool>{true});
  ASSERT_EQ(gravities().size(), 1u) << "hovering forward";
  components_test::expectVector(Vector4d(), gravities()[0]);
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);

  // Going down keeps the gravity the body has: no gravity message at all.
  input<fm::MoveDownMessage>(1.0);
  log.clear();
  frameAt(0.3);
  EXPECT_EQ(flyingReports(), std::vector<bool>{true});
  EXPECT_TRUE(gravities().empty());
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);
}

TEST_F(WalkingAndFlying, LettingGoFallsWithGravityAndADirectionWithFuelResumesTheFlight) {
  makeDriver();
  strength(1.0, 2.0);
  takeOff(0.1);
  input<fm::MoveUpMessage>(0.0);
  log.clear();
  frameAt(0.2);
  EXPECT_FALSE(drive->isFlying());
  EXPECT_TRUE(drive->hasTakenOff());
  components_test::expectVector(Vector4d(0, -10, 0, 0), gravities().at(0));
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 0u);

  input<fm::MoveLeftMessage>(1.0);
  log.clear();
  frameAt(0.3);
  EXPECT_TRUE(drive->isFlying());
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);
}

TEST_F(WalkingAndFlying, LandingEndsTheFlightAtOnceAndAHeldUpKeyLiftsOffAgain) {
  makeDriver();
  strength(1.0, 2.0);
  takeOff(0.1);
  log.clear();
  stand(true);
  EXPECT_FALSE(drive->isFlying());
  EXPECT_FALSE(drive->hasTakenOff());
  EXPECT_EQ(flyingReports(), std::vector<bool>{false});
  // Up is still held from the air: it counts, and lifts the body again.
  log.clear();
  frameAt(0.2);
  EXPECT_TRUE(drive->isFlying());
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 1u);
  // A standing report that says false changes nothing else.
  stand(false);
  EXPECT_TRUE(drive->isFlying());
}

TEST_F(WalkingAndFlying, TheFlyingReportGoesOutEveryFrameNotOnlyOnAChange) {
  makeDriver();
  strength(1.0, 2.0);
  frameAt(0.1);
  frameAt(0.2);
  takeOff(0.3);
  frameAt(0.4);
  EXPECT_EQ(flyingReports(), (std::vector<bool>{false, false, true, true}));
}

}  // namespace walking_and_flying_test
