// Cost of turning chunk densities into triangles, set against a floor in the
// same run:
//
// - marching cubes at each level of detail of one chunk, and over the
//   terrain chunks of a new world's start area at all four levels, against
//   the plain textbook loop over the same tables (bench/ClassicMarchingCubes.h)
//   on the same grids. Goal: the game's polygoniser takes at most the
//   classic loop's time (times_classic <= 1.0), with the same triangles (a
//   run whose triangles differ stops with an error);
// - the full meshing pass of a chunk (all four levels welded into their
//   material builders, plus the collision mesh of full detail) against the
//   polygoniser's four passes over the same chunk, triangle lists and face
//   normals included (the meshing pass hands its triangles straight to the
//   builders and needs neither). Goal: at most 3 times those passes
//   (times_marching_cubes <= 3), with the allocator's default settings; the
//   page faults per chunk show whether meshing still gives memory back and
//   faults it in again.
//
// The two sides of each comparison run in turn inside every iteration, so
// that both see the same load on a shared machine, and are timed by the
// thread's own processor time (time spent waiting for a core counts on
// neither side; the reported times are processor times too). Run it pinned
// to two cores: taskset -c 6,7 ./build/bench/marching_cubes_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <time.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench/ClassicMarchingCubes.h"
#include "bench/StartAreaChunks.h"
#include "game/world/ChunkMeshing.h"
#include "game/world/MarchingCubes.h"
#include "game/world/SimplexNoise.h"

