// Cost of loading N chunks through the grid's chunk helper: each chunk is
// made, generated from its island, added to the processing and meshed, one
// loading turn at a time, with the level of detail set as chunks arrive.
// The time per chunk must stay flat as N grows (the fit is printed as the
// benchmark's complexity).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "FlatIslandGrid.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;

using bench::Islands;
using bench::Scenes;

// Loads a flat area of wide x deep chunks of the surface layer (all alike:
// each holds the island's surface and is meshed) through the pending list
// and the loading pass, one chunk per turn, and returns the seconds it took.
double loadArea(int wide, int deep, const std::string& folder) {
  bench::FlatIslandWorld world(folder, std::make_shared<Scenes>());
  const auto& helper = world.helper;
  helper->showLayersAround(ChunkIndex(2, 0, 0, 0));

  // Queue the block while paused, so that the timed part is the loading.
  grelk::Gamestate::get().setPaused(true);
  for (int x = 0; x < wide; ++x) {
    for (int z = -4; z < deep - 4; ++z) helper->loadChunkFirst(ChunkIndex(x, 0, z, 0));
  }
  helper->waitForQueuedJobs();
  grelk::Gamestate::get().setPaused(false);

  const auto start = std::chrono::steady_clock::now();
  helper->postLoadingPass(Vector4d(), 1, true);
  while (helper->waitForQueuedJobs() && !helper->getPendingIndices().empty()) {
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (helper->getLoadedIndices().size() != std::size_t(wide) * deep) std::abort();  // the area must be whole

  return seconds;
}

// Arguments: chunks along x and along z (8 = 2 x 4, 27 = 3 x 9, 64 = 8 x 8;
// z stays within the island zones' -4 .. 4).
void BM_LoadChunks(benchmark::State& state) {
  const int wide = static_cast<int>(state.range(0));
  const int deep = static_cast<int>(state.range(1));
  const std::string folder = "chunk_loading_bench/";
  std::filesystem::create_directories(folder);
  for (auto _ : state) state.SetIterationTime(loadArea(wide, deep, folder));
  std::filesystem::remove_all(folder);
  const std::int64_t chunks = std::int64_t(wide) * deep;
  state.SetComplexityN(chunks);
  state.counters["chunks"] = double(chunks);
  state.counters["per_chunk"] =
      benchmark::Counter(double(chunks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadChunks)->Args({2, 4})->Args({3, 9})->Args({8, 8})->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(
    benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
