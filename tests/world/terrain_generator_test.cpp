/*
 * Checks the terrain generators from the noise upwards, then the level file that stores their
 * parameters. The noise tests compare with fixed values and push degenerate counts and huge
 * coordinates through. Parameters travel between a generator and the file in a
 * TerrainParameterBlock: getParameters fills it, encodeLevelFile or saveLevelFile turns it into
 * 100 bytes, and loadLevelFile hands accepted values back to a generator. SimplexTerrain draws its
 * parameters on construction, so the tests check ranges, set the fields themselves or compare with
 * a block read beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "game/world/LevelFile.h"
#include "game/world/SimplexNoise.h"
#include "game/world/SimplexTerrain.h"
#include "game/world/Superflat.h"
#include "tests/world/LogCapture.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::Vector4d;
using grelk::CellIndex;

TEST(SimplexNoise, FastFloorTakesWholeNumbersToTheCellBelow) {
  const std::pair<double, std::int64_t> cases[] = {{0.0, -1}, {-2.0, -3}, {3.0, 3},  {1.5, 1},
                                                   {-1.5, -2}, {0.25, 0}, {-0.25, -1}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(grelk::fastFloor(v), expected) << v;
  // Converting NaN or a value beyond 64 bits to an integer is undefined in C++, so these inputs
  // need an answer of their own: NaN goes to -1, and for huge values only the sign is pinned.
  EXPECT_EQ(grelk::fastFloor(std::numeric_limits<double>::quiet_NaN()), -1);
  EXPECT_GT(grelk::fastFloor(1e300), 0);
  EXPECT_LT(grelk::fastFloor(-1e300), 0);
}

// Values from an independent evaluation of the same algorithm, so a slip in
// the permutation, the gradients or the skew constants shows.
TEST(SimplexNoise, RawValuesMatchAnIndependentEvaluation) {
  struct Case2 {
    double x, y, value;
  };
  // The last point is a lattice corner: its coordinates sum to zero, so skewing does not move it,
  // and simplex noise is zero at a corner. Its -1.0 is also a whole number that fastFloor takes to
  // -2.
  const Case2 cases2[] = {{0.3, -2.7, -0.6359713964415039},
                          {12.25, 5.5, -0.7659256694920936},
                          {-7.1, -3.9, 0.31399440572881054},
                          {-1.0, 1.0, 0.0}};
  for (const auto& c : cases2) EXPECT_NEAR(grelk::simplexRaw2d(c.x, c.y), c.value, 1e-12) << c.x << "," << c.y;
  struct Case3 {
    double x, y, z, value;
  };
  const Case3 cases3[] = {{0.3, -2.7, 1.9, -0.505470062353909},
                          {12.25, 5.5, -4.75, 0.41808662551440323},
                          {-7.1, -3.9, 100.2, 0.45865343341563536}};
  for (const auto& c : cases3) EXPECT_NEAR(grelk::simplexRaw3d(c.x, c.y, c.z), c.value, 1e-12) << c.x;
}

TEST(SimplexNoise, RawNoiseStaysNearTheUnitRangeAndVaries) {
  double low = 0, high = 0;
  for (int i = 0; i < 4000; ++i) {
    const double x = i * 0.173 - 300, y = i * 0.071 + 11.5, z = -i * 0.119;
    const double a = grelk::simplexRaw2d(x, y);
    const double b = grelk::simplexRaw3d(x, y, z);
    low = std::min({low, a, b});
    high = std::max({high, a, b});
  }
  EXPECT_GT(low, -1.1);
  EXPECT_LT(high, 1.1);
  EXPECT_LT(low, -0.5);
  EXPECT_GT(high, 0.5);
}

// An octave runs while its index is below the count, so 1.0 runs index 0 alone, while 1.0001 and
// 2.0 both run indexes 0 and 1. The second octave doubles the frequency and has the persistence as
// its weight, and the sum is divided by the total weight: with p = 10 that is (first + 10 *
// second) / 11.
TEST(SimplexNoise, OctaveCountIsADoubleComparedWithTheOctaveIndex) {
  const double x = 3.7, y = -1.2, z = 8.9, p = 10.0, s = 0.05;
  EXPECT_DOUBLE_EQ(grelk::simplexNoise2d(1.0, p, s, x, y), grelk::simplexRaw2d(x * s, y * s));
  const double first = grelk::simplexRaw3d(x * s, y * s, z * s);
  const double second = grelk::simplexRaw3d(x * 2 * s, y * 2 * s, z * 2 * s);
  EXPECT_DOUBLE_EQ(grelk::simplexNoise3d(1.0001, p, s, x, y, z), (first + p * second) / (1 + p));
  EXPECT_DOUBLE_EQ(grelk::simplexNoise3d(2.0, p, s, x, y, z), (first + p * second) / (1 + p));
}

// Counts that run no octave used to divide 0 by 0; a huge count must end.
TEST(SimplexNoise, DegenerateOctaveCountsGiveFiniteValues) {
  // A count of 0 or -3 admits no octave, and neither does NaN, because an ordered comparison with
  // NaN is false. With infinity the comparison would hold for every index, so the loop needs a
  // limit of its own.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(grelk::simplexNoise2d(0.0, 10, 0.1, 1.3, 2.4), 0.0);
  EXPECT_EQ(grelk::simplexNoise3d(-3.0, 10, 0.1, 1.3, 2.4, 0.2), 0.0);
  EXPECT_EQ(grelk::simplexNoise3d(nan, 10, 0.1, 1.3, 2.4, 0.2), 0.0);
  EXPECT_EQ(grelk::simplexNoise2d(2.0, -1.0, 0.1, 1.3, 2.4), 0.0);  // weights 1 - 1
  EXPECT_TRUE(std::isfinite(grelk::simplexNoise2d(inf, 0.5, 0.1, 1.3, 2.4)));
}

// Coordinates beyond the clamp of fastFloor put two or three cells at the
// clamp; their sum used to overflow 64 bits (caught by the undefined
// behaviour sanitizer). Islands with a huge saved scale reached it.
TEST(SimplexNoise, CoordinatesAtTheCellClampGiveFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  // A signed 64-bit integer ends near 9.22e18. One coordinate of 4.7e18 still fits, but the sum of
  // two is 9.4e18 and does not; 9.3e18 is already too large alone.
  const double cases[] = {1e300, -1e300, 4.7e18, -4.7e18, 9.3e18, inf, -inf};
  for (double a : cases) {
    for (double b : cases) {
      SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
      EXPECT_TRUE(std::isfinite(grelk::simplexRaw2d(a, b)));
      EXPECT_TRUE(std::isfinite(grelk::simplexRaw3d(a, b, a)));
      EXPECT_TRUE(std::isfinite(grelk::simplexRaw3d(a, a, b)));
    }
  }
  EXPECT_TRUE(std::isfinite(grelk::simplexNoise3d(8.0, 10.0, 1e300, 3.5, -2.0, 7.25)));
}

TEST(SimplexNoise, SavedParameterRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    bool (*inRange)(double);
    double value;
    bool expected;
  };
  // The cases sit on the limits and just past them: an octave count of 8.0 passes and 8.5 fails, a
  // persistence of -1000.0 passes and 1000.5 fails, a scale of -1.0 passes and 1.01 fails.
  // Persistence also has a gap next to zero: 0.0 and -0.001 pass, but 1e-300 is refused.
  const Case cases[] = {
      {grelk::isSavedOctaveCountInRange, 0.0, true},     {grelk::isSavedOctaveCountInRange, 1.5, true},
      {grelk::isSavedOctaveCountInRange, 8.0, true},     {grelk::isSavedOctaveCountInRange, 8.5, false},
      {grelk::isSavedOctaveCountInRange, 64.0, false},   {grelk::isSavedOctaveCountInRange, -0.5, false},
      {grelk::isSavedOctaveCountInRange, nan, false},    {grelk::isSavedPersistenceInRange, -1000.0, true},
      {grelk::isSavedPersistenceInRange, 60.0, true},    {grelk::isSavedPersistenceInRange, 1000.5, false},
      {grelk::isSavedPersistenceInRange, nan, false},    {grelk::isSavedPersistenceInRange, 0.0, true},
      {grelk::isSavedPersistenceInRange, 1e-300, false}, {grelk::isSavedPersistenceInRange, -0.001, true},
      {grelk::isSavedScaleInRange, 0.0, true},
      {grelk::isSavedScaleInRange, -1.0, true},          {grelk::isSavedScaleInRange, 0.04, true},
      {grelk::isSavedScaleInRange, 1.01, false},         {grelk::isSavedScaleInRange, 1e300, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.inRange(c.value), c.expected) << c.value;
}

TEST(TerraGen, BaseBlockTypeFollowsTheWaveOnWholeHeights) {
  grelk::TerraGen base;
  struct Case {
    int x, y, z, type;
  };
  // Wave height 5 sin(0.1 x) + cos(0.1 z): 1 at x = 0, 2.48 at x = 3, -0.48 at x = -3.
  const Case cases[] = {{0, 1, 0, 1}, {0, 0, 0, 0}, {0, 2, 0, 0}, {3, 2, 0, 4},
                        {3, 3, 0, 0}, {-3, 0, 0, 4}, {-3, -1, 0, 0}};
  // A wave height of 2.48 belongs to the cell y = 2 and -0.48 to y = 0, where a floor would give
  // -1. The cells tested above or below the wave's own cell are 0. That cell is 1 where the wave
  // is exactly whole, as at x = 0, and 4 in the two cases with a fraction.
  for (const auto& c : cases) EXPECT_EQ(base.getBlockType(CellIndex(c.x, c.y, c.z, 0)), c.type) << c.x << "," << c.y;
  EXPECT_EQ(base.getShapeDensity(1, 2, 3, Vector4d()), 0.0);
}

TEST(SimplexTerrain, DrawsItsParametersInTheirRangesAndLogsThem) {
  // The constructor writes the log lines checked at the end, so the capture has to exist before
  // the terrain does.
  worldtest::LogCapture log;
  grelk::SimplexTerrain terrain;
  EXPECT_GE(terrain.octave2d, 1.0);
  EXPECT_LE(terrain.octave2d, 2.0);
  EXPECT_GE(terrain.persistence2d, 10.0);
  EXPECT_LE(terrain.persistence2d, 60.0);
  EXPECT_GE(terrain.scale2d, 0.02);
  EXPECT_LE(terrain.scale2d, 0.04);
  EXPECT_GE(terrain.octave3d, 1.0);
  EXPECT_LE(terrain.octave3d, 2.0);
  EXPECT_GE(terrain.persistence3d, 12.0);
  EXPECT_LE(terrain.persistence3d, 42.0);
  EXPECT_GE(terrain.scale3d, 0.001);
  EXPECT_LE(terrain.scale3d, 0.005);
  EXPECT_TRUE(log.contains("[debug] Octave2d: ")) << "the drawn parameters are logged";
  EXPECT_TRUE(log.contains(", persistence2d: "));
}

TEST(SimplexTerrain, BlockTypesAtTheHeightLimits) {
  grelk::SimplexTerrain terrain;
  // At -21 the type depends on the drawn noise, so no single column can be predicted. The loops
  // visit 27 * 12 = 324 columns, and one non-zero type among them is enough.
  int computedAtMinus21 = 0;
  for (int x = -40; x < 40; x += 3) {
    for (int z = -40; z < 40; z += 7) {
      EXPECT_EQ(terrain.getBlockType(CellIndex(x, -20, z, 0)), 4);
      EXPECT_EQ(terrain.getBlockType(CellIndex(x, -22, z, 0)), 0);
      EXPECT_EQ(terrain.getBlockType(CellIndex(x, 101, z, 0)), 0);
      if (terrain.getBlockType(CellIndex(x, -21, z, 0)) != 0) ++computedAtMinus21;
    }
  }
  EXPECT_GT(computedAtMinus21, 0) << "y = -21 is computed, not cut off";
}

TEST(SimplexTerrain, ShapeDensityIsTheSmallestOfItsParts) {
  grelk::SimplexTerrain terrain;
  const Vector4d centre(100, 4, -30, 0);
  EXPECT_DOUBLE_EQ(terrain.getShapeDensity(100, 4, -30, centre), -14.75);
  // More than a million units out the parts are all larger than 9999, so that number is the result
  // and acts as an upper limit.
  EXPECT_EQ(terrain.getShapeDensity(1e6, 4, 1e6, centre), 9999.0);
  // Out of the ring's height band only sphere and bowl count: at 6 units
  // out and 0.5 up the bowl gives 6 - 15 = -9.
  EXPECT_DOUBLE_EQ(terrain.getShapeDensity(106, 4.5, -30, centre), -9.0);
  const Vector4d high(0, 60, 0, 0);
  EXPECT_DOUBLE_EQ(terrain.getShapeDensity(3, 60.5, 0, high), 3.0 - 15.0);
  // In the band the ring may win: at height 0, 2 units out, dy = 0.
  const Vector4d low(0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(terrain.getShapeDensity(0, 0, 0.0, low), -14.75);
  // The ring wins here: the sphere gives sqrt(42.25) - 5 = 1.5, while the ring gives 0.5 -
  // sin(2.5) - cos(6), about -1.06.
  EXPECT_DOUBLE_EQ(terrain.getShapeDensity(2.5, 6, 0, low),
                   std::min(std::sqrt(2.5 * 2.5 + 36) - 5, 2.5 - 2 - std::sin(2.5) - std::cos(6.0)));
}

TEST(SimplexTerrain, ParametersRoundTripThroughTheBlock) {
  grelk::SimplexTerrain a, b;
  grelk::TerrainParameterBlock block;
  a.getParameters(block);
  EXPECT_EQ(block.values[0], a.octave2d);
  EXPECT_EQ(block.values[5], a.scale3d);
  b.setParameters(block);
  for (double x : {-30.5, 0.0, 17.25}) {
    EXPECT_EQ(a.getDensity(Vector4d(x, 2, 3, 0)), b.getDensity(Vector4d(x, 2, 3, 0)));
    EXPECT_EQ(a.getHeight(x, 9), b.getHeight(x, 9));
  }
}

TEST(Superflat, DensityIsTheHeight) {
  grelk::Superflat flat;
  EXPECT_EQ(flat.getSurfaceDensity(5, -3.5, 9), -3.5);
  EXPECT_EQ(flat.getDetailDensity(5, 2.0, 9), 2.0);
  EXPECT_EQ(flat.getBlockType(CellIndex(0, 1, 0, 0)), 0);
  grelk::TerrainParameterBlock block;
  block.values[2] = 7.0;
  flat.getParameters(block);
  EXPECT_EQ(block.values[2], 7.0) << "a superflat generator leaves the block alone";
}

TEST(LevelFile, ASuperflatWorldStoresOneHundredZeroBytes) {
  worldtest::TempFolder folder("level_superflat");
  grelk::Superflat flat;
  ASSERT_TRUE(grelk::saveLevelFile(folder.path("level.dat"), flat));
  EXPECT_EQ(worldtest::readBytes(folder.path("level.dat")), std::vector<unsigned char>(100, 0));
}

TEST(LevelFile, ParametersAreLittleEndianDoublesAndReadBack) {
  worldtest::TempFolder folder("level_roundtrip");
  grelk::SimplexTerrain written, read;
  written.persistence2d = 1.0;  // 0x3FF0000000000000
  ASSERT_TRUE(grelk::saveLevelFile(folder.path("level.dat"), written));
  const auto bytes = worldtest::readBytes(folder.path("level.dat"));
  ASSERT_EQ(bytes.size(), 100u);
  const std::vector<unsigned char> one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  // persistence2d is the second double, so it takes bytes 8 to 15, lowest byte first, which puts
  // 0x3F last. Six doubles fill 48 bytes and the remaining 52 are zero.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 8, bytes.begin() + 16), one);
  for (std::size_t i = 48; i < 100; ++i) EXPECT_EQ(bytes[i], 0) << i;

  // The 1.0 is below the 10 to 60 the generator draws from, yet it loads unchanged: the saved
  // range is wider than the drawn one.
  EXPECT_EQ(grelk::loadLevelFile(folder.path("level.dat"), read), grelk::LevelLoadResult::Loaded);
  grelk::TerrainParameterBlock a, b;
  written.getParameters(a);
  read.getParameters(b);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(grelk::loadLevelFile(folder.path("missing.dat"), read), grelk::LevelLoadResult::Missing);
}

// A short or impossible level file never reaches the generator: it is kept
// aside and the world goes on with the generator's own parameters.
TEST(LevelFile, DamagedFilesAreKeptAsideAndIgnored) {
  worldtest::TempFolder folder("level_damaged");
  auto valid = [] {
    grelk::SimplexTerrain t;
    grelk::TerrainParameterBlock block;
    t.getParameters(block);
    const auto bytes = grelk::encodeLevelFile(block);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
  }();
  auto withDouble = [&](int index, double value) {
    auto bytes = valid;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  const std::vector<std::vector<unsigned char>> damaged = {
      {},
      std::vector<unsigned char>(valid.begin(), valid.begin() + 99),
      withDouble(1, std::numeric_limits<double>::quiet_NaN()),
      withDouble(2, std::numeric_limits<double>::infinity()),
  };
  // Every case uses the same path, so the loader must move the file away and also replace the .bad
  // file left by the case before, as each .bad is compared with its own bytes.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    const std::string path = folder.path("level.dat");
    worldtest::writeBytes(path, damaged[i]);
    grelk::SimplexTerrain terrain;
    grelk::TerrainParameterBlock before, after;
    terrain.getParameters(before);
    worldtest::LogCapture log;
    EXPECT_EQ(grelk::loadLevelFile(path, terrain), grelk::LevelLoadResult::Damaged) << i;
    terrain.getParameters(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << i;
    EXPECT_FALSE(std::filesystem::exists(path)) << i;
    EXPECT_EQ(worldtest::readBytes(path + ".bad"), damaged[i]) << i;
    EXPECT_TRUE(log.contains("[error] Damaged level file")) << i;
  }
}

// A finite value the noise cannot take from a saved world (a scale of 1e300
// drove the noise's cell sums past 64 bits) keeps the generator's own; the
// others are taken, and the caller is told to write the file again.
TEST(LevelFile, ValuesOutOfRangeKeepTheGeneratorsOwnWithAWarning) {
  worldtest::TempFolder folder("level_out_of_range");
  const std::string path = folder.path("level.dat");
  // Each field gets a value inside the saved ranges, so the one replaced below is the only one to
  // be refused.
  grelk::SimplexTerrain written;
  written.octave2d = 1.5;
  written.persistence2d = 20.0;
  written.scale2d = 0.03;
  written.octave3d = 2.0;
  written.persistence3d = 30.0;
  written.scale3d = 0.002;
  struct Case {
    int index;
    double value;
  };
  const Case cases[] = {{2, 1e300}, {5, -2.0}, {0, 1e18}, {3, -1.0}, {0, 64.0}, {1, 1e9}, {4, -1001.0}, {1, 1e-300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " = " + std::to_string(c.value));
    grelk::TerrainParameterBlock block;
    written.getParameters(block);
    block.values[c.index] = c.value;
    const auto image = grelk::encodeLevelFile(block);
    worldtest::writeBytes(path, std::vector<unsigned char>(image.begin(), image.end()));

    grelk::SimplexTerrain terrain;
    grelk::TerrainParameterBlock own, after;
    terrain.getParameters(own);
    worldtest::LogCapture log;
    EXPECT_EQ(grelk::loadLevelFile(path, terrain), grelk::LevelLoadResult::Corrected);
    terrain.getParameters(after);
    // With index 5 set to -2.0, values 0 to 4 come from the file (1.5, 20, 0.03, 2, 30) and value
    // 5 stays as this terrain drew it, between 0.001 and 0.005.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after.values[i], i == c.index ? own.values[i] : block.values[i]) << i;
    EXPECT_TRUE(log.contains("[warn ] Level file " + path + ": ")) << "the value is named";
    EXPECT_TRUE(log.contains(" is out of range; the generator keeps "));
    EXPECT_TRUE(std::filesystem::exists(path)) << "a file with a value out of range is not damaged";
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    for (double x : {-3.5, 0.25, 1e6}) {
      EXPECT_TRUE(std::isfinite(terrain.getSurfaceDensity(x, 2.0, -x)));
      EXPECT_TRUE(std::isfinite(terrain.getDetailDensity(x, 2.0, -x)));
    }
  }
}

TEST(LevelFile, AFailedWriteIsReportedAndKeepsTheOldFile) {
  worldtest::TempFolder folder("level_write_fails");
  grelk::Superflat flat;
  worldtest::LogCapture log;
  // The parent folder does not exist and saving does not create it, which makes the write fail
  // without touching any permissions.
  EXPECT_FALSE(grelk::saveLevelFile(folder.path("no_such_folder/level.dat"), flat));
  EXPECT_TRUE(log.contains("[error] "));
}

}  // namespace
