// Turning towards and chasing one's own target on every detection: the
// follower's speed grows with the distance and it stops within its minimum
// distance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/RotateToComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using components_test::expectVector;
using framework::Vector4d;

// Gives an owner a follower component aimed at a separate target. Tests call make themselves
// because the positions, minimum distance and speed differ, and then read the turns and pushes the
// owner was sent.
class FollowTest : public ComponentFixture {
 protected:
  void make(const Vector4d& ownerAt, const Vector4d& targetAt, double minimumDistance, double speed) {
    owner = makeEntity(ownerAt);
    target = makeEntity(targetAt);
    owner->addComponent(std::make_shared<framework::component::FollowComponent>(owner, target, minimumDistance, speed));
    log.watch<RotateToMessage>(owner, "owner");
    log.watch<VelocityMessage>(owner, "owner");
    addEntity(owner);
  }
  void dropHandles() override {
    owner.reset();
    target.reset();
  }
  // The message names the owner itself, not the target, so whatever the follower steers to must
  // come from its own construction.
  void detect() { owner->sendMessage(DetectedMessage(owner, owner)); }

  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<framework::Entity> target;
};

// One placement of the target relative to the owner, with the push factor and direction it must
// produce.
struct FollowCase {
  const char* what;
  Vector4d targetOffset;
  double minimumDistance;
  double speed;
  double factor;
  Vector4d direction;
};

class FollowSpeed : public FollowTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowSpeed, GrowsWithTheDistanceAndStopsWithinTheMinimum) {
  const FollowCase& c = GetParam();
  // The owner stands away from the origin, so a direction taken from the target's position alone,
  // not from the difference, would fail.
  const Vector4d from(5, 1, 5, 0);
  make(from, from + c.targetOffset, c.minimumDistance, c.speed);
  detect();
  // 104 is the turn and 93 the push. Both are sent even when the follower stops, as stopping is a
  // push of factor 0 and not silence.
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:104", "owner:93"})) << c.what;
  const auto turn = log.of<RotateToMessage>("owner")[0];
  EXPECT_TRUE(turn.getFlag());
  EXPECT_EQ(turn.getTarget(), from + c.targetOffset);
  const auto push = log.of<VelocityMessage>("owner")[0];
  EXPECT_NEAR(push.getFactor(), c.factor, 1e-12) << c.what;
  expectVector(c.direction, push.getVector());
}

// The factor is speed * distance / minimum: 5 * 6 / 2 = 15, and for the offset (3, 0, 4) it is 2 *
// 5 / 4 = 2.5. A distance equal to the minimum already stops. In the last case w takes no part in
// the length, which stays 4 and gives 2, and it passes into the direction unscaled as 3.
INSTANTIATE_TEST_SUITE_P(
    Distances, FollowSpeed,
    ::testing::Values(FollowCase{"three times the minimum", Vector4d(6, 0, 0, 0), 2, 5, 15, Vector4d(1, 0, 0, 0)},
                      FollowCase{"twice the minimum", Vector4d(0, 0, -4, 0), 2, 5, 10, Vector4d(0, 0, -1, 0)},
                      FollowCase{"just beyond", Vector4d(3, 0, 4, 0), 4, 2, 2.5, Vector4d(0.6, 0, 0.8, 0)},
                      FollowCase{"exactly the minimum: stop", Vector4d(2, 0, 0, 0), 2, 5, 0, Vector4d()},
                      FollowCase{"inside: stop", Vector4d(0.5, 0.5, 0, 0), 2, 5, 0, Vector4d()},
                      FollowCase{"straight above", Vector4d(0, 4, 0, 0), 2, 1, 2, Vector4d(0, 1, 0, 0)},
                      FollowCase{"w kept", Vector4d(0, 4, 0, 3), 2, 1, 2, Vector4d(0, 1, 0, 3)}));

// A minimum of 0 switches following off: no push is sent at all, not even the zero push that stops
// an owner within its minimum.
TEST_F(FollowTest, WithoutAMinimumDistanceItOnlyTurns) {
  make(Vector4d(), Vector4d(5, 0, 0, 0), 0.0, 5);
  detect();
  EXPECT_EQ(log.order(), std::vector<std::string>{"owner:104"});
}

TEST_F(FollowTest, AGoneTargetIsNeitherFacedNorFollowed) {
  make(Vector4d(), Vector4d(5, 0, 0, 0), 2, 5);
  // This releases the fixture's handle, and the target must be gone with it. A component that kept
  // the target alive would still turn and push here.
  target.reset();
  detect();
  EXPECT_EQ(log.size(), 0u);
}

// Two components react to one detection, so each gives two turns, one from either component, and
// then a single push. Steering to the entity named in the message would show as a turn towards
// (-9, 0, 0, 0).
TEST_F(FollowTest, EachDetectionTurnsOnceByEachComponentBeforeTheFollowersPush) {
  owner = makeEntity(Vector4d());
  target = makeEntity(Vector4d(0, 0, 9, 0));
  auto other = makeEntity(Vector4d(-9, 0, 0, 0));
  owner->addComponent(std::make_shared<framework::component::RotateToComponent>(owner, target, 10.0));
  owner->addComponent(std::make_shared<framework::component::FollowComponent>(owner, target, 3, 1));
  log.watch<RotateToMessage>(owner, "owner");
  log.watch<VelocityMessage>(owner, "owner");
  addEntity(owner);
  // The detection names other entities; both still steer to their own target.
  owner->sendMessage(DetectedMessage(other, other));
  owner->sendMessage(DetectedMessage(other, other));
  EXPECT_EQ(log.order(), (std::vector<std::string>{"owner:104", "owner:104", "owner:93", "owner:104", "owner:104",
                                                   "owner:93"}));
  for (const auto& turn : log.of<RotateToMessage>("owner")) EXPECT_EQ(turn.getTarget(), Vector4d(0, 0, 9, 0));
}

}  // namespace
