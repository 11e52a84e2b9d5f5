// The shaping of sticks and triggers, against the values the controller's
// receivers are tuned to.
#include <gtest/gtest.h>

#include "framework/input/StickShaping.h"

namespace stick_shaping_test {

using framework::input::applyAxisDeadZone;
using framework::input::applyStickDeadZone;
using framework::input::kStickDeadZone;
using framework::input::kStickMaximum;
using framework::input::kTriggerDeadZone;
using framework::input::kTriggerMaximum;

// One row of the stick table: a raw position and the pair the shaping must return for it. The
// expected numbers are rounded to six decimals, so they are compared with a tolerance.
struct StickCase {
  double rawX, rawY;
  double shapedX, shapedY;
};

class StickShapingTable : public ::testing::TestWithParam<StickCase> {};

// Runs once for each row, with the stick's own constants, so a change to either constant shows up
// here as well as a change to the formula.
TEST_P(StickShapingTable, ShapesBothAxes) {
  const StickCase& c = GetParam();
  const auto [x, y] = applyStickDeadZone(c.rawX, c.rawY, kStickDeadZone, kStickMaximum);
  EXPECT_NEAR(x, c.shapedX, 5e-5) << "raw (" << c.rawX << ", " << c.rawY << ")";
  EXPECT_NEAR(y, c.shapedY, 5e-5) << "raw (" << c.rawX << ", " << c.rawY << ")";
}

// The rows fit one formula per axis: take 5000 off the magnitude, divide by 18000, cube, and put
// the sign back. For 15000 that is 10000 / 18000 = 0.5556, cubed 0.171468; for 10001 it is 5001 /
// 18000, cubed 0.021446. The output therefore jumps at the edge of the dead zone instead of
// starting from 0.
INSTANTIATE_TEST_SUITE_P(
    Sticks, StickShapingTable,
    ::testing::Values(
        StickCase{0, 0, 0, 0},
        // Inside the radial dead zone although above the per-axis offset.
        StickCase{9000, 0, 0, 0},
        StickCase{7000, 7000, 0, 0},  // length 9899: still inside
        StickCase{10000, 0, 0, 0},    // on the edge counts as inside
        StickCase{0, 10001, 0, 0.021446},
        StickCase{15000, 0, 0.171468, 0},
        StickCase{-15000, 0, -0.171468, 0},
        StickCase{0, -20000, 0, -0.578704},
        // Length below 1: not renormalised.
        StickCase{20000, 20000, 0.578704, 0.578704},
        // Clamped at 23000 on each axis, cubed beyond 1, brought back to 1.
        StickCase{32767, 0, 1, 0},
        StickCase{28001, 0, 1, 0},
        StickCase{-32768, 32767, -0.707107, 0.707107},
        // A small second axis under the half offset is dropped.
        StickCase{15000, 4000, 0.171468, 0}));

struct TriggerCase {
  double raw;
  double shaped;
};

class TriggerShapingTable : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerShapingTable, ShapesTheTrigger) {
  const TriggerCase& c = GetParam();
  // A trigger is shaped as a stick whose second axis rests at 0, and that axis has to come back as
  // exactly 0.
  const auto [value, unused] = applyStickDeadZone(c.raw, 0.0, kTriggerDeadZone, kTriggerMaximum);
  EXPECT_NEAR(value, c.shaped, 1e-6) << "raw " << c.raw;
  EXPECT_EQ(unused, 0.0);
}

// The same formula with 5 taken off and 245 as divisor: 11 gives (6 / 245) cubed = 0.0000147, 128
// gives (123 / 245) cubed = 0.126537, and 250 is the first pull to reach 1.
INSTANTIATE_TEST_SUITE_P(Triggers, TriggerShapingTable,
                         ::testing::Values(TriggerCase{0, 0}, TriggerCase{10, 0}, TriggerCase{11, 0.0000147},
                                           TriggerCase{128, 0.126537}, TriggerCase{250, 1},
                                           TriggerCase{255, 1}));

TEST(TriggerShaping, GrowsWithThePullAndNeverPassesOne) {
  double last = 0.0;
  for (int raw = 0; raw <= 255; ++raw) {
    const double value = applyStickDeadZone(raw, 0.0, kTriggerDeadZone, kTriggerMaximum).first;
    EXPECT_GE(value, last) << "raw " << raw;
    EXPECT_LE(value, 1.0) << "raw " << raw;
    last = value;
  }
  // Without this check a shaping that returned 0 for each pull would pass the loop.
  EXPECT_EQ(last, 1.0);
}

// With the maximum equal to the dead zone the range to divide by is 0. The raw 500 lies outside
// the dead zone, so the test for rest alone does not catch this case.
TEST(StickShaping, AMaximumInsideTheDeadZoneGivesRestNotInfinity) {
  const auto [x, y] = applyStickDeadZone(500.0, 0.0, 100.0, 100.0);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
}

struct AxisCase {
  double raw;
  double shaped;
};

class AxisDeadZoneTable : public ::testing::TestWithParam<AxisCase> {};

// Unlike the stick shaping, this one takes off the whole dead zone and leaves the result in raw
// units: 15000 gives 5000, and from 28000 on the result stays at 18000.
TEST_P(AxisDeadZoneTable, MovesTowardZeroWithoutScaling) {
  EXPECT_DOUBLE_EQ(applyAxisDeadZone(GetParam().raw, 10000.0, 28000.0), GetParam().shaped);
}

INSTANTIATE_TEST_SUITE_P(Axis, AxisDeadZoneTable,
                         ::testing::Values(AxisCase{0, 0}, AxisCase{9999, 0}, AxisCase{-9999, 0},
                                           AxisCase{10000, 0}, AxisCase{15000, 5000}, AxisCase{-15000, -5000},
                                           AxisCase{28000, 18000}, AxisCase{30000, 18000},
                                           AxisCase{-32768, -18000}));

}  // namespace stick_shaping_test
