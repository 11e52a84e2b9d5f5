#pragma once
// What the physics benchmarks stand on: a started Processing, a "World"
// worker that is the physics thread with a Physics container on it, and
// entities that carry one body each. A benchmark's own scene derives from it
// and adds its bodies; its own entity handles go before this part stops the
// processing and takes the physics thread down, in the order the game does.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/physics/BodyCreation.h"
#include "game/physics/Physics.h"

namespace physics_bench {

using framework::Vector4d;

// A grid of cellsX x cellsZ unit cells, two triangles each, with the height
// of each corner (x, z) given by height; the engine owns the mesh once a body
// takes it.
inline btTriangleMesh* gridMesh(int cellsX, int cellsZ, const std::function<float(int x, int z)>& height) {
  auto* mesh = new btTriangleMesh(true, false);
  for (int x = 0; x < cellsX; ++x) {
    for (int z = 0; z < cellsZ; ++z) {
      const btVector3 a(x, height(x, z), z), b(x + 1, height(x + 1, z), z);
      const btVector3 c(x, height(x, z + 1), z + 1), d(x + 1, height(x + 1, z + 1), z + 1);
      mesh->addTriangle(a, c, b);
      mesh->addTriangle(b, c, d);
    }
  }
  return mesh;
}

class PhysicsBenchScene {
 public:
  PhysicsBenchScene() {
    processing = framework::Processing::create();
    processing->init();
    processing->start();
    world = std::make_shared<framework::Worker>("World");
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    physics->runInit();
  }
  ~PhysicsBenchScene() {
    processing->stop();
    world->invokeAndWait([] {});
    physics->runStop();
    physics->runDestroy();
    physics.reset();
    world->stopAndJoin();
    processing->destroy();
    framework::Processing::releaseCreated();
  }
  PhysicsBenchScene(const PhysicsBenchScene&) = delete;
  PhysicsBenchScene& operator=(const PhysicsBenchScene&) = delete;

  // An entity of the scene type with the body, queued on the processing.
  std::shared_ptr<framework::Entity> add(const Vector4d& at, unsigned sceneType, const PhysicsComponentPtr& body) {
    auto entity = std::make_shared<framework::Entity>(at, processing);
    entity->setSceneType(sceneType);
    if (body) entity->addComponent(body);
    processing->addEntity(entity);
    return entity;
  }

  // Brings the queued entities up and lets the physics thread take in their
  // bodies.
  void settle() {
    processing->requestFrame();
    processing->getWorker()->invokeAndWait([] {});
    world->invokeAndWait([] {});
  }

  // One World tick's physics part: the step, then the post-step reports.
  void tick(double dt) {
    physics->step(dt);
    physics->invokeOnPhysicsThread([this] { physics->postStep(); });
  }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Worker> world;
  std::shared_ptr<grelk::Physics> physics;
};

}  // namespace physics_bench
