// What the game's missions put on islands 1 to 16, timed two ways.
//
// BM_MissionCreaturesFrameAgainstPlainLoop: every island has announced
// spawn positions enough for each mission to reach its limits (mine grelks,
// rotor grelks, the rotor grelk house and its six, the robots, the droven
// house and its stones, palms, logs, fences), and all of it is alive; one
// Processing frame of the lot against a plain loop of the same virtual
// updates on "ProcessingWorker". Target: at most 3 times the loop. The
// player stands apart from the islands, as it does over most of a world:
// the creatures look for it every frame and find nobody in reach.
//
// BM_IslandCreationWorldWorker: one island made and announced with all the
// missions listening, until everything they placed is in and its bodies are
// built: the "World" worker's own CPU time (the thread that runs the physics
// and World::addEntity in the game), the target being under 10 ms on two
// cores, so that flying into new islands never stalls a frame. The terrain
// edits the missions hand to the chunk helper (the droven house's pit) are
// counted apart: they run on "GridChunkHelper" (crater_bench, bridge_carve_bench).
// Run on two cores: taskset -c 0,1.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "PhysicsBenchScene.h"
#include "bench/FrameAgainstLoop.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/platform/Logging.h"
#include "game/app/GameContent.h"
#include "game/app/WorldMissions.h"
#include "game/items/CreatureQuarry.h"
#include "game/missions/MissionLinks.h"
#include "game/world/Island.h"
#include "game/world/IslandLinks.h"
#include "game/world/IslandManager.h"

namespace island_missions_bench {

using framework::Vector4d;
using EntityPtr = std::shared_ptr<framework::Entity>;

// More than any mission takes from one island, with the robots' and the
// scenery's share on top.
constexpr int kPositionsPerIsland = 120;
constexpr int kIslands = 16;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time a worker's thread has used so far, read on that thread.
double workerCpuSeconds(framework::Worker& worker) {
  double seconds = 0;
  worker.invokeAndWait([&] { seconds = threadCpuSeconds(); });
  return seconds;
}

// The game's missions over islands of the game's row, on a Processing with
// its physics thread ("World"), a stand-in of the chunk helper that answers
// the ground searches (flat ground where asked), and the player far away.
class MissionIslands : public physics_bench::PhysicsBenchScene {
 public:
  MissionIslands() {
    m_LogLevelBefore = framework::logLevel();
    framework::logLevel() = framework::LogError + 1;
    m_Content = std::make_unique<grelk::GameContent>();
    player = std::make_shared<framework::Entity>(Vector4d(-4000.0, 50.0, 0.0, 0.0), processing);
    processing->addEntity(player);
    std::weak_ptr<framework::Entity> weak = player;
    m_QuarryBefore = grelk::setCreatureQuarry([weak] { return weak.lock(); });
    helper = std::make_shared<framework::Worker>("GridChunkHelper");
    helper->start();
    m_IslandLinks = std::make_shared<grelk::GameIslandLinks>(grelk::IslandManager::buildIslandTable());
    for (const auto& entry : grelk::IslandManager::buildIslandTable())
      m_Spans[entry.second] = grelk::IslandManager::islandMiddleFor(entry.first);

    grelk::MissionLinks links;
    const std::weak_ptr<framework::Processing> weakProcessing = processing;
    const std::weak_ptr<framework::Worker> worldWorker = world;
    links.addToWorld = [weakProcessing, worldWorker](const EntityPtr& entity) {
      const auto worker = worldWorker.lock();
      if (!worker) return;
      worker->post([weakProcessing, entity] {
        if (const auto p = weakProcessing.lock()) p->addEntity(entity);
      });
    };
    const std::weak_ptr<framework::Worker> weakHelper = helper;
    links.findGround = [weakHelper](const Vector4d& point, grelk::MissionLinks::GroundReply reply) {
      if (const auto h = weakHelper.lock()) h->post([point, reply] { reply(point); });
    };
    for (const EntityPtr& mission : grelk::makeWorldMissions(links))
      processing->addEntityWithCallback(mission, framework::Processing::AddedCallback(), true);
    m_Edits = processing->getDispatcher().connect<framework::messages::CarveTerrainMessage>(
        [this](const framework::messages::CarveTerrainMessage&) { edits.fetch_add(1); });
    settleAll();
  }
  ~MissionIslands() {
    m_Edits.disconnect();
    helper->stopAndJoin();
    islands.clear();
    player.reset();
    grelk::setCreatureQuarry(m_QuarryBefore);
    m_Content.reset();
    framework::logLevel() = m_LogLevelBefore;
  }

