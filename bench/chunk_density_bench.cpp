// Cost of filling the 729 density samples of one chunk: the world's terrain
// generator (the simplex noise of a normal game, its island shape and the
// base generator) and the island shapes that generation runs per chunk.
// Goal: one chunk well under 160 microseconds on one thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/math/ChunkCoordinates.h"
#include "game/world/GridStructure.h"
#include "game/world/IslandManager.h"
#include "game/world/IslandShapes.h"
#include "game/world/SimplexTerrain.h"
#include "game/world/TerraGen.h"

namespace {

using framework::Vector4d;
using grelk::ChunkIndex;
using grelk::DensityLayer;

// The start chunk of a new game (the player begins at (13, -1.5, 0)).
const ChunkIndex kStartChunk = framework::math::worldToChunkIndex(Vector4d(13.0, -1.5, 0.0, 0.0));

// Sample positions as the chunk writes them: one per cell corner, half a
// cell below the corner.
DensityLayer chunkSamples(const ChunkIndex& index) {
  DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const Vector4d corner = framework::math::chunkCorner(index);
  for (int i = 0; i < grelk::kSamplesPerAxis; ++i)
    for (int j = 0; j < grelk::kSamplesPerAxis; ++j)
      for (int k = 0; k < grelk::kSamplesPerAxis; ++k)
        layer.at(i, j, k) = corner + Vector4d(i - 0.5, j - 0.5, k - 0.5, 0.0);
  return layer;
}

// A generator with fixed parameters, so that every run measures the same
// terrain (the constructor draws them at random).
std::shared_ptr<grelk::SimplexTerrain> fixedSimplexTerrain() {
  auto terrain = std::make_shared<grelk::SimplexTerrain>();
  grelk::TerrainParameterBlock block;
  const double values[6] = {1.5, 35.0, 0.03, 1.5, 27.0, 0.003};
  for (int i = 0; i < 6; ++i) block.values[i] = values[i];
  terrain->setParameters(block);
  return terrain;
}

// A template over the density, so that the call is inlined as in the chunk's
// own loop and not measured through a function pointer.
template <class Density>
void fillChunk(benchmark::State& state, const Density& density) {
  DensityLayer layer = chunkSamples(kStartChunk);
  int solid = 0;
  for (auto _ : state) {
    for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = density(layer[i]);
    benchmark::DoNotOptimize(layer.data());
    benchmark::ClobberMemory();
  }
  for (int i = 0; i < grelk::kSampleCount; ++i) solid += layer[i].w <= 0.0 ? 1 : 0;
  state.counters["samples"] = grelk::kSampleCount;
  state.counters["solid_samples"] = solid;
  state.counters["samples_per_second"] =
      benchmark::Counter(grelk::kSampleCount, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Density>
void registerFill(const std::string& name, Density density) {
  benchmark::RegisterBenchmark(("BM_ChunkDensity/" + name).c_str(),
                               [density](benchmark::State& state) { fillChunk(state, density); });
}

void registerGenerators() {
  const auto simplex = fixedSimplexTerrain();
  const auto base = std::make_shared<grelk::TerraGen>();
  const Vector4d middle = grelk::IslandManager::islandMiddleFor(kStartChunk.x).middle;
  registerFill("generator_simplex", [simplex](const Vector4d& p) { return simplex->getDensity(p); });
  registerFill("generator_simplex_shape",
               [simplex, middle](const Vector4d& p) { return simplex->getShapeDensity(p.x, p.y, p.z, middle); });
  registerFill("generator_simplex_surface",
               [simplex](const Vector4d& p) { return simplex->getSurfaceDensity(p.x, p.y, p.z); });
  registerFill("generator_base", [base](const Vector4d& p) { return base->getDensity(p); });

  // The island shapes, with the start island's middle and size.
  const grelk::IslandManager::MiddleAndSize start = grelk::IslandManager::islandMiddleFor(kStartChunk.x);
  grelk::IslandShapeParameters island;
  island.middle = start.middle;
  island.size = start.size;
  const struct {
    const char* name;
    grelk::IslandShape shape;
  } shapes[] = {{"start_island", grelk::IslandShape::One},     {"default_island", grelk::IslandShape::Default},
                {"random_island", grelk::IslandShape::Random}, {"platform_island", grelk::IslandShape::Five},
                {"cave_island", grelk::IslandShape::Six},      {"cone_island", grelk::IslandShape::Seven}};
  for (const auto& s : shapes) {
    const grelk::IslandShape shape = s.shape;
    registerFill(s.name, [shape, island](const Vector4d& p) { return grelk::islandShapeDensity(shape, island, p); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerGenerators();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
