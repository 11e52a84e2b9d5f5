// The rules of the chunk jobs, without threads or an engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "game/world/ChunkJobs.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::LayerChoice;
using grelk::LoadingExtent;

TEST(LoadingExtentRule, WidensWithTheIslandColumn) {
  struct Case {
    std::int32_t column;
    LoadingExtent extent;
  };
  // The columns stand in pairs on both sides of each step: 9 to 10 takes x from 4 to 14, 37 to 38
  // takes it to 16, and 99 to 100 takes it to 22. Only x changes; y and z hold 4 and 12 in every
  // row.
  const Case cases[] = {{-50, {4, 4, 12}},  {9, {4, 4, 12}},    {10, {14, 4, 12}},  {37, {14, 4, 12}},
                        {38, {16, 4, 12}},  {99, {16, 4, 12}},  {100, {22, 4, 12}}, {INT32_MAX, {22, 4, 12}},
                        {INT32_MIN, {4, 4, 12}}};
  for (const auto& c : cases) {
    const LoadingExtent got = grelk::loadingExtentFor(c.column);
    EXPECT_TRUE(got == c.extent) << "column " << c.column << " gave " << got.x << "," << got.y << "," << got.z;
  }
}

TEST(LevelOfDetailRule, BandsOfSquaredDistance) {
  struct Case {
    std::int64_t d;
    LayerChoice layers;
  };
  // The bands are given in squared distance, so no root is needed: they begin at 16, 25, 64, 256
  // and 289, the squares of 4, 5, 8, 16 and 17 chunks. Each start is paired with the value just
  // below it.
  const Case cases[] = {{0, {1, 0}},   {15, {1, 0}},  {16, {2, 1}},  {24, {2, 1}},  {25, {2, 0}},  {63, {2, 0}},
                        {64, {4, 2}},  {255, {4, 2}}, {256, {4, 8}}, {288, {4, 8}}, {289, {8, 0}}, {1 << 30, {8, 0}}};
  for (const auto& c : cases) {
    const LayerChoice got = grelk::levelOfDetailFor(c.d);
    EXPECT_TRUE(got == c.layers) << "D " << c.d << " gave " << got.first << "," << got.second;
  }
}

TEST(SquaredChunkDistance, IntegerAndSafeAtTheEndsOfTheRange) {
  // The differences are -3, 4 and 0, so the sum is 9 + 16 + 0 = 25.
  EXPECT_EQ(grelk::squaredChunkDistance(ChunkIndex(1, 2, 3, 0), ChunkIndex(4, -2, 3, 0)), 25);
  EXPECT_EQ(grelk::squaredChunkDistance(ChunkIndex(0, 0, 0, 0), ChunkIndex(0, 0, 0, 7)), 0) << "w plays no part";
  // Each axis differs by 2^32 - 1, which does not fit 32 bits, and its square does not fit a
  // signed 64-bit integer either. Widening the subtraction alone is therefore not enough, and the
  // test asks only that the result land in the last band.
  const ChunkIndex low(INT32_MIN, INT32_MIN, INT32_MIN, 0), high(INT32_MAX, INT32_MAX, INT32_MAX, 0);
  const std::int64_t d = grelk::squaredChunkDistance(low, high);
  EXPECT_GT(d, 289) << "opposite ends of the range are far, not wrapped round";
  EXPECT_TRUE(grelk::levelOfDetailFor(d) == (LayerChoice{8, 0}));
}

TEST(CraterReachRule, GrowsByOneChunkPerNineUnits) {
  struct Case {
    double factor;
    int reach;
  };
  // The rows fit 2 plus the whole part of factor / 9: 17.99 gives 2 + 1 = 3, 18 gives 4 and -9
  // gives 1. Large negative factors stop at 0.
  const Case cases[] = {{0.0, 2},  {2.0, 2},  {8.99, 2}, {9.0, 3},   {17.99, 3},
                        {18.0, 4}, {27.0, 5}, {-9.0, 1}, {-18.0, 0}, {-1e9, 0}};
  for (const auto& c : cases) EXPECT_EQ(grelk::craterReach(c.factor), c.reach) << "factor " << c.factor;
  // NaN fails every ordered comparison, so limits alone need not catch it, and converting it to an
  // int is undefined. It must give the same reach as a factor of 0.
  EXPECT_EQ(grelk::craterReach(std::numeric_limits<double>::quiet_NaN()), 2);
  EXPECT_EQ(grelk::craterReach(1e300), grelk::kMaxCraterReach) << "a wild radius is held to the largest reach";
  EXPECT_EQ(grelk::craterReach(std::numeric_limits<double>::infinity()), grelk::kMaxCraterReach);
  // By the step of nine this would be 2 + 4 = 6, so the line holds only while kMaxCraterReach is
  // at most 6; the 27.0 row needs it to be at least 5.
  EXPECT_EQ(grelk::craterReach(36.0), grelk::kMaxCraterReach);
}

