// One game frame with 20 explosions alive, against the same frame with none
// (Arg 0): the entity frame on "ProcessingWorker" (each explosion's update
// with its view-range test and its sprite-sheet frame), the physics step on
// "World" (the tiny bodies the explosions get after half their time), and
// the render thread's frame over Irrlicht's null driver (the billboards and
// the sprite-sheet cells the updates hand over). Counted from the frame's
// start until all three threads are idle again (wall), and by the processor
// time the three threads spent on it (cpu), which the hand-overs between
// threads and a busy machine's waits do not blur.
//
// The program clock moves 1/60 s per frame, as in the game; explosions live
// their 800 ms (48 frames) and are replaced out of the timing, so every
// timed frame holds the full number, at every stage of their lives.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/PhysicsBenchScene.h"
#include "framework/Clock.h"
#include "framework/Gamestate.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/items/ExplosionTypes.h"
#include "tests/graphics/NullDriverGraphicsCore.h"

namespace explosions_frame_bench {

using framework::Vector4d;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Replaced before the last of their 48 frames has run out.
constexpr int kFramesPerLife = 44;

std::atomic<double>& reading() {
  static std::atomic<double> seconds{1000.0};
  return seconds;
}
double readStillClock() { return reading().load(); }

// The calling thread's processor time in seconds.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct ExplosionsScene : physics_bench::PhysicsBenchScene {
  tarvok_test::NullDriverGraphicsCore scene;
  std::shared_ptr<framework::Worker>& gui = scene.gui;
  framework::ClockSource previousClock = nullptr;
  std::vector<std::shared_ptr<grelk::Explosion>> alive;
  int framesLived = 0;

  ExplosionsScene() {
    previousClock = framework::setClockSource(&readStillClock);
    framework::resetClock();
    if (!scene.startGraphics(processing)) throw std::runtime_error("no Graphics over the null driver");
  }
  ~ExplosionsScene() {
    removeAll();
    processing->stop();
    gui->invokeAndWait([] {});
    scene.stop();
    framework::setClockSource(previousClock);
  }
  ExplosionsScene(const ExplosionsScene&) = delete;
  ExplosionsScene& operator=(const ExplosionsScene&) = delete;

  void removeAll() {
    for (const auto& explosion : alive) explosion->removeFromProcessing();
    alive.clear();
    frame();
  }
  // count sprite explosions side by side, brought up by one frame.
  void setOff(int count) {
    removeAll();
    for (int i = 0; i < count; ++i) {
      auto explosion = std::make_shared<grelk::Explosion>(Vector4d((i % 5) * 3.0, 5.0, (i / 5) * 3.0, 0.0),
                                                          processing, Vector4d(0.0, 1.0, 0.0, 0.0), 1.0,
                                                          grelk::explosionTypeExplosion1(), false,
                                                          grelk::kBlastDurationMs);
      processing->addEntity(explosion);
      alive.push_back(explosion);
    }
    frame();
    for (const auto& explosion : alive) {
      if (explosion->getStage() != 2 || explosion->getCurrentFrame() < 0)
        throw std::runtime_error("an explosion came up without its sprite");
    }
    framesLived = 0;
  }

  // One game frame: the clock moves on, the world steps, the entities
  // update, the render thread draws. Answers the processor time the three
  // threads spent on it (each thread's work is queued between two readings
  // of its own clock).
  double frame() {
    reading().store(reading().load() + kFrameSeconds);
    double cpu = 0.0;
    const auto spentOn = [&cpu](framework::Worker& worker, const std::function<void()>& work) {
      double before = 0.0;
      worker.invokeAndWait([&before] { before = threadCpuSeconds(); });
      work();
      worker.invokeAndWait([&cpu, &before] { cpu += threadCpuSeconds() - before; });
    };
    spentOn(*world, [this] { tick(kFrameSeconds); });
    spentOn(*processing->getWorker(), [this] { processing->requestFrame(); });
    spentOn(*gui, [this] { gui->invokeAndWait([this] { scene.graphics->render(); }); });
    ++framesLived;
    return cpu;
  }
};

void BM_FrameWithExplosions(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ExplosionsScene scene;
  scene.setOff(count);
  using Clock = std::chrono::steady_clock;
  double seconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    if (scene.framesLived >= kFramesPerLife) {
      state.PauseTiming();
      scene.setOff(count);
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    cpuSeconds += scene.frame();
    const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
    seconds += frame;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["explosions"] = count;
  state.counters["frame_us"] = seconds / n * 1e6;
  state.counters["cpu_us"] = cpuSeconds / n * 1e6;
}
BENCHMARK(BM_FrameWithExplosions)->Arg(0)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace explosions_frame_bench

BENCHMARK_MAIN();
