// The fuel of the drive: burn and regain rates by strength, how long a tank
// lasts, the empty tank and its refill request, energy from food above the
// maximum, the refill at the start of play and the video capture mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/player/DriveFixture.h"

namespace fuel_test {

using namespace player_test;
using Report = std::pair<double, double>;

class Fuel : public DriveFixture {};

// The rows fit a regain of a fifth of the maximum and a burn of 50 divided by it: 5 gives 1 and
// 10. At 20 the regain of 4 exceeds the burn of 2.5, so flying fills the tank.
struct RateCase {
  double strengthMaximum;
  double regainPerSecond;
  double burnPerSecond;
};

class FuelRates : public DriveFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FuelRates, FollowTheStrengthMaximumOnTheGroundAndInTheAir) {
  const RateCase& c = GetParam();
  makeDriver();
  strength(1.0, c.strengthMaximum);
  EXPECT_NEAR(drive->getFuelTank().regainRate, c.regainPerSecond, 1e-9);
  EXPECT_NEAR(drive->getFuelTank().burnRate, c.burnPerSecond, 1e-9);

  // Walking: regains only.
  stand(true);
  input<fm::MoveForwardMessage>(1.0);
  frameAt(0.2);
  // The step is 0.2 seconds, so at strength 2 the fuel goes from 100 to 100.08.
  EXPECT_NEAR(drive->getCurrentFuel(), 100.0 + 0.2 * c.regainPerSecond, 1e-9);

  // Flying: burns and regains in the same frame.
  setFuel(100.0);
  // Forward is released so that the flight rests on the up input alone. The step is again 0.2,
  // from 0.2 to 0.4, and at strength 2 the fuel ends at 100 - 5 + 0.08 = 95.08.
  input<fm::MoveForwardMessage>(0.0);
  takeOff(0.4);
  ASSERT_TRUE(drive->isFlying());
  EXPECT_NEAR(drive->getCurrentFuel(), 100.0 - 0.2 * c.burnPerSecond + 0.2 * c.regainPerSecond, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(StrengthLevels, FuelRates,
                         ::testing::Values(RateCase{2, 0.4, 25}, RateCase{5, 1, 10}, RateCase{10, 2, 5},
                                           RateCase{20, 4, 2.5}));

// Both rates stay zero until a strength is reported, so the level can be compared exactly after
// 0.3 seconds.
TEST_F(Fuel, WithoutAStrengthReportTheFuelNeitherFallsNorRises) {
  makeDriver();
  takeOff(0.1);
  frameAt(0.3);
  ASSERT_TRUE(drive->isFlying());
  EXPECT_EQ(drive->getCurrentFuel(), 100.0);
}

TEST_F(Fuel, AFullTankLastsSixSecondsOfFlightAtTheStartingStrengthThenAsksForARefill) {
  makeDriver();
  strength(1.0, 2.0);
  setFuel(150.0);
  takeOff(0.1);
  // The take-off is the first flight frame, so the loop starts at 2, which keeps frame times at a
  // tenth of the frame number. Each frame costs 2.46: after 60 frames 2.4 is left, the 61st ends
  // at -0.06, and the next finds the tank empty.
  int flightFrames = 1;
  for (int frame = 2; frame < 100 && drive->isFlying(); ++frame) {
    // Cleared before each frame so that the checks after the loop see only the frame that ended
    // the flight.
    log.clear();
    frameAt(0.1 * frame);
    if (drive->isFlying()) ++flightFrames;
  }
  // 24.6 units a second net: the 62nd frame finds the tank empty.
  EXPECT_EQ(flightFrames, 61);
  EXPECT_FALSE(drive->isFlying());
  EXPECT_EQ(log.count<fm::OutOfFuelMessage>("owner"), 1u);
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 0u);
  EXPECT_EQ(log.count<fm::WalkMoveMessage>("owner"), 1u) << "up held counts as movement";
  components_test::expectVector(Vector4d(0, -10, 0, 0), gravities().at(0));
}

TEST_F(Fuel, BurningBelowZeroStopsAtMinusTheRegainRate) {
  makeDriver();
  strength(1.0, 2.0);
  setFuel(1.0);
  takeOff(0.2);
  // Burn 25 x 0.2 = 5 from 1: cut at -0.4, then 0.4 x 0.2 regained.
  const std::vector<Report> bar = fuelReports<fm::PlayerFuelMessage>();
  // A flying frame reports twice, once after the burn and once after the regain. The floor is the
  // regain of a whole second, not of the step, so a tank at the floor needs one second to get back
  // to zero.
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_NEAR(bar[0].first, -0.4, 1e-9);
  EXPECT_NEAR(bar[1].first, -0.32, 1e-9);
}

// Both counts are totals over two frames, so 2 means the request and the move are repeated in each
// frame.
struct EmptyCase {
  const char* what;
  bool standing;
  double forward;
  double up;
  std::size_t refillRequests;
  std::size_t walkingMoves;
};

class EmptyTank : public DriveFixture, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyTank, AsksForARefillEveryFrameWhileMovementIsAskedForAndWalks) {
  const EmptyCase& c = GetParam();
  makeDriver();
  // No strength is reported, so nothing regains and the tank is still empty in the second frame.
  // Nothing here answers the refill request either.
  setFuel(0.0);
  stand(c.standing);
  input<fm::MoveForwardMessage>(c.forward);
  input<fm::MoveUpMessage>(c.up);
  log.clear();
  frameAt(0.1);
  frameAt(0.2);
  EXPECT_EQ(log.count<fm::OutOfFuelMessage>("owner"), c.refillRequests) << c.what;
  EXPECT_EQ(log.count<fm::WalkMoveMessage>("owner"), c.walkingMoves) << c.what;
  EXPECT_EQ(log.count<fm::FlyMoveMessage>("owner"), 0u) << c.what;
  EXPECT_EQ(flyingReports(), (std::vector<bool>{false, false})) << c.what;
  // Up is kept as a held input only in the air. On the ground it reads 0 again, which is why that
  // case asks for no refill.
  EXPECT_EQ(drive->getMoveInputs().up, c.standing ? 0.0 : c.up) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Inputs, EmptyTank,
                         ::testing::Values(EmptyCase{"walking forward", true, 1.0, 0.0, 2, 2},
                                           EmptyCase{"up held in the air", false, 0.0, 1.0, 2, 2},
                                           // On the ground up is a jump and is not kept.
                                           EmptyCase{"up pressed on the ground", true, 0.0, 1.0, 0, 0},
                                           EmptyCase{"nothing held", true, 0.0, 0.0, 0, 0}));