TEST(CraterReachRule, OnlyFiniteCratersAreDug) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const framework::GrelkVector<4, double, 0> centre(1.0, 2.0, 3.0, 0.0);
  EXPECT_TRUE(grelk::isDiggableCrater(3.2, centre));
  EXPECT_FALSE(grelk::isDiggableCrater(nan, centre));
  EXPECT_FALSE(grelk::isDiggableCrater(inf, centre));
  EXPECT_FALSE(grelk::isDiggableCrater(-inf, centre));
  // One coordinate is bad at a time while the radius is good, so a check that skipped an axis
  // would fail on one of these three lines.
  EXPECT_FALSE(grelk::isDiggableCrater(2.0, framework::GrelkVector<4, double, 0>(nan, 0.0, 0.0, 0.0)));
  EXPECT_FALSE(grelk::isDiggableCrater(2.0, framework::GrelkVector<4, double, 0>(0.0, inf, 0.0, 0.0)));
  EXPECT_FALSE(grelk::isDiggableCrater(2.0, framework::GrelkVector<4, double, 0>(0.0, 0.0, -inf, 0.0)));
}

TEST(MissingChunks, WalkLeavesOutTheEndsOfXAndSortsNearestFirst) {
  const ChunkIndex s(4, 0, -1, 0);
  // The first entry is the centre itself, which puts the nearest missing chunk at squared distance
  // 1. The second is a corner of the walk, offset 1, 2, 2, so both really reduce the count.
  const std::set<ChunkIndex> loaded = {ChunkIndex(4, 0, -1, 0), ChunkIndex(5, 2, 1, 0)};
  const auto missing = grelk::missingChunksAround(
      s, LoadingExtent{2, 2, 2}, [&](const ChunkIndex& i) { return loaded.count(i) != 0; });
  // Three columns of x times 5 times 5 make 75. This is an ASSERT because missing.front() below
  // needs a filled vector.
  ASSERT_EQ(missing.size(), 75u - 2u) << "x from s-1 to s+1, y and z from s-2 to s+2, minus the loaded";

  std::set<ChunkIndex> seen;
  // Starting below any squared distance lets the first chunk pass; equal distances may follow each
  // other in any order.
  std::int64_t last = -1;
  for (const auto& i : missing) {
    EXPECT_GE(i.x, 3);
    EXPECT_LE(i.x, 5);
    EXPECT_GE(i.y, -2);
    EXPECT_LE(i.y, 2);
    EXPECT_GE(i.z, -3);
    EXPECT_LE(i.z, 1);
    EXPECT_EQ(i.w, 0);
    EXPECT_EQ(loaded.count(i), 0u);
    EXPECT_TRUE(seen.insert(i).second) << "each index once: " << i;
    const std::int64_t d = grelk::squaredChunkDistance(i, s);
    EXPECT_GE(d, last) << "nearest first";
    last = d;
  }
  EXPECT_EQ(grelk::squaredChunkDistance(missing.front(), s), 1);

  const auto none = grelk::missingChunksAround(s, LoadingExtent{0, 0, 0}, [](const ChunkIndex&) { return false; });
  EXPECT_TRUE(none.empty()) << "an x extent of 0 leaves no column";
}

TEST(MissingChunks, StaysInsideTheIndexRange) {
  // The walk would step past the top of x and the bottom of y, so a 32-bit counter would overflow.
  // The z extent of 0 still leaves one layer, giving 2 x 2 x 1 = 4.
  const ChunkIndex edge(INT32_MAX, INT32_MIN, 0, 0);
  const auto missing =
      grelk::missingChunksAround(edge, LoadingExtent{2, 1, 0}, [](const ChunkIndex&) { return false; });
  // x: MAX - 1 and MAX (MAX + 1 does not exist); y: MIN and MIN + 1.
  EXPECT_EQ(missing.size(), 4u);
  for (const auto& i : missing) {
    EXPECT_GE(i.x, INT32_MAX - 1);
    EXPECT_LE(i.y, INT32_MIN + 1);
  }
}

