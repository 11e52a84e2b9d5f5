// The memory of an entity with no subscriptions, counted as the bytes it
// asks of the global operator new (replaced below). Target: at most 1 KiB.
// For comparison the bench also counts an entity with its own two position
// and orientation handlers connected (what init adds) and a component.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Component.h"

namespace {
std::atomic<std::size_t> g_BytesAsked{0};

std::size_t bytesFor(const std::function<void()>& make) {
  const std::size_t before = g_BytesAsked.load();
  make();
  return g_BytesAsked.load() - before;
}
}  // namespace

// The replacement pairs malloc with free on purpose; the compiler only sees
// that free receives what operator new returned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_BytesAsked.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Position = framework::GrelkVector<4, double, 0>;

void BM_EntityWithoutSubscriptions(benchmark::State& state) {
  auto processing = framework::Processing::create();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::shared_ptr<framework::Entity> entity;
    bytes = bytesFor([&] { entity = std::make_shared<framework::Entity>(Position(1, 2, 3, 0), processing); });
    benchmark::DoNotOptimize(entity.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["target_bytes"] = 1024;
  processing.reset();
  framework::Processing::releaseCreated();
}
BENCHMARK(BM_EntityWithoutSubscriptions);

void BM_EntityWithItsOwnHandlers(benchmark::State& state) {
  auto processing = framework::Processing::create();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::shared_ptr<framework::Entity> entity;
    bytes = bytesFor([&] {
      entity = std::make_shared<framework::Entity>(Position(1, 2, 3, 0), processing);
      entity->init();
    });
    entity->shutdown();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  processing.reset();
  framework::Processing::releaseCreated();
}
BENCHMARK(BM_EntityWithItsOwnHandlers);

void BM_PlainComponent(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::shared_ptr<framework::component::Component> component;
    bytes = bytesFor([&] { component = std::make_shared<framework::component::Component>(); });
    benchmark::DoNotOptimize(component.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlainComponent);

}  // namespace

BENCHMARK_MAIN();
