// A body that leaves the simulation from one thread (a teleport) and is
// woken on the physics thread (a chunk's answer) before the leave's queued
// steps have run: it must end in the world and simulated, not taken out for
// good by the leave running after the wake-up.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;

class PhysicsRejoinOrderTest : public PhysicsFixture {};

TEST_F(PhysicsRejoinOrderTest, AWakeUpOnThePhysicsThreadRejoinsAfterALeaveQueuedFromAnotherThread) {
  PhysicsPtr box = createBoxPhysics(Vector4d(0, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  addEntity(Vector4d(0, 5, 0, 0), 3, box);
  ASSERT_TRUE(inWorld(box));

  // The physics thread is held in this task while the leave is asked from
  // here, so the leave's steps queue behind it; then it wakes the body.
  std::atomic<bool> leaveAsked{false};
  ASSERT_TRUE(world->post([&] {
    while (!leaveAsked.load()) std::this_thread::yield();
    box->activate();
  }));
  box->deactivate();
  leaveAsked.store(true);
  drainWorld();
  drainWorld();

  EXPECT_TRUE(box->isActive());
  EXPECT_TRUE(inWorld(box)) << "the queued leave took the woken body out";
  EXPECT_NE(activationOf(box), DISABLE_SIMULATION) << "the queued leave froze the woken body";
}

}  // namespace
