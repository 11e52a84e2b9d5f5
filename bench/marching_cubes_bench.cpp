// Cost of turning one chunk's densities into triangles: marching cubes at
// each level of detail, and the full meshing pass of a chunk (all four
// levels with welding into per-material builders). Per level the cells per
// second are set against a floor in the same run: a plain loop that only
// reads the eight corner densities of the same cells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "game/world/ChunkMeshing.h"
#include "game/world/MarchingCubes.h"
#include "game/world/SimplexNoise.h"

namespace {

// A rough terrain surface through the chunk: heights from the game's noise.
grelk::DensityLayer noisyChunk() {
  const framework::ChunkIndex index(3, 0, -1, 0);
  grelk::DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const framework::Vector4d corner = framework::math::chunkCorner(index);
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) {
        framework::Vector4d p = corner + framework::Vector4d(i - 0.5, j - 0.5, k - 0.5, 0);
        p.w = p.y - 4.0 - 3.0 * grelk::simplexNoise3d(2.0, 0.5, 0.15, p.x, p.y, p.z);
        layer.at(i, j, k) = p;
      }
  return layer;
}

void BM_PolygoniseChunk(benchmark::State& state) {
  const grelk::DensityLayer layer = noisyChunk();
  std::vector<framework::MeshTriangle> triangles;
  for (auto _ : state) {
    grelk::polygoniseChunk(layer.data(), triangles, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_PolygoniseChunk)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

// The floor of a level: every cell of the subgrid at this sample step, its
// eight corner densities read and folded into one number, nothing else.
double readCornerDensities(const grelk::DensityLayer& layer, int step) {
  const int cells = grelk::cellsForStep(step);
  double folded = 0.0;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j)
      for (int k = 0; k < cells; ++k)
        for (int corner = 0; corner < 8; ++corner) {
          const int x = (i + (corner >> 2 & 1)) * step;
          const int y = (j + (corner >> 1 & 1)) * step;
          const int z = (k + (corner & 1)) * step;
          folded += layer.at(x, y, z).w;
        }
  return folded;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per pass of the floor loop, measured over at least 50 ms.
double floorSecondsPerPass(const grelk::DensityLayer& layer, int step) {
  const auto start = std::chrono::steady_clock::now();
  long long passes = 0;
  double seconds = 0.0;
  do {
    for (int n = 0; n < 1000; ++n) {
      double folded = readCornerDensities(layer, step);
      benchmark::DoNotOptimize(folded);
    }
    passes += 1000;
    seconds = secondsSince(start);
  } while (seconds < 0.05);
  return seconds / static_cast<double>(passes);
}

void BM_CornerReadFloor(benchmark::State& state) {
  const grelk::DensityLayer layer = noisyChunk();
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double folded = readCornerDensities(layer, step);
    benchmark::DoNotOptimize(folded);
  }
  const int cells = grelk::cellsForStep(step);
  state.counters["cells_per_second"] =
      benchmark::Counter(double(cells) * cells * cells, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CornerReadFloor)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

// Marching cubes at one level in cells per second, and how many times the
// floor's time per cell it takes (floor measured in the same run).
void BM_MarchingCubesLevel(benchmark::State& state) {
  const grelk::DensityLayer layer = noisyChunk();
  const int step = static_cast<int>(state.range(0));
  const int cells = grelk::cellsForStep(step);
  const double cellsPerPass = double(cells) * cells * cells;
  const double floorSeconds = floorSecondsPerPass(layer, step);
  std::vector<framework::MeshTriangle> triangles;
  long long passes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    grelk::polygoniseChunk(layer.data(), triangles, step);
    benchmark::DoNotOptimize(triangles.data());
    ++passes;
  }
  const double seconds = secondsSince(start) / static_cast<double>(passes);
  state.counters["cells"] = cellsPerPass;
  state.counters["triangles"] = static_cast<double>(triangles.size());
  state.counters["cells_per_second"] = benchmark::Counter(cellsPerPass, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["floor_cells_per_second"] = cellsPerPass / floorSeconds;
  state.counters["times_floor"] = seconds / floorSeconds;
}
BENCHMARK(BM_MarchingCubesLevel)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

void BM_MeshChunkAllLevels(benchmark::State& state) {
  const grelk::DensityLayer layer = noisyChunk();
  const grelk::ChunkMeshSource source{&layer, nullptr, framework::math::chunkCorner(layer.getChunkIndex()), nullptr};
  for (auto _ : state) {
    grelk::LevelBuilders builders;
    grelk::buildLevelsOfDetail(source, builders);
    benchmark::DoNotOptimize(builders[0].hasTriangles());
  }
}
BENCHMARK(BM_MeshChunkAllLevels);

}  // namespace

BENCHMARK_MAIN();
