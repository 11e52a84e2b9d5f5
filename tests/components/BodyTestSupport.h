#pragma once
// The component fixture with the real physics world: a "World" worker that
// is the physics thread and the game's Physics container on it. A test
// advances the simulation in frames as the World tick does: the program
// clock moves on by the frame's time, the physics world steps and reports,
// and the Processing runs one entity frame.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/PhysicsComponent.h"
#include "framework/Worker.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletShape.h"
#include "game/physics/Physics.h"

namespace components_test {

using BodyPtr = std::shared_ptr<framework::component::PhysicsComponent>;

class BodyFixture : public ComponentFixture {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  void SetUp() override {
    ComponentFixture::SetUp();
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    ASSERT_TRUE(physics->runInit());
  }
  // Entities have stopped: their bodies' removals are queued on the
  // physics thread, which goes last.
  void dropHandles() override {
    drainWorld();
    dropBodyHandles();
    entities.clear();
    drainWorld();
    physics->runStop();
    physics->runDestroy();
    physics.reset();
    world->stopAndJoin();
  }
  // Fixtures keeping bodies or components of their own let them go here.
  virtual void dropBodyHandles() {}

  void drainWorld() { ASSERT_TRUE(world->invokeAndWait([] {})); }
  void onWorld(const std::function<void()>& call) { ASSERT_TRUE(world->invokeAndWait(call)); }

  // One World tick: the clock moves on, the world steps and reports, one
  // entity frame runs; everything each of them queued has run on return.
  void simulate(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(kFrameSeconds);
      physics->step(kFrameSeconds);
      physics->invokeOnPhysicsThread([this] { physics->postStep(); });
      drainWorld();
      frame();
      drainWorld();
    }
  }
  void simulateSeconds(double seconds) { simulate(static_cast<int>(seconds / kFrameSeconds + 0.5)); }

  // An entity with its body and components, brought up by one entity frame
  // with its body in the world.
  std::shared_ptr<framework::Entity> addBodyEntity(
      const Vector4d& position, unsigned sceneType, const BodyPtr& body,
      const std::vector<std::shared_ptr<framework::component::Component>>& components = {}) {
    auto entity = makeEntity(position);
    entity->setSceneType(sceneType);
    if (body) entity->addComponent(body);
    for (const auto& component : components) entity->addComponent(component);
    addEntity(entity);
    drainWorld();
    entities.push_back(entity);
    return entity;
  }

  static framework::bullet::BulletShape& shapeOf(const BodyPtr& body) {
    return static_cast<framework::bullet::BulletShape&>(*body);
  }
  btVector3 velocityOf(const BodyPtr& body) {
    btVector3 velocity;
    onWorld([&] { velocity = shapeOf(body).get()->getLinearVelocity(); });
    return velocity;
  }
  btVector3 gravityOf(const BodyPtr& body) {
    btVector3 gravity;
    onWorld([&] { gravity = shapeOf(body).get()->getGravity(); });
    return gravity;
  }
  btVector3 originOf(const BodyPtr& body) {
    btVector3 origin;
    onWorld([&] { origin = shapeOf(body).get()->getWorldTransform().getOrigin(); });
    return origin;
  }
  bool inWorld(const BodyPtr& body) {
    bool in = false;
    onWorld([&] { in = shapeOf(body).isInWorld(); });
    return in;
  }

  // A static slab whose top face lies at the height, size x size wide.
  BodyPtr slab(double top = 0.0, double size = 100.0) {
    return createBoxPhysics(Vector4d(0, top - 0.5, 0, 0), Vector4d(size, 1, size, 0), 0.0, 1, 1);
  }
  // An upright capsule of 0.4 radius and 1 tall, a creature's body.
  BodyPtr capsule(const Vector4d& at, double mass = 1.0) { return createCapsulePhysics(at, 0.4f, 1.0f, mass, 1, 1); }

  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Physics> physics;
  std::vector<std::shared_ptr<framework::Entity>> entities;
};

}  // namespace components_test
