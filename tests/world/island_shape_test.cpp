/*
 * Compares the density functions of the island shapes with formulas and constants written out by
 * hand, where negative values are ground and positive ones air. The shape tests build parameters
 * from a middle and a size, then sample at offsets chosen on either side of the borders where a
 * shape changes its formula. The last test takes the whole path through a real island: joining the
 * world gives it a number, the number picks the shape, and the filled layer has to agree with
 * direct calls at each sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/world/GridStructure.h"
#include "game/world/IslandShapes.h"
#include "game/world/SimplexNoise.h"
#include "tests/world/IslandTestSupport.h"

// Equal but for the rounding of the last bits.
#define EXPECT_CLOSE(a, b) EXPECT_NEAR(a, b, 1e-9)
// The ASSERT form ends the test at the first miss, so one wrong formula is not reported again for
// each sample of a layer.
#define ASSERT_CLOSE(a, b) ASSERT_NEAR(a, b, 1e-9)

namespace {

using framework::Vector4d;
using grelk::IslandShape;
using grelk::islandShapeDensity;
using grelk::IslandShapeParameters;
using grelk::simplexNoise2d;
using grelk::simplexNoise3d;

// The fill test at the end also compares a real island with these values, so octaves, persistence
// and scale have to match what the island itself uses.
IslandShapeParameters island(const Vector4d& middle, double size) {
  IslandShapeParameters p;
  p.middle = middle;
  p.size = size;
  p.octaves = 1.5;
  p.persistence = 30.0;
  p.scale = 0.03;
  return p;
}

// The sample at an offset from the middle.
Vector4d at(const IslandShapeParameters& i, double dx, double dy, double dz) {
  return Vector4d(i.middle.x + dx, i.middle.y + dy, i.middle.z + dz, 0.0);
}

// The expected surface where a shape adds two noises: a broad one at half the scale with 20 more
// persistence, and a finer one with the plain parameters. The last term makes the density grow by
// k for each unit of height, so the ground ends and air begins further up.
double top(const IslandShapeParameters& i, const Vector4d& p, double k) {
  return simplexNoise2d(i.octaves, i.persistence + 20.0, i.scale / 2.0, p.x, p.z) +
         simplexNoise2d(i.octaves, i.persistence, i.scale, p.x, p.z) + (p.y - i.middle.y) * k;
}

TEST(IslandShapeTest, NumbersChooseTheirShapes) {
  struct Case {
    int number;
    bool random;
    IslandShape shape;
  };
  // The random flag wins over the number: 3 gives Three without it and Random with it. Numbers
  // outside 1 to 7, -1 included, fall back to Default.
  const Case cases[] = {{1, false, IslandShape::One},       {2, false, IslandShape::Two},
                        {3, false, IslandShape::Three},     {4, false, IslandShape::Four},
                        {5, false, IslandShape::Five},      {6, false, IslandShape::Six},
                        {7, false, IslandShape::Seven},     {0, false, IslandShape::Default},
                        {8, false, IslandShape::Default},   {15, false, IslandShape::Default},
                        {-1, true, IslandShape::Random},    {3, true, IslandShape::Random},
                        {-1, false, IslandShape::Default}};
  for (const Case& c : cases) {
    EXPECT_EQ(grelk::islandShapeFor(c.number, c.random), c.shape) << c.number << (c.random ? " random" : "");
  }
}

// The layered shapes (default, 4, 7): surface noise from d.y = -2 up, a
// solid layer of -1 between -3 and -2, a cone below, and the rim beyond R.
TEST(IslandShapeTest, TheDefaultShapeSwitchesFormulaAtItsEdges) {
  const auto i = island(Vector4d(448, 0, 0, 0), 64);
  const double r = 64 / 2.2;

  // The border itself belongs to the surface formula: d.y = -2 already takes the noise, while -2.5
  // is in the solid layer.
  const Vector4d surface = at(i, 3.0, -2.0, 1.0);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Default, i, surface), top(i, surface, 1.0 / 3.0));
  EXPECT_EQ(islandShapeDensity(IslandShape::Default, i, at(i, 3.0, -2.5, 1.0)), -1.0);
  EXPECT_EQ(islandShapeDensity(IslandShape::Default, i, at(i, 3.0, -3.0, 1.0)), -1.0)
      << "the cone starts below -3 only";

  // Offsets 4 and 3 make the horizontal distance u exactly 5. At d.y = -10 the cone is 7 below its
  // start, so its radius has shrunk to 1 - 0.35 = 0.65 of R, and its noise runs at three times the
  // base scale (0.09).
  const Vector4d cone = at(i, 4.0, -10.0, 3.0);
  const double u = 5.0;
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Default, i, cone),
                   u - (1.0 + 0.05 * (-7.0)) * r + simplexNoise3d(1.5, 30.0, 0.09, cone.x, cone.y, cone.z));

  // Outside the radius the rim pushes the solid layer into the air.
  const double far = r + 3.0;
  // Three units beyond the radius the rim adds 3 * 3 = 9 to the layer's -1, which gives 8, well
  // into the air.
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Default, i, at(i, far, -2.5, 0.0)), -1.0 + 9.0);
}

TEST(IslandShapeTest, IslandSevenIsNarrowerAndIslandFourFlatter) {
  const auto i = island(Vector4d(448, 0, 0, 0), 64);
  // Between s/3 and s/2.2 island 7 is already rim, the default not yet.
  const double u = 25.0;
  EXPECT_EQ(islandShapeDensity(IslandShape::Default, i, at(i, u, -2.5, 0.0)), -1.0);
  // 64 / 3 is about 21.3 and 64 / 2.2 about 29.1, so u = 25 lies between the two radii. Island 7
  // gets about 3.67 squared, or 13.4, on top of -1.
  const double r7 = 64 / 3.0;
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Seven, i, at(i, u, -2.5, 0.0)), -1.0 + (r7 - u) * (r7 - u));

  // Island 4 has a single noise with 50 more persistence, and a slope of 0.1 per unit of height
  // where the default has 1/3. Its solid layer lies at the same depth as the default's.
  const Vector4d p = at(i, 2.0, -2.0, 2.0);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Four, i, p),
                   simplexNoise2d(1.5, 80.0, 0.03, p.x, p.z) + 0.1 * -2.0);
  EXPECT_EQ(islandShapeDensity(IslandShape::Four, i, at(i, 2.0, -2.5, 2.0)), -1.0);
}

TEST(IslandShapeTest, RandomIslandsAreClampedCones) {
  auto i = island(Vector4d(35.5, 0, 67.5, 0), 8);
  i.persistence = 50.0;
  // R is 3.2. At d.y = -2.5 the cone factor is 1 - 0.5 / 5 = 0.9, so on the axis the raw value is
  // -2.88 and the clamp lifts it to -0.5.
  const double r = 0.4 * 8;
  // Just below the top the cone is deep inside: clamped to -0.5.
  EXPECT_EQ(islandShapeDensity(IslandShape::Random, i, at(i, 0.0, -2.5, 0.0)), -0.5);
  // Lower down it narrows: u - (1 + (d.y + 2) / (0.1 pers)) R.
  const double dy = -12.0;
  // The factor is 1 - 10 / 5 = -1 here, so the value is 1 + 3.2 = 4.2: air, with the clamp out of
  // play.
  const double expected = 1.0 - (1.0 + (dy + 2.0) / 5.0) * r;
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Random, i, at(i, 1.0, dy, 0.0)), std::max(expected, -0.5));
  // Beyond the radius: the cone (u - 0.9 R) plus the rim.
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Random, i, at(i, 0.0, -2.5, 5.0)),
               5.0 - 0.9 * r + (r - 5.0) * (r - 5.0));
  // Above the layer one noise with the unchanged persistence is used, and the lower clamp of -0.5
  // holds there too.
  const Vector4d p = at(i, 1.0, 1.0, 1.0);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Random, i, p),
                   std::max(simplexNoise2d(1.5, 50.0, 0.03, p.x, p.z) + 1.0 / 3.0, -0.5));
}

TEST(IslandShapeTest, TheStartIslandHasAChamberAndAFlatTop) {
  const auto i = island(Vector4d(16, 0, 0, 0), 32);
  struct Case {
    Vector4d offset;
    double value;
    const char* what;
  };
  // For the top, offsets 3 and 4 make u = 5, and with middle.y at 0 the value is 2 * 5 - 15 = -5,
  // which is ground. The chamber is the reverse of its surroundings: air at 1 inside walls and
  // floor of -1.
  const Case cases[] = {
      {Vector4d(0, -2, 0, 0), 1.0, "inside the chamber"},
      {Vector4d(4.5, -3.5, -4.5, 0), 1.0, "chamber corner"},
      {Vector4d(6, -2, 0, 0), -1.0, "beside the chamber"},
      {Vector4d(0, -4.5, 0, 0), -1.0, "below the chamber"},
      {Vector4d(3, 2, 4, 0), 2.0 * 5.0 - 15.0, "the top: (d.y - middle.y/2) u - 15"},
      {Vector4d(16.5, 0, 0, 0), 1.0, "beyond u 16"},
      {Vector4d(0, -50.5, 0, 0), 1.0, "below -50"},
  };
  for (const Case& c : cases) {
    EXPECT_CLOSE(islandShapeDensity(IslandShape::One, i, at(i, c.offset.x, c.offset.y, c.offset.z)), c.value)
        << c.what;
  }
}

TEST(IslandShapeTest, ColumnsStandWhereTheirIslandsPutThem) {
  const auto two = island(Vector4d(56, 0, 0, 0), 32);
  // The four columns of island 2 stand a quarter of the size off the middle.
  for (const double sx : {-8.0, 8.0}) {
    for (const double sz : {-8.0, 8.0}) {
      // The half-unit shift samples inside the column rather than on its axis. With size 32 a
      // quarter is 8, so both signs in x and z reach all four columns.
      EXPECT_EQ(islandShapeDensity(IslandShape::Two, two, at(two, sx + 0.5, 5.0, sz - 0.5)), -1.0);
      EXPECT_EQ(islandShapeDensity(IslandShape::Two, two, at(two, sx, 12.0, sz)), 1.0) << "above its top";
    }
  }
  EXPECT_EQ(islandShapeDensity(IslandShape::Two, two, at(two, 0, -50.5, 0)), 1.0);
  // Between the columns, island 2 has the same two-noise surface as the default shape.
  const Vector4d open = at(two, 0.0, 3.0, 0.0);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Two, two, open), top(two, open, 1.0 / 3.0));

  // Island 3 has one column at +s/4 in x and z, wider above y 9.
  const auto three = island(Vector4d(96, 0, 0, 0), 32);
  // Half a unit off the axis at 8 the sample is inside the narrow part. Besides the noise at five
  // times the scale, the value has a term of 0.1 * persistence / d.y, here 0.6, which fades with
  // height.
  const Vector4d column = at(three, 8.5, 5.0, 8.5);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Three, three, column),
                   -1.0 + simplexNoise3d(1.5, 30.0, 0.15, column.x, column.y, column.z) + 0.1 * 30.0 / 5.0);
  const Vector4d wideTop = at(three, 9.5, 9.5, 9.5);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Three, three, wideTop),
                   -1.0 + simplexNoise3d(1.5, 30.0, 0.15, wideTop.x, wideTop.y, wideTop.z) + 0.1 * 30.0 / 9.5)
      << "wider above y 9";
  // Only the base changes across the top, from -1 to 1; the noise and the fading term stay in the
  // sum.
  const Vector4d aboveTop = at(three, 9.5, 10.5, 9.5);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Three, three, aboveTop),
                   1.0 + simplexNoise3d(1.5, 30.0, 0.15, aboveTop.x, aboveTop.y, aboveTop.z) + 0.1 * 30.0 / 10.5);
}

TEST(IslandShapeTest, IslandSixHasAShaftAboveAHall) {
  const auto i = island(Vector4d(328, 0, 0, 0), 48);
  EXPECT_EQ(islandShapeDensity(IslandShape::Six, i, at(i, 0, -12, 0)), 1.0);
  EXPECT_EQ(islandShapeDensity(IslandShape::Six, i, at(i, 8, -14, 0)), 1.0) << "the hall is wide";
  // The same x offset of 8 is air in the hall at d.y = -14 but ground at -8, because the shaft
  // does not reach that far sideways.
  EXPECT_LT(islandShapeDensity(IslandShape::Six, i, at(i, 8, -8, 0)), 0.0) << "the shaft is narrow";
  // High up, the surface takes twice the octaves and half the scale, lowered by 0.3, and rises by
  // a full 1 per unit of height.
  const Vector4d high = at(i, 2.0, 7.0, 1.0);
  EXPECT_CLOSE(islandShapeDensity(IslandShape::Six, i, high),
                   simplexNoise2d(3.0, 30.0, 0.015, high.x, high.z) - 0.3 + 7.0);
}

// Island 5 is a field of flat platforms: every value is air, terrain (-1)
// or the thin 0.1 between platforms, terrain only in the platform cells of
// each 8-cube and never more than 24 from the middle.
TEST(IslandShapeTest, IslandFiveIsMadeOfPlatforms) {
  const auto i = island(Vector4d(248, 0, 0, 0), 48);
  int terrain = 0;
  // The scan reaches well past 24 on both sides in x and z, so the distance checks below also see
  // places where ground would be wrong. Half-unit positions keep the samples off the cell borders.
  for (double x = 248 - 40.5; x < 248 + 40; x += 1.0) {
    for (double y = -6.5; y < 14; y += 1.0) {
      for (double z = -30.5; z < 30; z += 1.0) {
        const double v = islandShapeDensity(IslandShape::Five, i, Vector4d(x, y, z, 0));
        ASSERT_TRUE(v == 1.0 || v == 0.1 || v == -1.0) << v;
        if (v != -1.0) continue;
        ++terrain;
        // Cells are counted from the world's origin, not the island's middle, and fabs mirrors
        // them at zero: z = -2.5 and z = 2.5 both give 2.
        const int ax = static_cast<int>(std::fabs(x)) % 8;
        const int ay = static_cast<int>(std::fabs(y)) % 8;
        const int az = static_cast<int>(std::fabs(z)) % 8;
        EXPECT_TRUE(ax >= 2 && ay >= 3 && ay <= 4 && az >= 2) << x << " " << y << " " << z;
        EXPECT_LE(std::fabs(x - 248), 24.0);
        EXPECT_LE(std::fabs(z), 24.0);
      }
    }
  }
  // Without this, an island with no ground at all would pass, since the checks above run for
  // ground samples alone.
  EXPECT_GT(terrain, 0) << "some platforms exist";
}

class IslandFillTest : public worldtest::IslandFixture {};

// The island picks its shape by the number it got on joining the world.
TEST_F(IslandFillTest, AnIslandFillsChunksWithTheShapeOfItsNumber) {
  struct Case {
    int number;
    bool random;
    IslandShape shape;
  };
  const Case cases[] = {{1, false, IslandShape::One},       {5, false, IslandShape::Five},
                        {7, false, IslandShape::Seven},     {0, false, IslandShape::Default},
                        {12, false, IslandShape::Default},  {9, true, IslandShape::Random}};
  const Vector4d middle(0, 0, 0, 0);
  for (const Case& c : cases) {
    // The number has to be on offer before onAddedToWorld, which is when the island looks it up by
    // this key.
    links->numbers = {{4, c.number}};  // |0 - 64/2| / 8
    auto isl = makeIsland(middle, 64, c.random);
    isl->onAddedToWorld();
    EXPECT_EQ(isl->getIslandNumber(), c.random ? -1 : c.number) << "a random island keeps -1";

    grelk::DensityLayer layer(grelk::ChunkIndex(0, -1, 0, 0));
    for (int s = 0; s < grelk::kSampleCount; ++s) {
      // The index runs fastest in z, then y, then x: s = 100 gives steps 1, 2 and 1, so (-3.5,
      // -6.5, 0.5). Heights from -8.5 to -0.5 take the default shape through cone, solid layer and
      // surface in one chunk. The island has to replace the starting w of 1.
      layer[s] = Vector4d(-4.5 + s / 81, -8.5 + (s / 9) % 9, -0.5 + s % 9, 1.0);
    }
    isl->generateIslandDensity(layer);
    IslandShapeParameters p = island(middle, 64);
    for (int s = 0; s < grelk::kSampleCount; ++s) {
      ASSERT_CLOSE(layer[s].w, islandShapeDensity(c.shape, p, layer[s])) << c.number << " sample " << s;
    }
  }
}

}  // namespace
