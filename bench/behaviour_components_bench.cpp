// One Processing frame of creature-like entities, each with health, detect,
// go, wander and destination components, against a plain loop of the same
// virtual updates on the same objects on the same thread ("ProcessingWorker",
// so both walk the objects from the same core's caches). Target: a frame
// costs at most 3 times the loop at 1,000 entities
// (BM_CreatureFrameAgainstPlainLoop reports the ratio), and the frame's cost
// grows linearly with the number of entities from 100 to 10,000
// (BM_CreatureFrame, fitted to N; per_entity must stay flat).
//
// The updates do their real work: the destination tells its owner where to
// go every frame (nobody far away ever arrives), detection checks its target
// four times a second, wandering draws its random turn every frame and
// probes after each orientation notice (none come: no physics here).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FrameAgainstLoop.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/GoComponent.h"
#include "framework/components/Health.h"
#include "framework/components/WanderComponent.h"

namespace {

using framework::Vector4d;
using framework::component::Component;

struct Herd {
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Entity> prey;
  std::vector<std::shared_ptr<framework::Entity>> creatures;
  // The plain loop's view of the same objects.
  std::vector<std::vector<Component*>> components;

  explicit Herd(int count) {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    prey = std::make_shared<framework::Entity>(Vector4d(0, 10, 0, 0), processing);
    for (int i = 0; i < count; ++i) {
      const Vector4d at(i % 100, 10, i / 100, 0);
      auto creature = std::make_shared<framework::Entity>(at, processing);
      std::vector<std::shared_ptr<Component>> parts = {
          std::make_shared<framework::component::Health>(creature, false, true, 100.0, 100.0),
          std::make_shared<framework::component::DetectComponent>(creature, prey, 20.0),
          std::make_shared<framework::component::GoComponent>(creature),
          std::make_shared<framework::component::WanderComponent>(creature),
          std::make_shared<framework::component::DestinationComponent>(creature, Vector4d(500, 10, 500, 0), false,
                                                                        0.7)};
      std::vector<Component*> own;
      for (const auto& part : parts) {
        creature->addComponent(part);
        own.push_back(part.get());
      }
      processing->addEntityWithCallback(creature, framework::Processing::AddedCallback(), true);
      creatures.push_back(creature);
      components.push_back(own);
    }
    frame();  // brings them up
  }
  ~Herd() {
    processing->stop();
    creatures.clear();
    prey.reset();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
  Herd(const Herd&) = delete;
  Herd& operator=(const Herd&) = delete;

  void frame() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
  }
  void plainLoop() {
    for (std::size_t i = 0; i < creatures.size(); ++i) {
      for (Component* component : components[i]) component->update();
      creatures[i]->update();
    }
  }
};

void BM_CreatureFrame(benchmark::State& state) {
  Herd herd(static_cast<int>(state.range(0)));
  for (auto _ : state) herd.frame();
  state.SetComplexityN(state.range(0));
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreatureFrame)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Arg(3000)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CreatureFrameAgainstPlainLoop(benchmark::State& state) {
  Herd herd(static_cast<int>(state.range(0)));
  bench_timing::timeFrameAgainstLoop(
      state, *herd.processing, [&] { herd.frame(); }, [&] { herd.plainLoop(); }, 3.0);
}
BENCHMARK(BM_CreatureFrameAgainstPlainLoop)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
