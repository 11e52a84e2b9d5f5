// One render-thread call from another thread: post to the render worker and
// wait for the answer.
#include <benchmark/benchmark.h>

#include "framework/Worker.h"
#include "framework/rendering/RenderThreadCall.h"

namespace {

void BM_RenderThreadCallFromOtherThread(benchmark::State& state) {
  auto worker = std::make_shared<framework::Worker>("RenderBench");
  worker->start();
  int counter = 0;
  for (auto _ : state) {
    const int answer = framework::irrlicht::invokeOnRenderThread<int>(worker, [&counter] { return ++counter; });
    benchmark::DoNotOptimize(answer);
  }
  worker->stopAndJoin();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderThreadCallFromOtherThread)->UseRealTime();

void BM_RenderThreadCallOnRenderThread(benchmark::State& state) {
  auto worker = std::make_shared<framework::Worker>("RenderBench");
  worker->start();
  worker->invokeAndWait([&] {
    int counter = 0;
    for (auto _ : state) {
      const int answer = framework::irrlicht::invokeOnRenderThread<int>(worker, [&counter] { return ++counter; });
      benchmark::DoNotOptimize(answer);
    }
  });
  worker->stopAndJoin();
}
BENCHMARK(BM_RenderThreadCallOnRenderThread);

}  // namespace

BENCHMARK_MAIN();
