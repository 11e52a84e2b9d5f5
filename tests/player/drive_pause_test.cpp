// Time the drive did not run through is not flight time: a menu, a stalled
// game, a program clock set back by a loaded world.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/player/DriveTimeStep.h"
#include "tests/player/DriveFixture.h"

namespace drive_pause_test {

using namespace player_test;
using grelk::DriveTimeStep;

class DrivePause : public DriveFixture {
 protected:
  // Flying at the starting strength: 25 burned and 0.4 regained a second.
  void flying() {
    // The strength report comes before take-off because without one both rates are zero and the
    // fuel would not move. The take-off frame at 0.1 is the time the next step is measured from.
    makeDriver();
    strength(1.0, 2.0);
    takeOff(0.1);
    ASSERT_TRUE(drive->isFlying());
  }
};

TEST_F(DrivePause, AMenuStopsTheDriveAndItsTimeIsNotBurnedAfterwards) {
  flying();
  const double before = drive->getCurrentFuel();
  conditions.setInMenu(true);
  log.clear();
  // Menu frames still move the clock on, so the frame at 60.05 counts from 60.0. Were the clock
  // left at 0.1, the gap of 59.95 would be cut to the longest step, and the check for 0.05 would
  // fail.
  frameAt(0.2);
  frameAt(60.0);
  EXPECT_EQ(log.size(), 0u) << "nothing at all happens in a menu";
  EXPECT_EQ(drive->getCurrentFuel(), before);

  conditions.setInMenu(false);
  frameAt(60.05);
  ASSERT_TRUE(drive->isFlying());
  const auto moves = log.of<fm::FlyMoveMessage>("owner");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].getTimeStep(), 0.05, 1e-9);
  EXPECT_NEAR(drive->getCurrentFuel(), before - 25 * 0.05 + 0.4 * 0.05, 1e-9);
}

TEST_F(DrivePause, AStalledGameCountsAtMostTheLongestStep) {
  flying();
  const double before = drive->getCurrentFuel();
  frameAt(30.0);
  const auto moves = log.of<fm::FlyMoveMessage>("owner");
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().getTimeStep(), DriveTimeStep::kLongestStep);
  EXPECT_NEAR(drive->getCurrentFuel(), before - (25 - 0.4) * DriveTimeStep::kLongestStep, 1e-9);
}

TEST_F(DrivePause, AClockSetBackCountsNothing) {
  flying();
  const double before = drive->getCurrentFuel();
  log.clear();
  // A negative step would turn burning into a gain, so the step is zero. The set-back time also
  // becomes the new base: -499.9 lies 0.1 after it and costs 2.46.
  frameAt(-500.0);
  EXPECT_EQ(log.of<fm::FlyMoveMessage>("owner").at(0).getTimeStep(), 0.0);
  EXPECT_EQ(drive->getCurrentFuel(), before);
  // From there on the clock counts again.
  frameAt(-499.9);
  EXPECT_NEAR(drive->getCurrentFuel(), before - (25 - 0.4) * 0.1, 1e-9);
}

// frames and inMenu run in parallel, while steps has entries only for frames outside the menu:
// four frames with one in the menu give three steps.
struct StepCase {
  const char* what;
  std::vector<double> frames;  // program times
  std::vector<bool> inMenu;    // frames the drive sat out
  std::vector<double> steps;   // the step of each frame that ran
};

TEST(DriveTimeStepRules, CountOnlyTimeBetweenTwoFramesThatRan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the last row the bad reading also wipes the base: 1.2 yields 0, not the 0.2 since 1.0, and
  // counting resumes at 1.3. In the longest-step row 0.45 - 0.2 just reaches the limit, and the
  // gap of 9.55 is cut to it.
  const std::vector<StepCase> cases = {
      {"the first frame counts from itself", {7.0, 7.1, 7.3}, {false, false, false}, {0.0, 0.1, 0.2}},
      {"a menu frame holds the clock", {1.0, 1.1, 9.0, 9.02}, {false, false, true, false}, {0.0, 0.1, 0.02}},
      {"a first frame in a menu starts the clock", {1.0, 1.02, 1.12}, {true, false, false}, {0.02, 0.1}},
      {"longest step", {0.0, 0.2, 0.45, 10.0}, {false, false, false, false}, {0.0, 0.2, 0.25, 0.25}},
      {"clock set back", {100.0, 50.0, 50.1}, {false, false, false}, {0.0, 0.0, 0.1}},
      {"a clock that is no number", {1.0, nan, 1.2, 1.3}, {false, false, false, false}, {0.0, 0.0, 0.0, 0.1}},
  };
  for (const StepCase& c : cases) {
    DriveTimeStep step;
    std::vector<double> steps;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      if (c.inMenu[i]) {
        step.holdAt(c.frames[i]);
      } else {
        steps.push_back(step.next(c.frames[i]));
      }
    }
    // Stops on a mismatch, because the loop below indexes c.steps by the position in steps.
    ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], c.steps[i], 1e-12) << c.what << " #" << i;
  }
}

}  // namespace drive_pause_test
