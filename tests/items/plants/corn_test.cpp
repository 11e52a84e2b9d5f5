// The corn projectile: its body, its kind, and the two ways it ends.
#include <gtest/gtest.h>

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "framework/components/Health.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BulletShape.h"
#include "game/items/plants/Corn.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace corn_test {

using namespace grelk;
using framework::Vector4d;

// Each corn starts with an upward and sideways direction and a factor of 12. The log is attached
// before the corn is added, because the launch push is sent when it starts and would otherwise be
// missed.
class Corns : public plantstest::PlantsFixture {
 protected:
  std::shared_ptr<Corn> launch(double size, int kind) {
    auto corn = std::make_shared<Corn>(kAt, processing, 12.0, Vector4d(0.0, 1.0, 1.0, 0.0), nullptr, size, kind);
    log.watch<framework::messages::VelocityMessage>(corn, "corn");
    addEntity(corn);
    return corn;
  }
  const Vector4d kAt{1.0, 20.0, 1.0, 0.0};
};

TEST_F(Corns, ItsBodyAndGroupFollowItsSizeAndKind) {
  struct Case {
    double size;
    int kind;
    float radius;
    int group;
    int mask;
  };
  // Sizes 0.2 and 0.3 give a radius of three times the size, 0.6 and 0.9, but 0.01 and 0.1 both
  // give 0.2, so the small ones do not scale that way. The blue bomb also differs from plain corn
  // in its collision group and mask.
  const Case cases[] = {{0.01, CORN, 0.2f, 1, 1}, {0.1, BOMB_BLUE, 0.2f, 2, 3}, {0.2, CORN, 0.6f, 1, 1},
                        {0.3, CORN, 0.9f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    auto corn = launch(c.size, c.kind);
    EXPECT_EQ(corn->getSceneType(), static_cast<unsigned>(c.kind));
    auto shape = corn->getComponent<framework::bullet::BulletShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getCollisionGroup(), c.group);
    EXPECT_EQ(shape->getCollisionMask(), c.mask);
    float radius = 0.0f;
    // The body belongs to the physics worker, so its shape is read there while the test waits.
    ASSERT_TRUE(world->invokeAndWait([&] {
      radius = static_cast<btSphereShape*>(shape->get()->getCollisionShape())->getRadius();
    }));
    EXPECT_FLOAT_EQ(radius, c.radius);
    const auto pushes = log.of<framework::messages::VelocityMessage>("corn");
    ASSERT_EQ(pushes.size(), 1u) << "launched once, when it starts";
    EXPECT_EQ(pushes.front().getFactor(), 12.0);
    // Clears the recorded push so that the next case again counts exactly one.
    log.clear();
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(Corns, ACornThatHitsNothingIsGoneAfterElevenSeconds) {
  auto corn = launch(0.01, CORN);
  // The flight's end lies between these two frames: at 10.9 seconds the corn is still listed, at
  // 11.0 it is gone.
  frameAt(10.9);
  EXPECT_TRUE(listed(corn));
  frameAt(11.0);
  EXPECT_FALSE(listed(corn));
}

TEST_F(Corns, ItsFirstDamageEndsItsFlight) {
  auto corn = launch(0.01, CORN);
  auto health = corn->getComponent<framework::component::Health>();
  ASSERT_NE(health, nullptr);
  EXPECT_FALSE(health->getRemoveWithoutHealth()) << "the corn removes itself, not its health";
  // The report still leaves health above zero, so the corn must go because it was damaged, not
  // because its health ran out.
  corn->sendMessage(framework::messages::HealthReportMessage(0.5, 1.0));
  frame();
  EXPECT_FALSE(listed(corn));
}

}  // namespace corn_test
