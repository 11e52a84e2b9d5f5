// World ticks per second with an empty scene on the null driver: the whole
// main loop (frame time, day factor, physics step and post-step, Graphics
// frame, entity-frame request) with nothing in the world.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "framework/Gamestate.h"
#include "game/app/GameData.h"
#include "game/app/Settings.h"
#include "game/app/World.h"

namespace {

// A poll can overshoot its target by a sleep or more; a large batch shrinks that error's share of
// the result.
constexpr long long kTicksPerIteration = 1000;

void BM_WorldTicksEmptyScene(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvok-bench-XXXXXX").string();
  // mkdtemp writes the real name over the six X characters in place, so pattern names the folder
  // only after this call.
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string folder = pattern;
  // The factory outlives this statement, so it holds the folder name by value.
  grelk::Gamestate::setGameDataFactory(
      [folder] { return std::make_shared<grelk::GameData>(folder + "/gamedata.dat", folder + "/saves"); });
  auto options = std::make_shared<grelk::Options>(folder + "/settings.cfg");
  grelk::Gamestate::get().setOptions(options);
  grelk::WorldParts parts;
  parts.driverType = irr::video::EDT_NULL;
  auto world = std::make_shared<grelk::World>(options, parts);
  grelk::Gamestate::get().setWorld(world);
  world->runInit();
  world->runStart();

  long long ticks = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The world ticks on its own worker while this thread watches the count: from 5000 the target
    // is 6000, and 1000 ticks are credited once it is reached.
    const long long target = world->getTickCount() + kTicksPerIteration;
    while (world->getTickCount() < target) std::this_thread::sleep_for(std::chrono::microseconds(200));
    ticks += kTicksPerIteration;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  state.counters["ticks_per_second"] = seconds > 0 ? static_cast<double>(ticks) / seconds : 0.0;

  world->runStop();
  world->runDestroy();
  world.reset();
  grelk::Gamestate::shutdown();
  grelk::Gamestate::setGameDataFactory(nullptr);
  options.reset();
  // With an error code, a failed removal is dropped instead of thrown.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
// Wall time, because this thread mostly sleeps and its CPU time would say little about the ticks.
BENCHMARK(BM_WorldTicksEmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
