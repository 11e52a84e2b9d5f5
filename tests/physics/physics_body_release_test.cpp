// Who frees a body once the Physics container has stopped listening (as it
// does when the World begins to stop, while the last chunks still come and
// go): a body that no world ever took is freed with its shape's stop; one
// that a world holds is left in that world for the container to free.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

class PhysicsBodyReleaseTest : public PhysicsFixture {
 protected:
  // Takes the entity out of the processing and waits until its shutdown and
  // whatever that queued on the physics thread have run.
  void removeAndSettle(std::shared_ptr<RecordingEntity>& entity) {
    processing->removeEntity(entity);
    drainProcessing();
    drainWorld();
    entities.erase(std::remove(entities.begin(), entities.end(), entity), entities.end());
    entity.reset();
  }

  static PhysicsPtr box() { return createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1); }
};

TEST_F(PhysicsBodyReleaseTest, ABodyNoWorldTookIsFreedWithItsShapeWhenItsEntityGoes) {
  physics->disconnectAll();
  PhysicsPtr body = box();
  std::weak_ptr<framework::component::PhysicsComponent> watch = body;
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, body);
  ASSERT_FALSE(inWorld(body)) << "nobody heard the body's registration";
  ASSERT_EQ(0, bodyCount());

  body.reset();
  removeAndSettle(entity);
  EXPECT_TRUE(watch.expired()) << "the body's user data still holds its shape (and the processing)";
}

// A body made while the World stops may outlive the physics worker: its
// release, which would have been queued there, runs on the entity's thread.
TEST_F(PhysicsBodyReleaseTest, ABodyNoWorldTookIsFreedEvenAfterThePhysicsWorkerHasEnded) {
  physics->disconnectAll();
  PhysicsPtr body = box();
  std::weak_ptr<framework::component::PhysicsComponent> watch = body;
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, body);
  ASSERT_FALSE(inWorld(body));
  world->stopAndJoin();

  body.reset();
  processing->removeEntity(entity);
  drainProcessing();
  entities.erase(std::remove(entities.begin(), entities.end(), entity), entities.end());
  entity.reset();
  EXPECT_TRUE(watch.expired()) << "the release was queued on a worker that will never run it";

  // The fixture's end needs a running physics thread.
  world = std::make_shared<framework::Worker>("World");
  world->start();
}

TEST_F(PhysicsBodyReleaseTest, ABodyInTheWorldStaysThereForItsContainerToFree) {
  PhysicsPtr body = box();
  std::weak_ptr<framework::component::PhysicsComponent> watch = body;
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, body);
  ASSERT_TRUE(inWorld(body));
  physics->disconnectAll();

  body.reset();
  removeAndSettle(entity);
  EXPECT_EQ(1, bodyCount()) << "only the world's container may take the body out";
  EXPECT_FALSE(watch.expired());
  // Under AddressSanitizer a body freed behind the world's back fails here.
  ticks(3);
  EXPECT_EQ(1, bodyCount());

  physics->runStop();
  physics->runDestroy();
  EXPECT_TRUE(watch.expired()) << "the container's destroy frees the bodies it knows";
}

// Every road by which a body can end frees it exactly once: under
// AddressSanitizer a second delete (the container and the shape both
// believing they own it) fails the run, and a body nobody frees keeps its
// shape alive.
TEST_F(PhysicsBodyReleaseTest, EveryRoadToTheEndFreesTheBodyOnce) {
  struct Case {
    const char* name;
    bool takenOutFirst;      // a remove-body message before the entity goes
    bool containerDeaf;      // the container stopped listening first
  };
  const Case cases[] = {
      {"unregistered while in the world", false, false},
      {"taken out of the world, then unregistered", true, false},
      {"taken out of the world, freed by the container's destroy", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsPtr body = box();
    std::weak_ptr<framework::component::PhysicsComponent> watch = body;
    auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, body);
    ASSERT_TRUE(inWorld(body));
    if (c.takenOutFirst) {
      processing->send(framework::messages::RemoveBodyMessage(body));
      drainWorld();
      ASSERT_FALSE(inWorld(body));
    }
    if (c.containerDeaf) physics->disconnectAll();

    body.reset();
    removeAndSettle(entity);
    EXPECT_EQ(0, bodyCount());
    if (c.containerDeaf) {
      EXPECT_FALSE(watch.expired()) << "a body the container knows waits for the container";
      physics->runStop();
      physics->runDestroy();
    }
    EXPECT_TRUE(watch.expired()) << "nobody freed the body";
  }
}

}  // namespace
