// One Processing frame of 200 walking robots at work, against a plain loop
// of the same virtual updates on the same objects on the same thread
// ("ProcessingWorker"). Target: the frame costs at most 3 times the loop
// (BM_RobotFrameAgainstPlainLoop reports the ratio).
//
// The robots work as in the game: half hostile (their detectors look for a
// player standing among them, so they follow it), half friendly, 20
// bomb-gather stations among them, which the robots search for every 2 s,
// and each robot makes dirt bombs, holds them while they grow and offers
// them for carrying every frame once grown. The program clock moves 1/60 s
// per frame; the robots are run for 30 s of game time first, so every stage
// of the bomb cycle is under way when the timing starts. No physics and no
// graphics: the cost measured is the robots' own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "framework/Clock.h"
#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/data/DataMap.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/creatures/robots/RobotState.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/InventoryFactory.h"
#include "game/weapons/stations/BombGather.h"

namespace robots_frame_bench {

using framework::Vector4d;
using framework::component::Component;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRobots = 200;
constexpr int kStations = 20;

std::atomic<double>& reading() {
  static std::atomic<double> seconds{1000.0};
  return seconds;
}
double readStillClock() { return reading().load(); }

struct RobotIsland {
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Entity> player;
  std::vector<std::shared_ptr<framework::Entity>> entities;
  std::vector<std::shared_ptr<grelk::RobotMoving>> robots;
  framework::ClockSource previousClock = nullptr;
  grelk::CreatureQuarry quarryBefore;

  RobotIsland() {
    previousClock = framework::setClockSource(&readStillClock);
    framework::resetClock();
    grelk::InventoryFactory::registerItemTypes();
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    player = std::make_shared<framework::Entity>(Vector4d(50, 1, 20, 0), processing);
    std::weak_ptr<framework::Entity> hunted = player;
    quarryBefore = grelk::setCreatureQuarry([hunted] { return hunted.lock(); });
    processing->addEntity(player);
    for (int i = 0; i < kStations; ++i) {
      auto station = grelk::createBombGather(Vector4d((i % 10) * 10.0 + 3.0, 0.5, (i / 10) * 20.0 + 3.0, 0));
      station->setProcessing(processing);
      processing->addEntity(station);
      entities.push_back(station);
    }
    for (int i = 0; i < kRobots; ++i) {
      auto robot = std::make_shared<grelk::RobotMoving>(Vector4d((i % 20) * 5.0, 0.9, (i / 20) * 4.0, 0), 1.0);
      auto map = std::make_shared<framework::data::DataMap>();
      map->setKey("R", "RobotMovingState", std::int32_t(i % 2 ? grelk::ROBOT_FRIENDLY : grelk::ROBOT_HOSTILE));
      robot->load("R", map);
      robot->setProcessing(processing);
      processing->addEntity(robot);
      robots.push_back(robot);
    }
    for (int i = 0; i < 30 * 60; ++i) frame();
  }
  ~RobotIsland() {
    processing->stop();
    robots.clear();
    entities.clear();
    player.reset();
    processing->destroy();
    framework::Processing::releaseCreated();
    grelk::setCreatureQuarry(quarryBefore);
    framework::setClockSource(previousClock);
  }
  RobotIsland(const RobotIsland&) = delete;
  RobotIsland& operator=(const RobotIsland&) = delete;

  void frame() {
    reading().store(reading().load() + kFrameSeconds);
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
  }
  // The same updates by hand: every robot's components (as listed now),
  // then the robot; every other entity likewise.
  void plainLoop() {
    for (const auto& robot : robots) {
      for (const auto& component : robot->getComponents()) component->update();
      robot->update();
    }
  }
};

void BM_RobotFrameAgainstPlainLoop(benchmark::State& state) {
  RobotIsland island;
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0;
  double loopSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    island.frame();
    const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
    double loop = 0;
    island.processing->getWorker()->invokeAndWait([&] {
      const auto l0 = Clock::now();
      island.plainLoop();
      loop = std::chrono::duration<double>(Clock::now() - l0).count();
    });
    frameSeconds += frame;
    loopSeconds += loop;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["robots"] = kRobots;
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["loop_us"] = loopSeconds / n * 1e6;
  state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0.0;
  state.counters["target"] = 3.0;
}
BENCHMARK(BM_RobotFrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace robots_frame_bench

BENCHMARK_MAIN();
