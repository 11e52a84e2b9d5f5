// Time from the new-game message until the whole start area of a new world
// is meshed: a headless World (null driver) with the game's start, and every
// chunk within the loading extent around the player's start chunk loaded,
// generated and meshed. Goal: under 3 s on a two-core machine (run it under
// `taskset -c 0,1` to see that case).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorld.h"
#include "framework/Gamestate.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameData.h"
#include "game/app/GameStart.h"
#include "game/app/Settings.h"
#include "game/app/World.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/world/ChunkJobs.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGiveUpAfter = std::chrono::seconds(60);

struct StartArea {
  std::size_t chunks = 0;   // in the loading extent
  std::size_t missing = 0;  // not loaded or not finished yet
  std::size_t meshed = 0;   // finished with terrain meshes
};

// A chunk is finished once it was generated (or read) and, when it holds
// terrain, meshed; a chunk of air has nothing to mesh, and a chunk outside
// every island is done once its generation found that out.
bool isFinished(const grelk::GridChunkMarchingCubes& chunk) {
  if (chunk.isNoIsland()) return true;
  if (!chunk.isChunkReady()) return false;
  return chunk.isMeshed() || (!chunk.getDensityGrid() && !chunk.getLowerDensityGrid());
}

// The chunks of the extent around the start chunk that are not yet there
// and meshed (asked on the helper's worker, which owns the map).
StartArea inspectStartArea(grelk::GridChunkHelper& helper) {
  const grelk::ChunkIndex centre = framework::math::worldToChunkIndex(grelk::GameStart::kStartPosition);
  const grelk::LoadingExtent extent = helper.getLoadingExtent();
  StartArea area;
  helper.getWorker()->invokeAndWait([&] {
    area.chunks = grelk::missingChunksAround(centre, extent, [](const grelk::ChunkIndex&) { return false; }).size();
    area.missing = grelk::missingChunksAround(centre, extent, [&](const grelk::ChunkIndex& index) {
                     const auto chunk = helper.findChunk(index);
                     return chunk && isFinished(*chunk);
                   }).size();
    for (const auto& entry : helper.chunks()) {
      if (entry.second->isMeshed() && !grelk::isBeyondExtent(entry.first, centre, extent)) ++area.meshed;
    }
  });
  return area;
}

// One World from construction to destruction in a folder of its own; the
// seconds from the new-game message until the start area is meshed, or a
// negative number when it never was.
double startNewWorld(const std::string& folder, StartArea& finished) {
  const bench::BenchWorld game(folder, irr::video::EDT_NULL);
  if (!game.started()) return -1.0;
  const auto begin = Clock::now();
  game.world()->getMessageService()->send(grelk::NewGameMessage("Bench"));
  while (Clock::now() - begin < kGiveUpAfter) {
    const std::shared_ptr<grelk::Grid> grid = game.start()->getGrid();
    // The grid is published before its init makes the helper.
    const std::shared_ptr<grelk::GridChunkHelper> helper = grid ? grid->getChunkHelper() : nullptr;
    if (helper) {
      const StartArea area = inspectStartArea(*helper);
      if (area.chunks > 0 && area.missing == 0) {
        finished = area;
        return std::chrono::duration<double>(Clock::now() - begin).count();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1.0;
}

void BM_NewWorldStartArea(benchmark::State& state) {
  StartArea area;
  for (auto _ : state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvok-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      state.SkipWithError("no temporary folder");
      return;
    }
    const double seconds = startNewWorld(pattern, area);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    if (seconds < 0.0) {
      state.SkipWithError("the start area was not meshed in time");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["chunks"] = static_cast<double>(area.chunks);
  state.counters["with_terrain"] = static_cast<double>(area.meshed);
  // The cores this process may run on (taskset narrows them).
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) state.counters["cores"] = CPU_COUNT(&allowed);
}
BENCHMARK(BM_NewWorldStartArea)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
