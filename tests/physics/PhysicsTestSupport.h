#pragma once
// A running Processing ("ProcessingWorker"), a "World" worker that is the
// physics thread, and a Physics container on it; entities that record the
// physics messages they receive.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletShape.h"
#include "game/physics/Physics.h"
#include "tests/support/ProcessingFixture.h"

namespace physics_test {

using framework::Vector4d;
using PhysicsPtr = std::shared_ptr<framework::component::PhysicsComponent>;

// Records what the physics side tells an entity. Handlers run on the
// physics thread, the test reads on its own: everything under one lock.
class RecordingEntity : public framework::Entity {
 public:
  RecordingEntity(const Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                  unsigned sceneType)
      : framework::Entity(position, processing) {
    setSceneType(sceneType);
    using namespace framework::messages;
    connect<PositionMessage>([this](const PositionMessage&) { ++positions; });
    connect<StandingMessage>([this](const StandingMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      standing.push_back(m.isStanding());
    });
    connect<DamageMessage>([this](const DamageMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      damage.push_back(m.getFactor());
      damageSources.push_back(m.getEntity());
    });
    connect<CollisionMessage>([this](const CollisionMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      touched.push_back(m.getEntity());
    });
    connect<AimedEntityMessage>([this](const AimedEntityMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      selections.push_back({m.getFlag(), m.getEntity()});
    });
    connect<RaycastResultMessage>([this](const RaycastResultMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      rayResults.push_back(m);
    });
  }

  struct Selection {
    bool flag;
    std::shared_ptr<framework::Entity> entity;
  };

  template <class T>
  T read(const T& field) {
    std::lock_guard<std::mutex> lock(m_Lock);
    return field;
  }
  void clearRecords() {
    std::lock_guard<std::mutex> lock(m_Lock);
    standing.clear();
    damage.clear();
    damageSources.clear();
    touched.clear();
    selections.clear();
    rayResults.clear();
  }

  std::atomic<int> positions{0};
  std::vector<bool> standing;
  std::vector<double> damage;
  std::vector<std::shared_ptr<framework::Entity>> damageSources;
  std::vector<std::shared_ptr<framework::Entity>> touched;
  std::vector<Selection> selections;
  std::vector<framework::messages::RaycastResultMessage> rayResults;

 private:
  std::mutex m_Lock;
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    processing = testsupport::makeProcessing();
    world = std::make_shared<framework::Worker>("World");
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    ASSERT_TRUE(physics->runInit());
  }

  void TearDown() override {
    // Entities go first: their bodies unregister (125) on the physics thread.
    processing->stop();
    drainWorld();
    // Recorded messages may name their own entity.
    for (const auto& entity : entities) entity->clearRecords();
    entities.clear();
    drainWorld();
    physics->runStop();
    physics->runDestroy();
    std::weak_ptr<grelk::Physics> watchPhysics = physics;
    physics.reset();
    EXPECT_TRUE(watchPhysics.expired()) << "something still holds the Physics container";
    world->stopAndJoin();
    world.reset();
    EXPECT_TRUE(testsupport::endStoppedProcessing(processing)) << "something still holds the processing";
  }

  // Everything queued on the physics thread so far has run.
  void drainWorld() { ASSERT_TRUE(world->invokeAndWait([] {})); }
  void drainProcessing() { ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {})); }
  // Runs a call on the physics thread and waits for it.
  void onWorld(const std::function<void()>& call) { ASSERT_TRUE(world->invokeAndWait(call)); }

  // One World tick's physics part.
  void tick(double dt = 1.0 / 60.0) {
    physics->step(dt);
    physics->invokeOnPhysicsThread([this] { physics->postStep(); });
  }
  void ticks(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) tick(dt);
  }

  // An entity with the body, brought up on "ProcessingWorker" (init,
  // activation, start), its body in the world once the physics thread ran.
  std::shared_ptr<RecordingEntity> addEntity(const Vector4d& position, unsigned sceneType, const PhysicsPtr& body,
                                             std::vector<std::shared_ptr<framework::component::Component>> extra = {}) {
    auto entity = std::make_shared<RecordingEntity>(position, processing, sceneType);
    if (body) entity->addComponent(body);
    for (const auto& component : extra) entity->addComponent(component);
    processing->addEntity(entity);
    processing->requestFrame();
    drainProcessing();
    drainWorld();
    entities.push_back(entity);
    return entity;
  }

  static framework::bullet::BulletShape& shapeOf(const PhysicsPtr& body) {
    return static_cast<framework::bullet::BulletShape&>(*body);
  }
  // Reads the body on the physics thread.
  btVector3 originOf(const PhysicsPtr& body) {
    btVector3 origin;
    onWorld([&] { origin = shapeOf(body).get()->getWorldTransform().getOrigin(); });
    return origin;
  }
  btVector3 velocityOf(const PhysicsPtr& body) {
    btVector3 velocity;
    onWorld([&] { velocity = shapeOf(body).get()->getLinearVelocity(); });
    return velocity;
  }
  int activationOf(const PhysicsPtr& body) {
    int state = -1;
    onWorld([&] { state = shapeOf(body).get()->getActivationState(); });
    return state;
  }
  bool inWorld(const PhysicsPtr& body) {
    bool in = false;
    onWorld([&] { in = shapeOf(body).isInWorld(); });
    return in;
  }
  int bodyCount() {
    int count = 0;
    onWorld([&] { count = physics->getBodyCount(); });
    return count;
  }
  std::size_t movingCount() {
    std::size_t count = 0;
    onWorld([&] { count = physics->getMovingBodyCount(); });
    return count;
  }

  // A static slab whose top face lies at y = 0.
  PhysicsPtr ground() { return createBoxPhysics(Vector4d(0, -0.5, 0, 0), Vector4d(100, 1, 100, 0), 0.0, 1, 1); }

  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Worker> world;
  std::shared_ptr<grelk::Physics> physics;
  std::vector<std::shared_ptr<RecordingEntity>> entities;
};

}  // namespace physics_test
