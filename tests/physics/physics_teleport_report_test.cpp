// A body's position report read on the physics thread just before the body
// is moved from another thread (a teleport, a respawn), but delivered after
// the move: the entity and the body must end at the new place, not where the
// report saw them.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <thread>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;
using framework::messages::PositionMessage;
using framework::messages::VelocityMessage;

class PhysicsTeleportReportTest : public PhysicsFixture {};

TEST_F(PhysicsTeleportReportTest, AReportTakenBeforeATeleportButDeliveredAfterItDoesNotUndoIt) {
  const Vector4d start(0, 5, 0, 0);
  const Vector4d target(40, 20, -30, 0);
  PhysicsPtr box = createBoxPhysics(start, Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  auto entity = addEntity(start, 3, box);
  tick();
  ASSERT_LT(entity->getPosition().y, start.y) << "the body must be simulated and reported";

  // The body's own dispatcher hears its report before the entity does: the
  // first report of the next step holds the physics thread there, with the
  // old place already read, until the teleport below has been asked.
  std::atomic<bool> reportHeld{false};
  std::atomic<bool> teleported{false};
  const boost::signals2::scoped_connection hold =
      shapeOf(box).getDispatcher().connect<PositionMessage>([&](const PositionMessage&) {
        if (!world->isCurrentThread() || reportHeld.exchange(true)) return;
        while (!teleported.load()) std::this_thread::yield();
      });
  ASSERT_TRUE(world->post([this] {
    physics->step(1.0 / 60.0);
    physics->postStep();
  }));
  while (!reportHeld.load()) std::this_thread::yield();

  // What a teleport of the player does: the body leaves the simulation to
  // wait for the terrain at its new place, then everything is moved there.
  box->deactivate();
  entity->sendMessage(PositionMessage(1.0, target));
  entity->sendMessage(VelocityMessage(0.0, Vector4d()));
  teleported.store(true);
  drainWorld();
  drainWorld();

  const Vector4d at = entity->getPosition();
  EXPECT_DOUBLE_EQ(at.x, target.x);
  EXPECT_DOUBLE_EQ(at.y, target.y);
  EXPECT_DOUBLE_EQ(at.z, target.z);
  const btVector3 origin = originOf(box);
  EXPECT_FLOAT_EQ(origin.x(), static_cast<float>(target.x));
  EXPECT_FLOAT_EQ(origin.y(), static_cast<float>(target.y));
  EXPECT_FLOAT_EQ(origin.z(), static_cast<float>(target.z));
}

}  // namespace
