#pragma once
// One Processing frame against its floor: a plain loop of the same virtual
// updates over the same objects, the loop run on "ProcessingWorker" as the
// frame is, so that both walk the objects from the same core's caches. The
// frame's time is the iteration's (manual time: use ->UseManualTime()); the
// counters give both and their ratio beside the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"

namespace bench_support {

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

// The plain loop's view of the entities: their components as they are now
// (every component's update(), then the entity's).
class PlainUpdates {
 public:
  explicit PlainUpdates(const std::vector<std::shared_ptr<framework::Entity>>& entities) : m_Entities(entities) {
    for (const auto& entity : m_Entities) {
      std::vector<framework::component::Component*> own;
      for (const auto& component : entity->getComponents()) own.push_back(component.get());
      m_Components.push_back(own);
    }
  }
  void run() const {
    for (std::size_t i = 0; i < m_Entities.size(); ++i) {
      for (framework::component::Component* component : m_Components[i]) component->update();
      m_Entities[i]->update();
    }
  }

 private:
  std::vector<std::shared_ptr<framework::Entity>> m_Entities;
  std::vector<std::vector<framework::component::Component*>> m_Components;
};

// One entity frame, waited for.
inline void runFrame(framework::Processing& processing) {
  processing.requestFrame();
  processing.getWorker()->invokeAndWait([] {});
}

// A frame of the processing's entities against the plain loop over them.
inline void timeFrameAgainstPlainLoop(benchmark::State& state, framework::Processing& processing,
                                      const PlainUpdates& loop, double target) {
  timeFrameAgainstLoop(
      state, processing, [&] { runFrame(processing); }, [&] { loop.run(); }, target);
}

}  // namespace bench_support
