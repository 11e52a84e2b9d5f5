// Cost of writing a bridge into the terrain: its density function over the
// 729 samples of every chunk in the bridge's box (the chunks around both
// ends, grown by one chunk on every side), called through the function
// object the bridge order carries, as the chunk loader's worker calls it.
// The rebuild of the changed chunks' meshes is the marching-cubes cost and
// is measured in marching_cubes_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "framework/math/ChunkCoordinates.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/items/objects/BridgeSegmentDistance.h"
#include "game/world/ChunkJobs.h"
#include "game/world/GridStructure.h"

namespace {

using framework::Vector4d;
using grelk::ChunkIndex;
using grelk::DensityLayer;

DensityLayer airSamples(const ChunkIndex& index) {
  DensityLayer layer(index, grelk::kTerrainLayerOffset);
  const Vector4d corner = framework::math::chunkCorner(index);
  for (int i = 0; i < grelk::kSamplesPerAxis; ++i)
    for (int j = 0; j < grelk::kSamplesPerAxis; ++j)
      for (int k = 0; k < grelk::kSamplesPerAxis; ++k)
        layer.at(i, j, k) = corner + Vector4d(i - 0.5, j - 0.5, k - 0.5, 1.0);
  return layer;
}

// The lower layer of every chunk in the box of a bridge of this length.
std::vector<DensityLayer> layersAround(const Vector4d& a, const Vector4d& b) {
  ChunkIndex low, high;
  std::vector<DensityLayer> layers;
  if (!grelk::bridgeChunkBox(a, b, low, high)) return layers;
  for (int x = low.x; x <= high.x; ++x)
    for (int y = low.y; y <= high.y; ++y)
      for (int z = low.z; z <= high.z; ++z) layers.push_back(airSamples(ChunkIndex(x, y, z, 0)));
  return layers;
}

void carve(const grelk::BuildBridgeMessage::DensityFunction& density, const Vector4d& a, const Vector4d& b,
           DensityLayer& layer) {
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    Vector4d& sample = layer[i];
    sample.w = std::min(sample.w, density(a, b, Vector4d(sample.x, sample.y, sample.z, 0.0)));
  }
}

// One chunk's lower layer.
void BM_BridgeCarveOneChunk(benchmark::State& state) {
  const grelk::BuildBridgeMessage order(Vector4d(1, 4, 2, 0), Vector4d(7, 4, 2, 0), &grelk::bridgeSegmentDistance);
  const auto density = order.getCallback();
  DensityLayer layer = airSamples(ChunkIndex(0, 0, 0, 0));
  for (auto _ : state) {
    carve(density, order.getStart(), order.getEnd(), layer);
    benchmark::DoNotOptimize(layer.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * grelk::kSampleCount);
}
BENCHMARK(BM_BridgeCarveOneChunk);

// A whole bridge of the given length along x: every chunk of its box.
void BM_BridgeCarveWholeBox(benchmark::State& state) {
  const double length = static_cast<double>(state.range(0));
  const Vector4d a(3, 4, 2, 0), b(3 + length, 4, 2, 0);
  const grelk::BuildBridgeMessage order(a, b, &grelk::bridgeSegmentDistance);
  const auto density = order.getCallback();
  std::vector<DensityLayer> layers = layersAround(a, b);
  for (auto _ : state) {
    for (DensityLayer& layer : layers) carve(density, a, b, layer);
    benchmark::ClobberMemory();
  }
  state.counters["chunks"] = static_cast<double>(layers.size());
  state.SetItemsProcessed(state.iterations() * static_cast<long>(layers.size()) * grelk::kSampleCount);
}
BENCHMARK(BM_BridgeCarveWholeBox)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
