// One World tick's physics part (step with its collision pass, then the
// post-step reports) with 1,000 bodies resting on a triangle-mesh terrain
// and 100 bodies that keep moving. Every body belongs to a started entity,
// so the reports and contacts cost what they cost in the game. The moving
// bodies get a new velocity by message before each measured step, outside
// the measured time.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/components/PhysicsComponent.h"
#include "framework/messages/families/VectorMessage.h"
#include "framework/physics/BodyCreation.h"
#include "game/physics/Physics.h"

namespace {

using framework::Vector4d;

constexpr int kResting = 1000;
constexpr int kMoving = 100;
constexpr double kStep = 1.0 / 60.0;

// A flat terrain of 64 x 64 cells of one unit at y = 0, as one mesh body.
btTriangleMesh* flatTerrain(int cells) {
  auto* mesh = new btTriangleMesh(true, false);
  for (int x = 0; x < cells; ++x) {
    for (int z = 0; z < cells; ++z) {
      const btVector3 a(x, 0, z), b(x + 1, 0, z), c(x, 0, z + 1), d(x + 1, 0, z + 1);
      mesh->addTriangle(a, c, b);
      mesh->addTriangle(b, c, d);
    }
  }
  return mesh;
}

struct Scene {
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Worker> world;
  std::shared_ptr<grelk::Physics> physics;
  std::vector<std::shared_ptr<framework::Entity>> movers;
  int round = 0;

  Scene() {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    world = std::make_shared<framework::Worker>("World");
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    physics->runInit();

    add(Vector4d(-32, 0, -32, 0), 1, createTriangleMeshShape(Vector4d(-32, 0, -32, 0), 0.0, flatTerrain(64)));
    // Resting boxes in a 32 x 32 grid (1,000 of its 1,024 places), left to settle.
    for (int i = 0; i < kResting; ++i) {
      const Vector4d at(-31.0 + (i % 32) * 2.0, 0.5, -31.0 + (i / 32) * 2.0, 0);
      add(at, 3, createBoxPhysics(at, Vector4d(1, 1, 1, 0), 1.0, 1, 1));
    }
    // Moving boxes above the resting ones, walking about.
    for (int i = 0; i < kMoving; ++i) {
      const Vector4d at(-30.0 + (i % 10) * 6.0, 3.0, -30.0 + (i / 10) * 6.0, 0);
      PhysicsComponentPtr body = createCapsulePhysics(at, 0.3f, 1.0f, 1.0, 1, 1);
      movers.push_back(add(at, 200, body));
    }
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
    world->invokeAndWait([] {});
    for (int i = 0; i < 240; ++i) tick();
  }

  ~Scene() {
    movers.clear();
    processing->stop();
    world->invokeAndWait([] {});
    physics->runStop();
    physics->runDestroy();
    physics.reset();
    world->stopAndJoin();
    processing->destroy();
    framework::Processing::releaseCreated();
  }

  std::shared_ptr<framework::Entity> add(const Vector4d& at, unsigned type, const PhysicsComponentPtr& body) {
    auto entity = std::make_shared<framework::Entity>(at, processing);
    entity->setSceneType(type);
    entity->addComponent(body);
    processing->addEntity(entity);
    return entity;
  }

  void steer() {
    ++round;
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const double angle = 0.1 * round + static_cast<double>(i);
      movers[i]->sendMessage(
          framework::messages::VectorMessage_base<93>(3.0, Vector4d(std::cos(angle), -0.5, std::sin(angle), 0)));
    }
    world->invokeAndWait([] {});
  }

  void tick() {
    physics->step(kStep);
    physics->invokeOnPhysicsThread([this] { physics->postStep(); });
  }
};

void BM_PhysicsStep1000Resting100Moving(benchmark::State& state) {
  Scene scene;
  int bodies = 0;
  int moving = 0;
  scene.world->invokeAndWait([&] {
    bodies = scene.physics->getBodyCount();
    moving = static_cast<int>(scene.physics->getMovingBodyCount());
  });
  for (auto _ : state) {
    state.PauseTiming();
    scene.steer();
    state.ResumeTiming();
    scene.tick();
  }
  state.counters["bodies"] = bodies;
  state.counters["moving_set"] = moving;
}

BENCHMARK(BM_PhysicsStep1000Resting100Moving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
