// One World tick's physics part (step with its collision pass, then the
// post-step reports) with 1,000 boxes resting on a triangle-mesh terrain
// and 100 capsules walking about beside them. Every body belongs to a started entity,
// so the reports and contacts cost what they cost in the game. The moving
// bodies get a new velocity by message before each measured step, outside
// the measured time.
//
// Every run starts from the same settled state: the walkers stand upright
// (as the player and creatures do; a capsule that tips over rolls off on a
// path of its own and wakes boxes), and the timing starts once the number
// of boxes awake has stayed the same for twice the engine's time to put a
// body to sleep (a box or two may come to lean on a neighbour and never
// sleep; the engine is deterministic, so every run keeps the same ones).
// The counters `awake` (moving bodies simulated per step, walkers
// included) and `boxes_awake_at_start` say what a figure was measured
// with; a run whose boxes never settle is skipped with that said.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/PhysicsBenchScene.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

using framework::Vector4d;

constexpr int kResting = 1000;
constexpr int kMoving = 100;
constexpr double kStep = 1.0 / 60.0;
// Steps a run may take for its boxes to settle (a minute of game time), and
// the steps the number of boxes awake must stay the same to count as
// settled (four seconds: the engine puts a body to sleep after two at rest).
constexpr int kMostSettlingSteps = 3600;
constexpr int kSteadySteps = 240;

// A flat terrain of cellsX x cellsZ cells of one unit at y = 0, as one mesh
// body.
btTriangleMesh* flatTerrain(int cellsX, int cellsZ) {
  return physics_bench::gridMesh(cellsX, cellsZ, [](int, int) { return 0.0f; });
}

struct Scene : physics_bench::PhysicsBenchScene {
  std::vector<std::shared_ptr<framework::Entity>> movers;
  int round = 0;

  Scene() {
    // Resting boxes on the half x < 0, walkers on the half x > 0, so that
    // the walkers do not keep waking the resting ones.
    add(Vector4d(-64, 0, -32, 0), 1, createTriangleMeshShape(Vector4d(-64, 0, -32, 0), 0.0, flatTerrain(128, 64)));
    // Resting boxes in a 32 x 32 grid (1,000 of its 1,024 places), left to settle.
    for (int i = 0; i < kResting; ++i) {
      const Vector4d at(-63.0 + (i % 32) * 2.0, 0.5, -31.0 + (i / 32) * 2.0, 0);
      add(at, 3, createBoxPhysics(at, Vector4d(1, 1, 1, 0), 1.0, 1, 1));
    }
    // Walkers (capsules, as the player and creatures have), a few units apart.
    for (int i = 0; i < kMoving; ++i) {
      const Vector4d at(4.0 + (i % 10) * 6.0, 1.0, -30.0 + (i / 10) * 6.0, 0);
      PhysicsComponentPtr body = createCapsulePhysics(at, 0.3f, 1.0f, 1.0, 1, 1);
      movers.push_back(add(at, 200, body));
    }
    settle();
    for (const auto& mover : movers) mover->sendMessage(framework::messages::AngularFactorMessage(0.0, Vector4d()));
    world->invokeAndWait([] {});
  }

  // Steers and steps until the number of boxes awake has stayed the same
  // for kSteadySteps; false when it does not within kMostSettlingSteps.
  bool settleBoxes() {
    int last = -1;
    int steady = 0;
    for (int i = 0; i < kMostSettlingSteps; ++i) {
      const int awake = awakeBodies();
      steady = awake == last ? steady + 1 : 0;
      last = awake;
      if (steady >= kSteadySteps) return true;
      steer();
      tick(kStep);
    }
    return false;
  }

  // The moving bodies the engine simulates now: the walkers (which never
  // sleep) and the boxes awake.
  int awakeBodies() {
    int awake = 0;
    world->invokeAndWait([&] {
      const btCollisionObjectArray& objects = physics->getWorld()->getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i) awake += !objects[i]->isStaticObject() && objects[i]->isActive();
    });
    return awake;
  }

  void steer() {
    ++round;
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const double angle = 0.1 * round + static_cast<double>(i);
      movers[i]->sendMessage(
          framework::messages::VelocityMessage(3.0, Vector4d(std::cos(angle), -0.5, std::sin(angle), 0)));
    }
    world->invokeAndWait([] {});
  }
};

void BM_PhysicsStep1000Resting100Moving(benchmark::State& state) {
  Scene scene;
  if (!scene.settleBoxes()) {
    const std::string problem = "the boxes awake never settled (" + std::to_string(scene.awakeBodies() - kMoving) +
                                " awake after a minute of game time)";
    state.SkipWithError(problem.c_str());
    return;
  }
  const int boxesAwakeAtStart = scene.awakeBodies() - kMoving;
  int bodies = 0;
  int moving = 0;
  scene.world->invokeAndWait([&] {
    bodies = scene.physics->getBodyCount();
    moving = static_cast<int>(scene.physics->getMovingBodyCount());
  });
  long awake = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.steer();
    state.ResumeTiming();
    scene.tick(kStep);
    state.PauseTiming();
    awake += scene.awakeBodies();
    state.ResumeTiming();
  }
  state.counters["bodies"] = bodies;
  state.counters["moving_set"] = moving;
  // Moving bodies the engine simulated per step, on average (the rest sleep).
  state.counters["awake"] = static_cast<double>(awake) / static_cast<double>(state.iterations());
  state.counters["boxes_awake_at_start"] = boxesAwakeAtStart;
}

BENCHMARK(BM_PhysicsStep1000Resting100Moving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
