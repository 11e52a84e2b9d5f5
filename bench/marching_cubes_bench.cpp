// Cost of turning one chunk's densities into triangles: marching cubes at
// each level of detail, and the full meshing pass of a chunk (all four
// levels with welding into per-material builders).
#include <benchmark/benchmark.h>

#include <vector>

#include "game/world/ChunkMeshing.h"
#include "game/world/MarchingCubes.h"
#include "game/world/SimplexNoise.h"

namespace {

// A rough terrain surface through the chunk: heights from the game's noise.
grelk::DensityLayer noisyChunk() {
  const framework::ChunkIndex index(3, 0, -1, 0);
  grelk::DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const framework::Vector4d corner = grelk::chunkCorner(index);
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

void BM_MeshChunkAllLevels(benchmark::State& state) {
  const grelk::DensityLayer layer = noisyChunk();
  const grelk::ChunkMeshSource source{&layer, nullptr, grelk::chunkCorner(layer.getChunkIndex()), nullptr};
  for (auto _ : state) {
    grelk::LevelBuilders builders;
    grelk::buildLevelsOfDetail(source, builders);
    benchmark::DoNotOptimize(builders[0].hasTriangles());
  }
}
BENCHMARK(BM_MeshChunkAllLevels);

}  // namespace

BENCHMARK_MAIN();
