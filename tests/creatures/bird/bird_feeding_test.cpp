// Feeding on the real physics world: the food is taken only while the owner
// carries food, the owner is steered once a second to the point 3 above its
// own height over the food, and only touching the food reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "creatures/bird/BirdTestSupport.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/creatures/bird/FeedComponent.h"

namespace bird_test {

using namespace framework::messages;
using grelk::FeedComponent;

class FeedTest : public BirdFixture {
 protected:
  void SetUp() override {
    BirdFixture::SetUp();
    body = capsule(Vector4d(0.0, 10.0, 0.0, 0.0));
    feed = std::make_shared<FeedComponent>(nullptr);
    bird = addBodyEntity(Vector4d(0.0, 10.0, 0.0, 0.0), 9, body, {feed});
    log.watchEach<FoodTargetTakenMessage, FoodTargetEndedMessage, ReachedFoodMessage, RotateToMessage,
                  VelocityMessage>(bird, "bird");
  }
  void dropBirdHandles() override {
    feed.reset();
    body.reset();
    bird.reset();
    food.reset();
  }
  // A food entity (with a component, as every living entity has) at the point.
  std::shared_ptr<framework::Entity> makeFood(const Vector4d& at) {
    auto made = makeEntity(at);
    made->addComponent(std::make_shared<framework::component::Component>());
    addEntity(made);
    return made;
  }
  void count(int n) { sendFromWorld(bird, grelk::InventoryTotalMessage(n)); }
  void offer(const std::shared_ptr<framework::Entity>& what) { sendFromWorld(bird, FoodTargetMessage(what)); }
  std::shared_ptr<framework::Entity> currentFood() {
    return askWorker([this] { return feed->getFood(); });
  }

  BodyPtr body;
  std::shared_ptr<FeedComponent> feed;
  std::shared_ptr<framework::Entity> bird;
  std::shared_ptr<framework::Entity> food;
};

TEST_F(FeedTest, TakesFoodOnlyWhileItCarriesFoodAndOnlyOne) {
  food = makeFood(Vector4d(4.0, 0.0, 0.0, 0.0));
  offer(food);  // the count is still 0
  EXPECT_EQ(currentFood(), nullptr);
  count(2);
  offer(nullptr);
  EXPECT_EQ(currentFood(), nullptr);
  offer(food);
  EXPECT_EQ(currentFood(), food);
  offer(makeFood(Vector4d(1.0, 0.0, 0.0, 0.0)));  // one at a time
  EXPECT_EQ(currentFood(), food);
  EXPECT_EQ(log.order(), std::vector<std::string>{"bird:41"});
}

// Mended: the velocity aims at the point 3 above the owner's own height over
// the food, not at a height of "own height + 3" taken as a direction.
TEST_F(FeedTest, SteersOnceASecondToThreeAboveItsOwnHeightOverTheFood) {
  food = makeFood(Vector4d(4.0, 0.0, 0.0, 0.0));
  count(1);
  offer(food);
  log.clear();
  frameAt(1.0);  // 1000 whole milliseconds: not more than 1000
  EXPECT_EQ(log.size(), 0u);
  frameAt(1.002);
  ASSERT_EQ(log.order(), (std::vector<std::string>{"bird:104", "bird:93"}));
  components_test::expectVector(Vector4d(4.0, 13.0, 0.0, 0.0), log.of<RotateToMessage>("bird")[0].getTarget());
  const VelocityMessage push = log.of<VelocityMessage>("bird")[0];
  EXPECT_EQ(push.getFactor(), 5.0);
  components_test::expectVector(Vector4d(0.8, 0.6, 0.0, 0.0), push.getVector());
  // The real body took the velocity: 5 towards (4, 3, 0).
  const btVector3 v = velocityOf(body);
  EXPECT_NEAR(v.x(), 4.0, 1e-5);
  EXPECT_NEAR(v.y(), 3.0, 1e-5);
  EXPECT_NEAR(v.z(), 0.0, 1e-5);
  log.clear();
  frameAt(2.002);  // 1000 ms after the last step
  EXPECT_EQ(log.size(), 0u);
  frameAt(2.004);
  EXPECT_EQ(log.count<VelocityMessage>("bird"), 1u);
}

TEST_F(FeedTest, FoodAHundredAwayIsApproachedAndFartherIsDroppedQuietly) {
  struct Case {
    double x;
    bool approached;
  };
  const Case cases[] = {{100.0, true}, {100.001, false}};
  double t = 0.0;
  count(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    food = makeFood(Vector4d(c.x, 10.0, 0.0, 0.0));
    offer(food);
    log.clear();
    t += 1.5;
    frameAt(t);
    EXPECT_EQ(log.count<VelocityMessage>("bird"), c.approached ? 1u : 0u);
    EXPECT_EQ(currentFood(), c.approached ? food : nullptr);
    EXPECT_EQ(log.count<FoodTargetEndedMessage>("bird"), 0u);
    // Lets go of the first food, so that the second can be taken.
    if (c.approached) sendFromWorld(bird, AiCollisionMessage(food));
  }
}

// Mended: a collision with anything but the food (the ground, a wall) is
// not the food reached.
TEST_F(FeedTest, OnlyTouchingTheFoodReachesIt) {
  food = makeFood(Vector4d(4.0, 0.0, 0.0, 0.0));
  count(1);
  offer(food);
  log.clear();
  sendFromWorld(bird, AiCollisionMessage(makeFood(Vector4d(0.0, 9.0, 0.0, 0.0))));
  sendFromWorld(bird, AiCollisionMessage(nullptr));
  EXPECT_EQ(log.size(), 0u);
  EXPECT_EQ(currentFood(), food);
  sendFromWorld(bird, AiCollisionMessage(food));
  EXPECT_EQ(log.order(), (std::vector<std::string>{"bird:40", "bird:42"}));
  EXPECT_EQ(log.of<ReachedFoodMessage>("bird")[0].getEntity(), food);
  EXPECT_EQ(currentFood(), nullptr);
}

TEST_F(FeedTest, FoodThatWasShutDownEndsTheTarget) {
  food = makeFood(Vector4d(4.0, 0.0, 0.0, 0.0));
  count(1);
  offer(food);
  log.clear();
  processing->removeEntity(food);
  frame();
  frame();
  EXPECT_EQ(log.order(), std::vector<std::string>{"bird:42"});
  EXPECT_EQ(currentFood(), nullptr);
}

}  // namespace bird_test
