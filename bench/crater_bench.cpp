// Cost of a crater: a blast's dig message (a bomb's blast radius 1.2 digs
// with factor 2.4, reach 2: the 5 x 5 x 5 chunks around the blast's chunk)
// sent through the processing to the grid, from the send to the last chunk
// re-meshed with its collision mesh on the chunk helper. Chunks without
// terrain (the air above the island) are looked at and left alone; the
// counters say how many chunks held terrain and were rebuilt.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FlatIslandGrid.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "game/world/ChunkJobs.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;

struct CraterRun {
  double seconds;
  int rebuilt;
  int collisionMeshes;
};

// Loads the 125 chunks a reach-2 crater at `centre` can touch, then times
// one crater.
CraterRun digOneCrater(const std::string& folder, double factor, const Vector4d& centre) {
  auto scenes = std::make_shared<bench::Scenes>();
  bench::FlatIslandWorld world(folder, scenes);
  const auto& helper = world.helper;
  const ChunkIndex middle = framework::math::worldToChunkIndex(centre);
  const int reach = grelk::craterReach(factor);
  for (int x = -reach; x <= reach; ++x)
    for (int y = -reach; y <= reach; ++y)
      for (int z = -reach; z <= reach; ++z)
        helper->loadChunkFirst(ChunkIndex(middle.x + x, middle.y + y, middle.z + z, 0));
  while (helper->waitForQueuedJobs() && !helper->getPendingIndices().empty()) {
  }
  scenes->meshes.store(0);
  scenes->collisionMeshes.store(0);

  const auto start = std::chrono::steady_clock::now();
  world.processing->send(framework::messages::DigCraterMessage(factor, centre));
  if (!helper->waitForQueuedJobs()) std::abort();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return CraterRun{seconds, scenes->meshes.load(), scenes->collisionMeshes.load()};
}

void BM_CraterOfReachTwo(benchmark::State& state) {
  const std::string folder = "crater_bench/";
  std::filesystem::create_directories(folder);
  // On the island's surface (y about 4 there), where four chunks meet.
  const Vector4d centre(8.0, 4.0, 8.0, 0.0);
  CraterRun last{};
  for (auto _ : state) {
    last = digOneCrater(folder, 2.4, centre);
    state.SetIterationTime(last.seconds);
  }
  std::filesystem::remove_all(folder);
  state.counters["meshes_rebuilt"] = last.rebuilt;
  state.counters["collision_meshes"] = last.collisionMeshes;
}
BENCHMARK(BM_CraterOfReachTwo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
