// "level.dat": any bytes decode or are refused; a decoded block is written
// again by the game's writer and decodes to the same values bit for bit.
// The generator then takes the block as the game does: every value it goes
// on with lies in the saved-world ranges, every fractal sum over them is a
// number wherever a world reaches, and its answers come without undefined
// behaviour (the sanitizer watches the noise's integer arithmetic).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "framework/platform/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/world/LevelFile.h"
#include "game/world/SimplexNoise.h"
#include "game/world/SimplexTerrain.h"

namespace {

using grelk::TerrainParameterBlock;

// Positions from the start island to the far ends of the chunk range.
constexpr double kCoordinates[] = {0.5, -3.25, 1000.0, -75000.5, 1.7e10, -1.7e10};
constexpr std::int32_t kCells[] = {0, -21, 7, 100, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};

void askEverything(const grelk::SimplexTerrain& terrain) {
  for (double a : kCoordinates) {
    const double b = -0.5 * a + 2.25;
    FUZZ_CHECK(std::isfinite(grelk::simplexNoise2d(terrain.octave2d, terrain.persistence2d, terrain.scale2d, a, b)),
               "a height sum of accepted parameters is no number");
    FUZZ_CHECK(std::isfinite(grelk::simplexNoise3d(terrain.octave3d, terrain.persistence3d, terrain.scale3d, a, 3.5, b)),
               "a density sum of accepted parameters is no number");
    terrain.getDensity(framework::Vector4d(a, 3.5, b, 0.0));
    terrain.getSurfaceDensity(a, 3.5, b);
    terrain.getDetailDensity(a, 3.5, b);
    terrain.getShapeDensity(a, 3.5, b, framework::Vector4d(b, 0.0, a, 0.0));
  }
  for (std::int32_t x : kCells) {
    const grelk::CellIndex cell(x, 3, -(x / 2), 0);
    terrain.getBlockType(cell);
    terrain.getSpecialBlock(cell);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TerrainParameterBlock block;
  if (!grelk::decodeLevelFile(data, size, block)) return 0;
  const auto written = grelk::encodeLevelFile(block);
  TerrainParameterBlock again;
  FUZZ_CHECK(grelk::decodeLevelFile(written.data(), written.size(), again) && fuzz::sameBits(block, again),
             "a level block changed on its way through a file");

  // The same drawn parameters on every run, so that a crash repeats.
  framework::platform::seedRandom(1);
  grelk::SimplexTerrain terrain;
  const grelk::LevelLoadResult result = grelk::applyLevelParameters(block, terrain, "level.dat");
  bool allInRange = true;
  for (int i = 0; i < 6; ++i) allInRange = allInRange && grelk::isLevelValueInRange(i, block.values[i]);
  FUZZ_CHECK(result == (allInRange ? grelk::LevelLoadResult::Loaded : grelk::LevelLoadResult::Corrected),
             "the generator took a block out of range, or refused one in range");
  TerrainParameterBlock taken;
  terrain.getParameters(taken);
  for (int i = 0; i < 6; ++i) {
    FUZZ_CHECK(grelk::isLevelValueInRange(i, taken.values[i]), "the generator went on with a value out of range");
  }
  askEverything(terrain);
  return 0;
}