  // The island of that number, in the processing, its spawn positions
  // found one after another as its chunks are meshed (each announced, 212).
  void createIsland(int number) {
    const grelk::IslandManager::MiddleAndSize& span = m_Spans.at(number);
    auto island = std::make_shared<grelk::Island>(span.middle, span.size, processing, false, m_IslandLinks);
    processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), true);
    islands.push_back(island);
    const double left = span.middle.x - span.size / 2.0 + 2.0;
    const double step = (span.size - 4.0) / 12.0;
    for (int i = 0; i < kPositionsPerIsland; ++i)
      island->onSpawnPositionFound(Vector4d(left + step * (i % 12), 4.0, -12.0 + 2.5 * (i / 12), 0.0));
  }

  // Handlers run, ground answered, what they made brought up with its
  // bodies, and what that made in turn (a house's six grelks).
  void settleAll() {
    for (int round = 0; round < 6; ++round) {
      processing->getWorker()->invokeAndWait([] {});
      helper->invokeAndWait([] {});
      world->invokeAndWait([] {});
      processing->requestFrame();
    }
    processing->getWorker()->invokeAndWait([] {});
    world->invokeAndWait([] {});
  }

  std::vector<EntityPtr> startedEntities() const {
    std::vector<EntityPtr> started;
    for (const EntityPtr& e : processing->getEntityList())
      if (e->getStage() == framework::LifecycleHooks::Started) started.push_back(e);
    return started;
  }

  EntityPtr player;
  std::shared_ptr<framework::Worker> helper;
  std::vector<std::shared_ptr<grelk::Island>> islands;
  std::atomic<int> edits{0};

 private:
  std::unique_ptr<grelk::GameContent> m_Content;
  std::shared_ptr<grelk::GameIslandLinks> m_IslandLinks;
  std::map<int, grelk::IslandManager::MiddleAndSize> m_Spans;
  boost::signals2::scoped_connection m_Edits;
  grelk::CreatureQuarry m_QuarryBefore;
  unsigned m_LogLevelBefore = 0;
};

void BM_MissionCreaturesFrameAgainstPlainLoop(benchmark::State& state) {
  MissionIslands scene;
  for (int number = 1; number <= kIslands; ++number) scene.createIsland(number);
  scene.settleAll();
  scene.settleAll();
  const std::vector<EntityPtr> entities = scene.startedEntities();
  const bench_support::PlainUpdates loop(entities);
  bench_support::timeFrameAgainstLoop(
      state, *scene.processing, [&] { bench_support::runFrame(*scene.processing); }, [&] { loop.run(); }, 3.0,
      [&] { scene.world->invokeAndWait([] {}); });
  state.counters["entities"] = static_cast<double>(entities.size());
}
BENCHMARK(BM_MissionCreaturesFrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_IslandCreationWorldWorker(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  double worldSeconds = 0;
  double processingSeconds = 0;
  double helperSeconds = 0;
  double made = 0;
  double edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<MissionIslands>();
    const std::size_t before = scene->processing->getEntityList().size();
    const double world0 = workerCpuSeconds(*scene->world);
    const double processing0 = workerCpuSeconds(*scene->processing->getWorker());
    const double helper0 = workerCpuSeconds(*scene->helper);
    state.ResumeTiming();
    scene->createIsland(number);
    scene->settleAll();
    state.PauseTiming();
    const double world = workerCpuSeconds(*scene->world) - world0;
    worldSeconds += world;
    processingSeconds += workerCpuSeconds(*scene->processing->getWorker()) - processing0;
    helperSeconds += workerCpuSeconds(*scene->helper) - helper0;
    made += static_cast<double>(scene->processing->getEntityList().size() - before);
    edits += scene->edits.load();
    state.SetIterationTime(world);
    scene.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["world_cpu_ms"] = worldSeconds / n * 1e3;
  state.counters["processing_cpu_ms"] = processingSeconds / n * 1e3;
  state.counters["helper_cpu_ms"] = helperSeconds / n * 1e3;
  state.counters["entities_made"] = made / n;
  state.counters["terrain_edits"] = edits / n;
  state.counters["target_ms"] = 10.0;
}
BENCHMARK(BM_IslandCreationWorldWorker)
    ->Arg(2)
    ->Arg(3)
    ->Arg(8)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace island_missions_bench

BENCHMARK_MAIN();
