// Entity frames on "ProcessingWorker" drive bodies by message while the
// World thread steps the world: every body read and write must land on the
// physics thread (ThreadSanitizer checks this run), and the world must stay
// whole.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "PhysicsTestSupport.h"
#include "framework/Component.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"

namespace {

using namespace physics_test;
using namespace framework::messages;

// Sends a round of body requests from every entity frame, and reads the
// body's facing there.
class Driver : public framework::component::Component {
 public:
  explicit Driver(PhysicsPtr body) : m_Body(std::move(body)) {}
  void update() override {
    ++m_Frame;
    const double a = 0.3 * m_Frame;
    sendMessage(VelocityMessage(1.0, Vector4d(std::cos(a), 0.5, std::sin(a), 0)));
    sendMessage(PushMessage(1.0, Vector4d(0, 0.2, 0, 0)));
    sendMessage(AddRotateMessage(0.0, 0.05, 0.0));
    sendMessage(AddRotatePlayerMessage(0.02, 0.01));
    sendMessage(RotateToMessage(Vector4d(std::cos(a) * 10, 0, std::sin(a) * 10, 0), false));
    sendMessage(ForceMessage(1.0, Vector4d(0, 5, 0, 0)));
    sendMessage(DoRaycastMessage(getOwner()->getPosition(), 5.0, 1));
    if (m_Frame % 7 == 0) sendMessage(MassMessage(1.0 + (m_Frame % 3)));
    if (m_Frame % 11 == 0) sendMessage(DeactivateBodyMessage());
    if (m_Frame % 11 == 3) sendMessage(ReleasedMessage());
    const Vector4d facing = m_Body->getDirection();
    m_Sane = m_Sane && std::isfinite(facing.x) && std::isfinite(facing.z);
    if (std::shared_ptr<framework::Entity> owner = getOwner()) {
      m_Sane = m_Sane && std::isfinite(owner->getPosition().y);
    }
  }
  bool sane() const { return m_Sane.load(); }

 private:
  PhysicsPtr m_Body;
  int m_Frame = 0;
  std::atomic<bool> m_Sane{true};
};

class PhysicsThreadsTest : public PhysicsFixture {};

TEST_F(PhysicsThreadsTest, FramesDriveBodiesWhileTheWorldSteps) {
  addEntity(Vector4d(0, -0.5, 0, 0), 1, ground());
  std::vector<std::shared_ptr<Driver>> drivers;
  std::vector<PhysicsPtr> bodies;
  for (int i = 0; i < 16; ++i) {
    const Vector4d at((i % 4) * 3.0, 2.0 + i * 0.1, (i / 4) * 3.0, 0);
    PhysicsPtr body = createBoxPhysics(at, Vector4d(1, 1, 1, 0), 1.0, 1, 1);
    auto driver = std::make_shared<Driver>(body);
    addEntity(at, 200, body, {driver});
    drivers.push_back(driver);
    bodies.push_back(body);
  }
  std::atomic<bool> stepping{true};
  std::thread frames([&] {
    while (stepping.load()) {
      processing->requestFrame();
      processing->getWorker()->invokeAndWait([] {});
    }
  });
  ticks(200);
  stepping = false;
  frames.join();
  drainProcessing();
  drainWorld();

  for (const auto& driver : drivers) EXPECT_TRUE(driver->sane());
  // Every body is either in the world and listed as moving, or out of both.
  onWorld([&] {
    int in = 0;
    for (const PhysicsPtr& body : bodies) {
      EXPECT_EQ(physics->isMoving(body), shapeOf(body).isInWorld());
      in += shapeOf(body).isInWorld();
    }
    EXPECT_EQ(physics->getBodyCount(), in + 1);
  });
}

}  // namespace
