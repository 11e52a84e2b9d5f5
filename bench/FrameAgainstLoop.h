#pragma once
// One Processing frame against its floor: a plain loop of the same virtual
// updates (every component's update(), then the entity's) over the same
// objects, run on the same thread ("ProcessingWorker", so both walk the
// objects from one core's caches). The benchmark's time is the frame's; the
// counters give both and their ratio beside the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"

namespace bench_support {

// The plain loop's view of the entities: their components as they are now.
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

// Use with ->UseManualTime(): each iteration times a frame, then the loop.
inline void timeFrameAgainstPlainLoop(benchmark::State& state, framework::Processing& processing,
                                      const PlainUpdates& loop, double target) {
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0;
  double loopSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runFrame(processing);
    const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
    double plain = 0;
    processing.getWorker()->invokeAndWait([&] {
      const auto l0 = Clock::now();
      loop.run();
      plain = std::chrono::duration<double>(Clock::now() - l0).count();
    });
    frameSeconds += frame;
    loopSeconds += plain;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["loop_us"] = loopSeconds / n * 1e6;
  state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0.0;
  state.counters["target"] = target;
}

}  // namespace bench_support
