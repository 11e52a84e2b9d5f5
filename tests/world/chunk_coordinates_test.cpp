/*
 * Checks how world positions turn into chunk indices and then into cells of the block and density
 * grids. The grid tests build on the chunk rule: they take positions that worldToChunkIndex
 * assigns to a chunk and look them up in that chunk's layers. Chunks are 8 units wide and begin
 * half a unit below their corner, and the expected values follow from that shift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/math/ChunkCoordinates.h"
#include "game/world/GridStructure.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::BlockStructure;
using grelk::CellIndex;
using grelk::DensityLayer;
using framework::math::worldToChunkIndex;

struct AxisCase {
  double position;
  int chunk;
};

TEST(WorldToChunkIndex, FloorsHalfACellBelowEachBoundary) {
  // The index is floor((position + 0.5) / 8). So 7.49 gives 7.99 / 8 and chunk 0, 7.5 gives
  // exactly 1, and -16.6 gives -16.1 / 8, which floors to -3 where truncation would give -2.
  const AxisCase cases[] = {{0.0, 0},   {-0.5, 0},  {-0.6, -1}, {7.49, 0},  {7.5, 1},
                            {-16.5, -2}, {-16.6, -3}, {-0.51, -1}, {15.5, 2}, {1000.0, 125}};
  for (const auto& c : cases) {
    // Each axis on its own, with the others at positions of other chunks.
    EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(c.position, 0, 0, 0)).x, c.chunk) << c.position;
    EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(0, c.position, 8, 0)).y, c.chunk) << c.position;
    EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(-9, 0, c.position, 0)).z, c.chunk) << c.position;
  }
  EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(-0.5, 7.49, -0.51, 0)), ChunkIndex(0, 0, -1, 0));
  EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(-16.5, 0, 0, 0)), ChunkIndex(-2, 0, 0, 0));
  EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(3, 3, 3, 99)).w, 0);
}

TEST(WorldToChunkIndex, WildPositionsStayInTheIndexRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto low = std::numeric_limits<std::int32_t>::min();
  const auto high = std::numeric_limits<std::int32_t>::max();
  // NaN becomes 0 and the infinities become the ends of the range. Converting such doubles
  // straight to an integer is undefined in C++, so they must be handled before the cast.
  EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(nan, inf, -inf, 0)), ChunkIndex(0, high, low, 0));
  EXPECT_EQ(framework::math::worldToChunkIndex(Vector4d(1e300, -1e300, 0, 0)), ChunkIndex(high, low, 0, 0));
}

TEST(GridStructure, ElementsAreStoredZFastestThenYThenX) {
  DensityLayer layer(ChunkIndex(1, 2, 3, 0), grelk::kTerrainLayerOffset);
  EXPECT_EQ(DensityLayer::kElementCount, 729);
  EXPECT_EQ(DensityLayer::indexOf(1, 0, 0), 81);
  EXPECT_EQ(DensityLayer::indexOf(0, 1, 0), 9);
  EXPECT_EQ(DensityLayer::indexOf(8, 8, 8), 728);
  // Blocks have 8 cells a side against 9 samples, so the strides are 64 and 8: (1 * 8 + 2) * 8 + 3
  // = 83.
  EXPECT_EQ(BlockStructure::indexOf(1, 2, 3), 64 + 16 + 3);
  layer.at(2, 5, 7).w = -3.0;
  EXPECT_EQ(layer[(2 * 9 + 5) * 9 + 7].w, -3.0);
  for (int i = 0; i < DensityLayer::kElementCount; ++i) {
    if (i != (2 * 9 + 5) * 9 + 7) {
      ASSERT_EQ(layer[i], Vector4d()) << i;
    }
  }
  BlockStructure blocks(ChunkIndex(0, 0, 0, 0));
  for (int i = 0; i < BlockStructure::kElementCount; ++i) ASSERT_EQ(blocks[i].type, 0);
}

// Every position that framework::math::worldToChunkIndex puts in a chunk maps to a cell the
// chunk has: 0..7 in the block layer and 0..8 in a density layer.
TEST(GridStructure, CellLookupsOfPositionsInsideTheChunkStayInRange) {
  const ChunkIndex chunks[] = {ChunkIndex(0, 0, 0, 0), ChunkIndex(-3, 1, -1, 0), ChunkIndex(5, -2, 7, 0)};
  for (const auto& chunk : chunks) {
    DensityLayer density(chunk, grelk::kTerrainLayerOffset);
    BlockStructure blocks(chunk);
    const Vector4d corner = framework::math::chunkCorner(chunk);
    bool sawSample8 = false;
    // The step is a power of two, so the x and z offsets are exact, starting right on the lower
    // face. The y offset runs the other way, from 7.4999 down to about -0.44, so the axes take
    // different values.
    for (double d = -0.5; d < 7.5; d += 0.0625) {
      const Vector4d p = corner + Vector4d(d, 6.9999 - d, d, 0);
      ASSERT_EQ(framework::math::worldToChunkIndex(p), chunk);
      const CellIndex b = blocks.cellIndexOf(p);
      const CellIndex s = density.cellIndexOf(p);
      ASSERT_TRUE(BlockStructure::contains(b)) << b;
      ASSERT_TRUE(DensityLayer::contains(s)) << s;
      // Without this, the range check could pass even if no lookup ever reached the ninth sample.
      sawSample8 = sawSample8 || s.x == 8;
    }
    EXPECT_TRUE(sawSample8) << "positions near the upper face pick sample 8";
  }
}

TEST(GridStructure, NearestSampleAndContainingCell) {
  DensityLayer density(ChunkIndex(-1, 0, 2, 0), grelk::kTerrainLayerOffset);
  BlockStructure blocks(ChunkIndex(-1, 0, 2, 0));
  // Sample i of the terrain layer stands at corner + i - 0.5.
  const Vector4d p(-8 + 2.4, 0.1, 16 + 6.9, 0);
  // Adding the half-unit shift and rounding gives the sample: 2.4 becomes 2.9 and picks 3, 0.1
  // becomes 0.6 and picks 1, 6.9 becomes 7.4 and picks 7. Block cells are centred on whole
  // positions, so the same point lies in cell (2, 0, 7).
  EXPECT_EQ(density.cellIndexOf(p), CellIndex(3, 1, 7, 0));
  EXPECT_EQ(blocks.cellIndexOf(p), CellIndex(2, 0, 7, 0));
  EXPECT_EQ(BlockStructure::cellToWorld(CellIndex(2, 0, 7, 0), ChunkIndex(-1, 0, 2, 0)),
            CellIndex(-6, 0, 23, 0));
}

TEST(GridStructure, NeighbourChunksShareTheBoundarySamplePosition) {
  // Sample 0 of chunk m and sample 8 of chunk m - 1 lie at one world position.
  const Vector4d corner1 = framework::math::chunkCorner(ChunkIndex(1, 0, 0, 0));
  const Vector4d corner0 = framework::math::chunkCorner(ChunkIndex(0, 0, 0, 0));
  EXPECT_EQ(corner1 + Vector4d(0 - 0.5, 0, 0, 0), corner0 + Vector4d(8 - 0.5, 0, 0, 0));
}

}  // namespace