TEST_F(Fuel, FoodMayFillAboveTheMaximumUntilTheNextBurnCutsItBack) {
  makeDriver();
  strength(1.0, 2.0);
  setFuel(140.0);
  addFuel(30.0);
  EXPECT_NEAR(drive->getCurrentFuel(), 170.0, 1e-9);
  log.clear();
  frameAt(0.1);
  // No gain step and no report after it.
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:133", "bus:30", "owner:130"}));
  EXPECT_NEAR(drive->getCurrentFuel(), 170.0, 1e-9);

  // Only 0.1 seconds count here, because the frame at 0.1 has already run. The cut to the maximum
  // comes before the burn; the other way round the first report would be 150, not 147.5.
  takeOff(0.2);
  // Cut to 150, burned 2.5, regained 0.04.
  EXPECT_NEAR(fuelReports<fm::PlayerFuelMessage>().at(0).first, 147.5, 1e-9);
  EXPECT_NEAR(drive->getCurrentFuel(), 147.54, 1e-9);
}

// One such amount would spoil the level for good, since any finite sum added to it later would
// still not be a finite number.
TEST_F(Fuel, FoodThatIsNotANumberIsNotAdded) {
  makeDriver();
  addFuel(std::numeric_limits<double>::quiet_NaN());
  addFuel(std::numeric_limits<double>::infinity());
  EXPECT_EQ(drive->getCurrentFuel(), 100.0);
}

TEST_F(Fuel, TheRefillAtTheStartOfPlayFillsToTheMaximumAndReportsAtOnce) {
  makeDriver();
  setFuel(12.5);
  log.clear();
  owner->sendMessage(fm::RefillFuelMessage());
  EXPECT_EQ(drive->getCurrentFuel(), 150.0);
  // Exactly one report, sent without a frame being run, so listeners do not wait for the next step
  // to learn of the full tank.
  EXPECT_EQ(fuelReports<fm::FuelReportMessage>(), (std::vector<Report>{{150.0, 150.0}}));
}

TEST_F(Fuel, InVideoCaptureModeFlyingBurnsNothingAndTheFuelStillRegains) {
  makeDriver();
  strength(1.0, 2.0);
  conditions.setVideoCapture(true);
  takeOff(0.2);
  ASSERT_TRUE(drive->isFlying());
  // Only the regain of 0.4 x 0.2 is left; with the burn the result would be 95.08.
  EXPECT_NEAR(drive->getCurrentFuel(), 100.08, 1e-9);
}

struct BadStrength {
  const char* what;
  double maximum;
};

class UnusableStrengthMaximum : public DriveFixture, public ::testing::WithParamInterface<BadStrength> {};

// The two halves of a strength report are judged separately: the current strength of 0.5 is taken
// even though the maximum beside it is refused. The rates from the earlier maximum of 5 stay in
// force, so 0.2 seconds of flight give 100 - 2 + 0.2 = 98.2.
TEST_P(UnusableStrengthMaximum, LeavesTheRatesAsTheyWere) {
  makeDriver();
  strength(1.0, 5.0);
  strength(0.5, GetParam().maximum);
  EXPECT_EQ(drive->getFuelTank().regainRate, 1.0) << GetParam().what;
  EXPECT_EQ(drive->getFuelTank().burnRate, 10.0) << GetParam().what;
  EXPECT_EQ(drive->getStrengthMax(), 5.0) << GetParam().what;
  EXPECT_EQ(drive->getCurrentStrength(), 0.5) << GetParam().what;
  takeOff(0.2);
  EXPECT_NEAR(drive->getCurrentFuel(), 98.2, 1e-9) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Maxima, UnusableStrengthMaximum,
                         ::testing::Values(BadStrength{"zero", 0.0}, BadStrength{"negative", -2.0},
                                           BadStrength{"not a number", std::numeric_limits<double>::quiet_NaN()},
                                           BadStrength{"infinite", std::numeric_limits<double>::infinity()}));

}  // namespace fuel_test
