// The barrel mission's answer to one dig notice with its lists full (the
// last 101 chunks and spots that gave barrels): a notice in a new chunk at
// a spot already remembered, the newest one, so the mission must look
// through all it remembers before it refuses. The chunk loader sends such
// a notice for every edit near height 0, neighbours included, so it should
// cost what the notice touches, not what the mission remembers.
// Run on two cores: taskset -c 0,1.
#include <benchmark/benchmark.h>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/platform/Logging.h"
#include "game/app/GameContent.h"
#include "game/missions/BarrelsMission.h"

namespace island_missions_barrels_bench {

using framework::Vector4d;

constexpr int kRemembered = static_cast<int>(grelk::BarrelsMission::kRemembered) + 1;

framework::messages::TerrainDugMessage digInChunk(int i) {
  return framework::messages::TerrainDugMessage(Vector4d(8.0 * i + 3.0, -1.0, 4.0, 0.0),
                                                Vector4d(8.0 * i, 0.0, 0.0, 0.0));
}

void BM_BarrelDigNoticeWithFullLists(benchmark::State& state) {
  grelk::GameContent content;
  const unsigned levelBefore = framework::logLevel();
  framework::logLevel() = framework::LogError + 1;  // the debug line of each barrel
  // No Processing: the barrels made while filling the lists go nowhere.
  grelk::BarrelsMission mission;
  for (int i = 0; i < kRemembered; ++i) mission.handleDigging(digInChunk(i));
  const framework::messages::TerrainDugMessage refused(digInChunk(kRemembered - 1).getPosition(),
                                                       Vector4d(-800.0, 0.0, 0.0, 0.0));
  for (auto _ : state) {
    mission.handleDigging(refused);
    benchmark::ClobberMemory();
  }
  framework::logLevel() = levelBefore;
  if (mission.getRememberedChunks() != static_cast<std::size_t>(kRemembered)) state.SkipWithError("lists not full");
}
BENCHMARK(BM_BarrelDigNoticeWithFullLists)->Unit(benchmark::kNanosecond);

}  // namespace island_missions_barrels_bench

BENCHMARK_MAIN();
