#pragma once
// Times one entity frame against a plain loop of the same virtual updates on
// the same objects, the loop run on "ProcessingWorker" as the frame is, so
// that both walk the objects from the same core's caches. The frame's time
// is the iteration's (manual time); the counters say both and their ratio
// against the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "framework/Processing.h"
#include "framework/Worker.h"

namespace bench_timing {

// frame: requests one frame and waits for it; loop: the plain loop, run on
// the processing's worker; settle (optional): runs after both, untimed.
inline void timeFrameAgainstLoop(benchmark::State& state, framework::Processing& processing,
                                 const std::function<void()>& frame, const std::function<void()>& loop,
                                 double target, const std::function<void()>& settle = {}) {
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0;
  double loopSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frame();
    const double frameTime = std::chrono::duration<double>(Clock::now() - t0).count();
    double loopTime = 0;
    processing.getWorker()->invokeAndWait([&] {
      const auto l0 = Clock::now();
      loop();
      loopTime = std::chrono::duration<double>(Clock::now() - l0).count();
    });
    if (settle) settle();
    frameSeconds += frameTime;
    loopSeconds += loopTime;
    state.SetIterationTime(frameTime);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["loop_us"] = loopSeconds / n * 1e6;
  state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0.0;
  state.counters["target"] = target;
}

}  // namespace bench_timing
