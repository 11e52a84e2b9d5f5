// One Processing frame of a grelk population (mine grelks, free rotor
// grelks, and houses with their six hanging rotor grelks, each grelk with
// its body, health, detection, following or attack, thrower, sound,
// experience and rest-resources components and its own per-frame work)
// against a plain loop of the same virtual updates on the same objects on
// the same thread ("ProcessingWorker"). Target: a frame costs at most 3
// times the loop (BM_GrelkFrameAgainstPlainLoop reports the ratio).
//
// The player stands among the mine grelks and beyond the rotor grelks'
// reach: the mines detect it four times a second, turn red once and lurch,
// and their follow components push their bodies, whose work is handed to
// the physics thread, in the frame and in the loop alike. No rotor grelk
// throws, so the population stays as it was made.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameAgainstLoop.h"
#include "PhysicsBenchScene.h"
#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/platform/Logging.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/InventoryFactory.h"

namespace {

using framework::Vector4d;
using framework::component::Component;

class GrelkPopulation : public physics_bench::PhysicsBenchScene {
 public:
  explicit GrelkPopulation(int count) {
    // Without Graphics every grelk says that it has no node: not timed.
    m_LogLevelBefore = framework::logLevel();
    framework::logLevel() = framework::LogError + 1;
    grelk::InventoryFactory::registerItemTypes();
    player = std::make_shared<framework::Entity>(Vector4d(0, 1, 0, 0), processing);
    std::weak_ptr<framework::Entity> weak = player;
    m_QuarryBefore = grelk::setCreatureQuarry([weak] { return weak.lock(); });
    for (int i = 0; i < count; ++i) {
      const double x = (i % 50) * 4.0, z = (i / 50) * 4.0;
      std::shared_ptr<framework::Entity> made;
      if (i % 8 == 0)
        made = std::make_shared<grelk::RotorGrelkHouse>(Vector4d(x + 2000.0, 7.0, z, 0));
      else if (i % 2 == 0)
        made = grelk::createRotorGrelk(Vector4d(x + 1000.0, 5.0, z, 0));
      else
        made = std::make_shared<grelk::MineGrelk>(Vector4d(x * 0.05, 0.5, z * 0.05, 0));
      processing->addEntity(made);
    }
    for (int i = 0; i < 4; ++i) settle();  // the houses' grelks come up a frame later
    for (const auto& e : processing->getEntityList()) {
      if (e->getStage() != framework::LifecycleHooks::Started) continue;
      grelks.push_back(e);
      std::vector<Component*> own;
      for (const auto& c : e->getComponents()) own.push_back(c.get());
      components.push_back(own);
    }
  }
  ~GrelkPopulation() {
    grelks.clear();
    components.clear();
    player.reset();
    grelk::setCreatureQuarry(m_QuarryBefore);
    framework::logLevel() = m_LogLevelBefore;
  }

  void frame() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
  }
  void plainLoop() {
    for (std::size_t i = 0; i < grelks.size(); ++i) {
      for (Component* component : components[i]) component->update();
      grelks[i]->update();
    }
  }

  std::shared_ptr<framework::Entity> player;
  std::vector<std::shared_ptr<framework::Entity>> grelks;
  std::vector<std::vector<Component*>> components;

 private:
  grelk::CreatureQuarry m_QuarryBefore;
  unsigned m_LogLevelBefore = 0;
};

void BM_GrelkFrameAgainstPlainLoop(benchmark::State& state) {
  GrelkPopulation population(static_cast<int>(state.range(0)));
  // The bodies' work both hand on is done on the physics thread, untimed.
  bench_support::timeFrameAgainstLoop(
      state, *population.processing, [&] { population.frame(); }, [&] { population.plainLoop(); }, 3.0,
      [&] { population.world->invokeAndWait([] {}); });
  state.counters["grelks"] = static_cast<double>(population.grelks.size());
}
BENCHMARK(BM_GrelkFrameAgainstPlainLoop)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
