// Bodies in a real dynamics world: falling, resting, entering and leaving the
// world by message, mass changes, and what happens to a destroyed body.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"

namespace {

using namespace physics_test;
using framework::component::PhysicsComponent;
using framework::messages::AddBodyMessage;
using framework::messages::AddShapeMessage;
using framework::messages::RemoveBodyMessage;
using framework::messages::RemoveShapeMessage;

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, ABoxFallsOntoTheGroundRestsThereAndItsEntityFollows) {
  addEntity(Vector4d(0, -0.5, 0, 0), 1, ground());
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 2.0, 1, 1);
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, box);

  ticks(30);
  const double midway = entity->getPosition().y;
  EXPECT_LT(midway, 5.0);
  EXPECT_GT(midway, 0.5);

  ticks(240);
  const btVector3 origin = originOf(box);
  EXPECT_NEAR(origin.y(), 0.5, 0.05);  // resting on the top face at y = 0
  EXPECT_NEAR(velocityOf(box).length(), 0.0, 0.05);
  // The entity's position is the body's, delivered by message 136.
  EXPECT_NEAR(entity->getPosition().y, origin.y(), 1e-4);
  EXPECT_GT(entity->positions.load(), 0);
}

TEST_F(PhysicsWorldTest, ANegativeFrameTimeStepsByNothing) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  addEntity(Vector4d(0, 5, 0, 0), 3, box);
  tick(-1.0);
  EXPECT_FLOAT_EQ(originOf(box).y(), 5.0f);
  tick(0.5);
  EXPECT_LT(originOf(box).y(), 5.0f);
}

TEST_F(PhysicsWorldTest, RepeatedAddMessagesLeaveABodyInTheWorldOnce) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  addEntity(Vector4d(0, 5, 0, 0), 3, box);  // activation and start: two 121 already
  ASSERT_EQ(bodyCount(), 1);
  for (int i = 0; i < 3; ++i) {
    processing->send(AddShapeMessage(box));
    processing->send(AddBodyMessage(box));
  }
  drainWorld();
  EXPECT_EQ(bodyCount(), 1);
  EXPECT_EQ(movingCount(), 1u);
  ticks(5);  // a body listed twice in the engine would corrupt its broadphase here
  EXPECT_EQ(bodyCount(), 1);
}

TEST_F(PhysicsWorldTest, RemoveThenAddOnThePhysicsThreadAppliesAtOnceAndInOrder) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  addEntity(Vector4d(0, 5, 0, 0), 3, box);
  bool afterRemove = true, afterAdd = false;
  onWorld([&] {
    processing->send(RemoveBodyMessage(box));
    afterRemove = shapeOf(box).isInWorld();
    processing->send(AddShapeMessage(box));
    afterAdd = shapeOf(box).isInWorld();
  });
  EXPECT_FALSE(afterRemove);
  EXPECT_TRUE(afterAdd);
  // From another thread the same pair is queued and applied in order.
  processing->send(RemoveBodyMessage(box));
  processing->send(AddShapeMessage(box));
  drainWorld();
  EXPECT_TRUE(inWorld(box));
  EXPECT_EQ(movingCount(), 1u);
}

TEST_F(PhysicsWorldTest, StaticBodiesAreInTheWorldButNeverReported) {
  auto slab = addEntity(Vector4d(0, -0.5, 0, 0), 1, ground());
  auto* mesh = new btTriangleMesh(true, false);
  mesh->addTriangle(btVector3(-5, 0, -5), btVector3(5, 0, -5), btVector3(0, 0, 5));
  PhysicsPtr terrain = createTriangleMeshShape(Vector4d(0, 0, 0, 0), 0.0, mesh);
  ASSERT_TRUE(terrain);
  auto chunk = addEntity(Vector4d(0, 0, 0, 0), 1, terrain);
  processing->send(AddBodyMessage(terrain));
  drainWorld();
  EXPECT_EQ(bodyCount(), 2);
  EXPECT_EQ(movingCount(), 0u);
  ticks(3);
  EXPECT_EQ(slab->positions.load(), 0);
  EXPECT_EQ(chunk->positions.load(), 0);
}

