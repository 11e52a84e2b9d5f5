/*
 * Checks the plain functions that decide what an explosion does at a given moment, without any
 * entity, scene or clock. Elapsed time is first cut to whole milliseconds; that count and the
 * duration then give the sprite frame, the start of the drift and the end. The frame number is an
 * index into a table of texture offsets. The cases sit on both sides of each threshold and include
 * zero and not-a-number input. The crater factor depends on the radius alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/weapons/explosions/ExplosionTiming.h"

namespace {

using grelk::explosionFrameAt;

TEST(ExplosionFrameTable, HoldsTheSixtyFourCellsRowByRow) {
  // Entry k holds (k % 8) / 8 and (k / 8) / 8 with whole division: 9 is column 1 of row 1, so both
  // values are 0.125, and 63 is the last cell at 0.875 each.
  const auto& table = grelk::explosionFrameTable();
  ASSERT_EQ(table.size(), 64u);
  struct Case {
    int k;
    float u, v;
  };
  const Case cases[] = {{0, 0.0f, 0.0f}, {1, 0.125f, 0.0f}, {7, 0.875f, 0.0f}, {8, 0.0f, 0.125f},
                        {9, 0.125f, 0.125f}, {63, 0.875f, 0.875f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(table[std::size_t(c.k)].first, c.u) << "entry " << c.k;
    EXPECT_FLOAT_EQ(table[std::size_t(c.k)].second, c.v) << "entry " << c.k;
  }
}

TEST(ExplosionTiming, SixtyFourFramesOverTheDuration) {
  struct Case {
    std::int64_t elapsedMs;
    double durationMs;
    int frame;
  };
  // The frame is elapsed * 64 / duration, rounded down: 7 ms of 400 gives 1.12, so frame 1, and
  // 399 ms gives 63.84, so 63. Before the start, from the full duration on, and for a zero
  // duration the answer is -1, which must not be used as a table index.
  const Case cases[] = {
      {-1, 800.0, -1}, {0, 800.0, 0},    {12, 800.0, 0},   {13, 800.0, 1},  {400, 800.0, 32},
      {787, 800.0, 62}, {788, 800.0, 63}, {799, 800.0, 63}, {800, 800.0, -1}, {5000, 800.0, -1},
      {0, 400.0, 0},   {6, 400.0, 0},    {7, 400.0, 1},    {399, 400.0, 63}, {0, 0.0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(explosionFrameAt(c.elapsedMs, c.durationMs), c.frame)
        << c.elapsedMs << " ms of " << c.durationMs << " ms";
  }
  EXPECT_EQ(explosionFrameAt(10, std::numeric_limits<double>::quiet_NaN()), -1);
}

TEST(ExplosionTiming, BodyAfterHalfTimeAndEndAfterTheDuration) {
  struct Case {
    std::int64_t elapsedMs;
    double durationMs;
    bool smoke;
    bool moving;
    bool ended;
  };
  // Both limits are strict, so at exactly 800 ms there is no frame any more but the explosion has
  // not ended yet. Smoke moves from 0 ms.
  const Case cases[] = {
      {0, 800.0, false, false, false},   {400, 800.0, false, false, false}, {401, 800.0, false, true, false},
      {800, 800.0, false, true, false},  {801, 800.0, false, true, true},   {0, 800.0, true, true, false},
      {150, 300.0, false, false, false}, {151, 300.0, false, true, false},  {301, 300.0, false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grelk::explosionStartsMoving(c.elapsedMs, c.durationMs, c.smoke), c.moving)
        << c.elapsedMs << " ms of " << c.durationMs << " ms, smoke " << c.smoke;
    EXPECT_EQ(grelk::explosionHasEnded(c.elapsedMs, c.durationMs), c.ended)
        << c.elapsedMs << " ms of " << c.durationMs << " ms";
  }
  EXPECT_TRUE(grelk::explosionHasEnded(0, std::numeric_limits<double>::quiet_NaN()))
      << "a duration that is not a number must not keep the explosion for ever";
}

TEST(ExplosionTiming, ElapsedMillisecondsTruncate) {
  // 0.9 ms becomes 0 and 401.9 ms becomes 401. A clock half a millisecond behind the start gives
  // 0, where rounding down would give -1.
  EXPECT_EQ(grelk::elapsedMilliseconds(10.0, 10.0009), 0);
  EXPECT_EQ(grelk::elapsedMilliseconds(10.0, 10.4019), 401);
  EXPECT_EQ(grelk::elapsedMilliseconds(10.0, 9.9995), 0) << "towards zero";
  EXPECT_EQ(grelk::elapsedMilliseconds(std::numeric_limits<double>::quiet_NaN(), 3.0), 0);
}

TEST(CraterFactor, TwiceTheRadiusNeverBelowTwo) {
  struct Case {
    double radius, factor;
  };
  // 0.99 doubles to 1.98 and is raised to 2; from radius 1 on the doubled value stands, as 1.4
  // gives 2.8.
  const Case cases[] = {{0.4, 2.0}, {0.8, 2.0}, {0.99, 2.0}, {1.0, 2.0}, {1.4, 2.8}, {1.6, 3.2}, {4.0, 8.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(grelk::craterFactorForRadius(c.radius), c.factor) << c.radius;
}

}  // namespace