TEST(FarChunks, DroppedOnlyBeyondTheExtentsLength) {
  const ChunkIndex s(0, 0, 0, 0);
  const LoadingExtent extent{2, 2, 2};  // length squared 12
  struct Case {
    ChunkIndex index;
    bool far;
  };
  // The limit is a sphere, not a box: 2,2,2 has squared length 12 and stays, 3,2,0 has 13 and
  // goes, while 0,0,-3 has only 9 and stays although it is past the z extent.
  const Case cases[] = {{ChunkIndex(2, 2, 2, 0), false},  {ChunkIndex(3, 2, 0, 0), true},
                        {ChunkIndex(0, 0, -3, 0), false}, {ChunkIndex(0, 0, 4, 0), true},
                        {ChunkIndex(-2, -2, 2, 0), false}, {ChunkIndex(INT32_MIN, 0, 0, 0), true}};
  for (const auto& c : cases) EXPECT_EQ(grelk::isBeyondExtent(c.index, s, extent), c.far) << c.index;
}

// The bridge box by brute force: every whole-unit probe of the grown box
// and the chunk holding it.
std::set<ChunkIndex> probedChunks(const Vector4d& a, const Vector4d& b) {
  std::set<ChunkIndex> chunks;
  const Vector4d lo(std::min(a.x, b.x) - 8, std::min(a.y, b.y) - 8, std::min(a.z, b.z) - 8, 0);
  const Vector4d hi(std::max(a.x, b.x) + 8, std::max(a.y, b.y) + 8, std::max(a.z, b.z) + 8, 0);
  // The upper bound is left out: for both ends at 7.5 the probes run from -0.5 to 14.5, and 15.5
  // is not probed.
  for (double x = lo.x; x < hi.x; x += 1.0) {
    for (double y = lo.y; y < hi.y; y += 1.0) {
      for (double z = lo.z; z < hi.z; z += 1.0) chunks.insert(framework::math::worldToChunkIndex(Vector4d(x, y, z, 0)));
    }
  }
  return chunks;
}

TEST(BridgeBox, HoldsExactlyTheChunksOfTheProbes) {
  // The pairs include ends in mixed order on the axes, two equal ends, and coordinates on or just
  // beside a half.
  const std::pair<Vector4d, Vector4d> ends[] = {
      {Vector4d(0, 0, 0, 0), Vector4d(10, 0, 0, 0)},
      {Vector4d(3.2, 1.7, -4.1, 0), Vector4d(-6.6, 9.5, 2.25, 0)},
      {Vector4d(7.5, 7.5, 7.5, 0), Vector4d(7.5, 7.5, 7.5, 0)},
      {Vector4d(-0.5, -8.5, 15.49, 0), Vector4d(0.5, 8.5, -15.5, 0)},
      {Vector4d(100.25, 3, 3, 0), Vector4d(131.75, 3, 3, 0)}};
  for (const auto& [a, b] : ends) {
    ChunkIndex low, high;
    ASSERT_TRUE(grelk::bridgeChunkBox(a, b, low, high));
    std::set<ChunkIndex> box;
    for (int x = low.x; x <= high.x; ++x) {
      for (int y = low.y; y <= high.y; ++y) {
        for (int z = low.z; z <= high.z; ++z) box.insert(ChunkIndex(x, y, z, 0));
      }
    }
    // Comparing whole sets catches a box that is too large as well as one that misses a chunk.
    EXPECT_EQ(box, probedChunks(a, b)) << "ends " << a << " and " << b;
  }
  ChunkIndex low, high;
  // The bad value sits in the first end here and in the second end below, so both arguments have
  // to be checked.
  EXPECT_FALSE(grelk::bridgeChunkBox(Vector4d(std::nan(""), 0, 0, 0), Vector4d(), low, high));
  const Vector4d endless(0, std::numeric_limits<double>::infinity(), 0, 0);
  EXPECT_FALSE(grelk::bridgeChunkBox(Vector4d(), endless, low, high));
}

}  // namespace
