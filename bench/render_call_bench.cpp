// One render-thread call from another thread: post to the render worker and
// wait for the answer. The time is the round trip of two thread hand-overs
// (the worker woken to run the call, the caller woken by its answer), so it
// is set by how soon the scheduler runs a woken thread: a few microseconds
// when each thread has an idle core of its own, tens when the two share
// busy cores. Compare runs made on the same cores under the same load.
//
// Each case checks that every call ran, and ran where it should: a call
// that ran inline on the caller's thread would time a plain function call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "framework/Worker.h"
#include "framework/rendering/RenderThreadCall.h"

namespace {

// The calls made, and those that ran on the worker's own thread.
struct CallCount {
  std::atomic<long> made{0};
  std::atomic<long> onWorker{0};
};

// Skips the case (no figure) unless every one of its calls ran, each on the
// worker's thread.
void checkCalls(benchmark::State& state, const CallCount& calls) {
  const long iterations = static_cast<long>(state.iterations());
  if (calls.made != iterations || calls.onWorker != iterations) {
    const std::string problem = std::to_string(calls.made) + " of " + std::to_string(iterations) + " calls ran, " +
                                std::to_string(calls.onWorker) + " on the worker's thread";
    state.SkipWithError(problem.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderThreadCallFromOtherThread(benchmark::State& state) {
  auto worker = std::make_shared<framework::Worker>("RenderBench");
  worker->start();
  CallCount calls;
  for (auto _ : state) {
    const long answer = framework::irrlicht::invokeOnRenderThread<long>(worker, [&calls, &worker] {
      if (worker->isCurrentThread()) ++calls.onWorker;
      return ++calls.made;
    });
    benchmark::DoNotOptimize(answer);
  }
  worker->stopAndJoin();
  checkCalls(state, calls);
}
// Wall time: the caller's own processor time (the CPU column) leaves out
// the waits that make the round trip.
BENCHMARK(BM_RenderThreadCallFromOtherThread)->UseRealTime();

// On the render thread itself the call runs at once: the floor.
void BM_RenderThreadCallOnRenderThread(benchmark::State& state) {
  auto worker = std::make_shared<framework::Worker>("RenderBench");
  worker->start();
  CallCount calls;
  worker->invokeAndWait([&] {
    for (auto _ : state) {
      const long answer = framework::irrlicht::invokeOnRenderThread<long>(worker, [&calls, &worker] {
        if (worker->isCurrentThread()) ++calls.onWorker;
        return ++calls.made;
      });
      benchmark::DoNotOptimize(answer);
    }
  });
  worker->stopAndJoin();
  checkCalls(state, calls);
}
BENCHMARK(BM_RenderThreadCallOnRenderThread);

}  // namespace

BENCHMARK_MAIN();
