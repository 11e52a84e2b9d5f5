// One Processing frame of 10,000 entities with 3 components each, against a
// plain loop calling the same virtual updates on the same objects. Target:
// a frame costs at most 2 times the loop. The frame is measured from the
// request to its end as seen by the requester (the hand-over to
// "ProcessingWorker" included). BM_FrameAgainstPlainLoop reports the ratio;
// there the loop runs on "ProcessingWorker" too, so that both walk the
// objects from the same core's caches and the ratio shows the frame's own
// cost, not the cost of moving 10,000 objects between cores.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameAgainstLoop.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/Component.h"

namespace {

constexpr int kEntities = 10000;
constexpr int kComponentsPerEntity = 3;

class Ticking : public framework::component::Component {
 public:
  void update() override { ++m_Ticks; }
  long m_Ticks = 0;
};

class Walker : public framework::Entity {
 public:
  using framework::Entity::Entity;
  void update() override { ++m_Ticks; }
  long m_Ticks = 0;
};

struct World {
  std::shared_ptr<framework::Processing> processing;
  std::vector<std::shared_ptr<Walker>> entities;
  // The plain loop's view of the same objects.
  std::vector<std::vector<framework::component::Component*>> components;

  World() {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    for (int i = 0; i < kEntities; ++i) {
      auto entity = std::make_shared<Walker>(framework::GrelkVector<4, double, 0>(i % 100, 10, i / 100, 0), processing);
      std::vector<framework::component::Component*> own;
      for (int c = 0; c < kComponentsPerEntity; ++c) {
        auto component = std::make_shared<Ticking>();
        entity->addComponent(component);
        own.push_back(component.get());
      }
      processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
      entities.push_back(entity);
      components.push_back(own);
    }
  }
  ~World() {
    processing->stop();
    processing->destroy();
    framework::Processing::releaseCreated();
  }

  void frame() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
  }
  void plainLoop() {
    for (std::size_t i = 0; i < entities.size(); ++i) {
      for (framework::component::Component* component : components[i]) component->update();
      entities[i]->update();
    }
  }
};

World& world() {
  static World instance;
  return instance;
}

void BM_ProcessingFrame(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) w.frame();
  state.counters["entities"] = kEntities;
}
BENCHMARK(BM_ProcessingFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) w.plainLoop();
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

void BM_FrameAgainstPlainLoop(benchmark::State& state) {
  World& w = world();
  bench_support::timeFrameAgainstLoop(
      state, *w.processing, [&] { w.frame(); }, [&] { w.plainLoop(); }, 2.0);
}
BENCHMARK(BM_FrameAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
