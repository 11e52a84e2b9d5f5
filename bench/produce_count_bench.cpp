// A producer's count request: the processing counts the world's entities of
// the producer's scene type on "ProcessingWorker" and answers. Measured from
// the request to the answer's arrival over 1,000 to 10,000 entities; the
// cost grows linearly with the entities (the complexity fit says so).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/production/ProduceItemsComponent.h"

namespace {

struct CountWorld {
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::ProduceItemsComponent> producer;

  explicit CountWorld(int entities) {
    grelk::InventoryFactory::registerItemTypes();
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    // Every third entity is food, so the count has something to find.
    for (int i = 0; i < entities; ++i) {
      auto entity = std::make_shared<framework::Entity>(framework::Vector4d(i % 100, 10, i / 100, 0), processing);
      entity->setSceneType(i % 3 == 0 ? grelk::FOOD : grelk::PLAIN_ITEM);
      processing->addEntityWithCallback(entity, framework::Processing::AddedCallback(), true);
    }
    auto owner = std::make_shared<framework::Entity>(framework::Vector4d(), processing);
    producer = std::make_shared<grelk::ProduceItemsComponent>(owner, grelk::ITEM_BANANA, framework::Vector4d(), 20.0,
                                                              5.0);
    owner->addComponent(producer);
    processing->addEntityWithCallback(owner, framework::Processing::AddedCallback(), true);
  }
  ~CountWorld() {
    producer.reset();
    processing->stop();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
};

// With a third of the world food the count is above the limit, so nothing
// is produced; the count and its answer are the same either way.
void ignoreProduce(bool) {}

void BM_ProducerCountRequest(benchmark::State& state) {
  CountWorld world(static_cast<int>(state.range(0)));
  const grelk::ProduceItemsComponent::ProduceCallback produce(&ignoreProduce);
  for (auto _ : state) {
    world.producer->requestItemCount(produce);
    // The count runs as a job on the worker: once the queue is through, it
    // has been answered.
    world.processing->getWorker()->invokeAndWait([] {});
  }
  state.SetComplexityN(state.range(0));
  state.counters["entities"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ProducerCountRequest)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