namespace {

using grelk::DensityLayer;
using grelk::SurfaceTriangle;

constexpr int kSteps[4] = {1, 2, 4, 8};

// A rough terrain surface through the chunk: heights from the game's noise.
DensityLayer noisyChunk() {
  const framework::ChunkIndex index(3, 0, -1, 0);
  DensityLayer layer(index, grelk::kTerrainLayerOffset);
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

const std::vector<DensityLayer>& startArea() {
  static const std::vector<DensityLayer> chunks = bench::startAreaTerrain();
  return chunks;
}

// Processor time of the calling thread, in seconds.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

bool sameTriangles(const std::vector<SurfaceTriangle>& a, const std::vector<SurfaceTriangle>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// The game's polygoniser and the classic loop on every level of every grid
// must give the same triangles, bit for bit; returns the triangle count.
bool checkSameTriangles(benchmark::State& state, const std::vector<const DensityLayer*>& grids,
                        const std::vector<int>& steps, double& triangles) {
  std::vector<SurfaceTriangle> game, reference;
  triangles = 0;
  for (const DensityLayer* grid : grids) {
    for (int step : steps) {
      grelk::polygoniseChunk(grid->data(), game, step);
      classic::polygoniseChunk(grid->data(), reference, step);
      if (!sameTriangles(game, reference)) {
        state.SkipWithError("the game's triangles differ from the classic loop's");
        return false;
      }
      triangles += static_cast<double>(game.size());
    }
  }
  return true;
}

// Each iteration polygonises every grid at every step `passes` times with
// the game's polygoniser, then as often with the classic loop; the reported
// time is the game's.
void compareWithClassic(benchmark::State& state, const std::vector<const DensityLayer*>& grids,
                        const std::vector<int>& steps, int passes) {
  double triangles = 0;
  if (!checkSameTriangles(state, grids, steps, triangles)) return;
  double cells = 0;
  for (int step : steps) {
    const int n = grelk::cellsForStep(step);
    cells += double(n) * n * n * static_cast<double>(grids.size());
  }
  std::vector<SurfaceTriangle> out;
  const auto everyGrid = [&](auto polygonise) {
    for (int p = 0; p < passes; ++p)
      for (const DensityLayer* grid : grids)
        for (int step : steps) {
          polygonise(grid->data(), out, step);
          benchmark::DoNotOptimize(out.data());
        }
  };
  double gameSeconds = 0, classicSeconds = 0;
  for (auto _ : state) {
    const auto start = threadSeconds();
    everyGrid([](const framework::Vector4d* samples, std::vector<SurfaceTriangle>& triangles, int step) {
      grelk::polygoniseChunk(samples, triangles, step);
    });
    const auto middle = threadSeconds();
    everyGrid([](const framework::Vector4d* samples, std::vector<SurfaceTriangle>& triangles, int step) {
      classic::polygoniseChunk(samples, triangles, step);
    });
    const auto end = threadSeconds();
    gameSeconds += (middle - start);
    classicSeconds += (end - middle);
    state.SetIterationTime((middle - start));
  }
  const double cellsPerIteration = cells * passes;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["grids"] = static_cast<double>(grids.size());
  state.counters["triangles"] = triangles;
  state.counters["cells_per_second"] = cellsPerIteration * iterations / gameSeconds;
  state.counters["classic_cells_per_second"] = cellsPerIteration * iterations / classicSeconds;
  state.counters["times_classic"] = gameSeconds / classicSeconds;
}

// One chunk at one level of detail (the pass is repeated so that each timed
// stretch holds about 4,000 cells).
void BM_MarchingCubesLevel(benchmark::State& state) {
  const DensityLayer layer = noisyChunk();
  const int step = static_cast<int>(state.range(0));
  const int cells = grelk::cellsForStep(step);
  compareWithClassic(state, {&layer}, {step}, 4096 / (cells * cells * cells));
}
BENCHMARK(BM_MarchingCubesLevel)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The terrain chunks of a new world's start area, each at all four levels.
void BM_MarchingCubesStartArea(benchmark::State& state) {
  std::vector<const DensityLayer*> grids;
  for (const DensityLayer& layer : startArea()) grids.push_back(&layer);
  compareWithClassic(state, grids, {1, 2, 4, 8}, 1);
}
BENCHMARK(BM_MarchingCubesStartArea)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The meshing pass as the chunk helper runs it: one set of level builders
// refilled for chunk after chunk, and the collision mesh of full detail (a
// new one each time: the chunk's body keeps it). Against it, in the same
// iteration, the marching-cubes passes of the same chunks. The page faults
// are counted over the meshing alone.
void meshAllLevels(benchmark::State& state, const std::vector<const DensityLayer*>& grids, int passes) {
  grelk::LevelBuilders builders;
  std::vector<SurfaceTriangle> out;
  double meshingSeconds = 0, marchingSeconds = 0;
  long faults = 0;
  for (auto _ : state) {
    const long faultsBefore = minorFaults();
    const double start = threadSeconds();
    for (int p = 0; p < passes; ++p) {
      for (const DensityLayer* grid : grids) {
        const grelk::ChunkMeshSource source{grid, nullptr, framework::math::chunkCorner(grid->getChunkIndex()), nullptr};
        grelk::buildLevelsOfDetail(source, builders);
        auto collision = std::make_unique<btTriangleMesh>(true, true);
        builders[0].addToTriangleMesh(collision.get());
        benchmark::DoNotOptimize(collision->getNumTriangles());
      }
    }
    const double middle = threadSeconds();
    faults += minorFaults() - faultsBefore;
    const double marchingStart = threadSeconds();
    for (int p = 0; p < passes; ++p) {
      for (const DensityLayer* grid : grids) {
        for (int step : kSteps) {
          grelk::polygoniseChunk(grid->data(), out, step);
          benchmark::DoNotOptimize(out.data());
        }
      }
    }
    const double end = threadSeconds();
    meshingSeconds += middle - start;
    marchingSeconds += end - marchingStart;
    state.SetIterationTime(middle - start);
  }
  const double chunks = static_cast<double>(state.iterations()) * passes * static_cast<double>(grids.size());
  state.counters["chunks"] = static_cast<double>(grids.size());
  state.counters["us_per_chunk"] = 1e6 * meshingSeconds / chunks;
  state.counters["marching_cubes_us_per_chunk"] = 1e6 * marchingSeconds / chunks;
  state.counters["times_marching_cubes"] = meshingSeconds / marchingSeconds;
  state.counters["faults_per_chunk"] = static_cast<double>(faults) / chunks;
}

void BM_MeshChunkAllLevels(benchmark::State& state) {
  const DensityLayer layer = noisyChunk();
  meshAllLevels(state, {&layer}, 8);
}
BENCHMARK(BM_MeshChunkAllLevels)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A chunk of alternating densities (every edge crossed): of magnitude 1, and
// a subnormal step apart (5e-324, from fuzzed chunk files). Each vertex
// between the latter once came out infinite and joined every weld search,
// so the chunk took 15 times as long as the first; both must cost alike.
DensityLayer checkerChunk(double magnitude) {
  DensityLayer layer = noisyChunk();
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      for (int k = 0; k < 9; ++k) layer.at(i, j, k).w = (i + j + k) % 2 == 0 ? -magnitude : magnitude;
  return layer;
}

void BM_MeshCheckerChunk(benchmark::State& state) {
  const DensityLayer layer = checkerChunk(state.range(0) == 0 ? 1.0 : std::numeric_limits<double>::denorm_min());
  meshAllLevels(state, {&layer}, 2);
}
BENCHMARK(BM_MeshCheckerChunk)->ArgName("subnormal")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MeshStartAreaAllLevels(benchmark::State& state) {
  std::vector<const DensityLayer*> grids;
  for (const DensityLayer& layer : startArea()) grids.push_back(&layer);
  meshAllLevels(state, grids, 1);
}
BENCHMARK(BM_MeshStartAreaAllLevels)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