TEST_F(PhysicsWorldTest, AMassChangeMovesABodyBetweenStaticAndDynamic) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, box);
  onWorld([&] { shapeOf(box).get()->setGravity(btVector3(0, -1, 0)); });

  entity->sendMessage(framework::messages::MassMessage(0.0));
  drainWorld();
  bool isStatic = false;
  btVector3 gravity;
  onWorld([&] {
    isStatic = shapeOf(box).get()->isStaticObject();
    gravity = shapeOf(box).get()->getGravity();
  });
  EXPECT_TRUE(isStatic);
  EXPECT_TRUE(inWorld(box));
  EXPECT_EQ(movingCount(), 0u);
  EXPECT_FLOAT_EQ(gravity.y(), -10.0f);

  entity->sendMessage(framework::messages::MassMessage(3.0));
  drainWorld();
  float inverseMass = 0;
  onWorld([&] { inverseMass = shapeOf(box).get()->getInvMass(); });
  EXPECT_FLOAT_EQ(inverseMass, 1.0f / 3.0f);
  EXPECT_EQ(movingCount(), 1u);
}

// A body destroyed by 125 must not be reached by any later message: under
// AddressSanitizer a touch of the freed body fails this test.
TEST_F(PhysicsWorldTest, ADestroyedBodyIgnoresEveryLaterMessage) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  auto entity = addEntity(Vector4d(0, 5, 0, 0), 3, box);
  entity->sendMessage(framework::messages::UnregisterBodyMessage());
  drainWorld();
  drainWorld();  // the 125 it sends from the physics thread is queued once more
  ASSERT_TRUE(shapeOf(box).isBodyDestroyed());
  EXPECT_EQ(bodyCount(), 0);

  using namespace framework::messages;
  processing->send(AddShapeMessage(box));
  processing->send(RemoveBodyMessage(box));
  processing->send(AddBodyMessage(box));
  processing->send(RemoveShapeMessage(box));
  processing->send(MassMessagePhysics(4.0, box));
  entity->sendMessage(VelocityMessage(1.0, Vector4d(1, 0, 0, 0)));
  entity->sendMessage(PushMessage(1.0, Vector4d(1, 0, 0, 0)));
  entity->sendMessage(PlaceBodyMessage(1.0, Vector4d(1, 2, 3, 0)));
  entity->sendMessage(AddRotatePlayerMessage(0.5, 0.1));
  entity->sendMessage(RotateToMessage(Vector4d(5, 0, 5, 0), false));
  entity->sendMessage(DeactivateBodyMessage());
  entity->sendMessage(ReleasedMessage());
  box->keepAwake();
  drainWorld();
  ticks(2);
  EXPECT_EQ(bodyCount(), 0);
  EXPECT_EQ(movingCount(), 0u);
  // Its facing is still answered, from the last published rotation.
  EXPECT_NEAR(box->getDirection().z, 1.0, 1e-9);
}

// The post-step reports reach handlers that change the moving-body set;
// the walk must not trip over that.
TEST_F(PhysicsWorldTest, HandlersThatChangeTheMovingSetDuringThePostStepAreSafe) {
  std::vector<PhysicsPtr> boxes;
  std::vector<std::shared_ptr<RecordingEntity>> owners;
  for (int i = 0; i < 6; ++i) {
    PhysicsPtr box = createBoxPhysics(Vector4d(i * 3.0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
    boxes.push_back(box);
    owners.push_back(addEntity(Vector4d(i * 3.0, 5, 0, 0), 3, box));
  }
  // Each report makes the next body leave and this one come back.
  for (int i = 0; i < 6; ++i) {
    PhysicsPtr next = boxes[(i + 1) % 6];
    PhysicsPtr self = boxes[i];
    auto p = processing;
    owners[i]->connect<framework::messages::PositionMessage>(
        [p, next, self](const framework::messages::PositionMessage&) {
          p->send(RemoveBodyMessage(next));
          p->send(AddShapeMessage(self));
        });
  }
  ticks(10);
  // Whatever order the reports ran in, the set lists exactly the bodies in
  // the world.
  int listedAndIn = 0;
  onWorld([&] {
    for (const PhysicsPtr& box : boxes) {
      ASSERT_EQ(physics->isMoving(box), shapeOf(box).isInWorld());
      if (shapeOf(box).isInWorld()) ++listedAndIn;
    }
  });
  EXPECT_GT(listedAndIn, 0);
  EXPECT_EQ(bodyCount(), listedAndIn);
  EXPECT_EQ(movingCount(), static_cast<std::size_t>(listedAndIn));
}

}  // namespace
