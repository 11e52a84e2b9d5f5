// The bird enemy: it circles, attacks the player its detector finds through
// the creatures' quarry and stops circling while it attacks, and flees once
// when its health falls below the threshold.
#include <gtest/gtest.h>

#include <memory>

#include "creatures/bird/BirdTestSupport.h"
#include "framework/components/AttackMoveComponent.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/WhirlComponent.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/creatures/bird/EnemyBirdComponent.h"

namespace bird_test {

using namespace framework::messages;
using framework::component::AttackMoveComponent;
using framework::component::DetectComponent;
using framework::component::WhirlComponent;
using grelk::EnemyBirdComponent;

class EnemyBirdTest : public BirdFixture {
 protected:
  void make(double fleeThreshold = 0.5) {
    bird = makeEntity(Vector4d(0.0, 20.0, 0.0, 0.0));
    enemy = std::make_shared<EnemyBirdComponent>(bird, fleeThreshold);
    bird->addComponent(enemy);
    addEntity(bird);
    frame();  // the components the bird added in its init are listed
    log.watchEach<AttackMessage, FleeMessage>(bird, "bird");
  }
  void dropBirdHandles() override {
    enemy.reset();
    bird.reset();
  }
  template <class T>
  bool holds() const {
    return bird->getComponent<T>() != nullptr;
  }
  void report(double current, double full) { sendFromWorld(bird, HealthReportMessage(current, full)); }

  std::shared_ptr<framework::Entity> bird;
  std::shared_ptr<EnemyBirdComponent> enemy;
};

TEST_F(EnemyBirdTest, CirclesAboveItsStartAndHuntsTheQuarry) {
  make();
  ASSERT_TRUE(holds<WhirlComponent>());
  ASSERT_TRUE(holds<AttackMoveComponent>());
  ASSERT_TRUE(holds<DetectComponent>());
  // The whirl is given the start + (0, 1, 0) and raises it once more.
  components_test::expectVector(Vector4d(0, 22, 0, 0), bird->getComponent<WhirlComponent>()->getRaisedCentre());
  components_test::expectVector(Vector4d(5, 32, 5, 0), bird->getComponent<WhirlComponent>()->getRing()[0]);

  // The player 5 away is detected (30) and, more than a second after the
  // attack was made, attacked: the circling stops.
  frameAt(1.5);
  frame();
  ASSERT_EQ(log.count<AttackMessage>("bird"), 1u);
  EXPECT_TRUE(log.of<AttackMessage>("bird")[0].getFlag());
  EXPECT_EQ(log.of<AttackMessage>("bird")[0].getEntity(), player);
  EXPECT_FALSE(holds<WhirlComponent>());
  EXPECT_TRUE(holds<AttackMoveComponent>());

  // The attack ends while the bird is healthy: it circles again.
  onWorker([this] { bird->getDispatcher().send(AttackMessage(nullptr, false)); });
  frame();
  EXPECT_TRUE(holds<WhirlComponent>());
}

TEST_F(EnemyBirdTest, TakenOffAndAddedBackItKeepsOneSetOfBehaviours) {
  make();
  bird->removeComponent(enemy);
  frame();
  bird->addComponent(enemy);
  frame();
  std::size_t whirls = 0, attacks = 0, detectors = 0;
  for (const auto& c : bird->getComponents()) {
    whirls += std::dynamic_pointer_cast<WhirlComponent>(c) != nullptr;
    attacks += std::dynamic_pointer_cast<AttackMoveComponent>(c) != nullptr;
    detectors += std::dynamic_pointer_cast<DetectComponent>(c) != nullptr;
  }
  EXPECT_EQ(whirls, 1u);
  EXPECT_EQ(attacks, 1u);
  EXPECT_EQ(detectors, 1u);
  // Its handlers are back: a report below the threshold makes it flee.
  report(10.0, 100.0);
  EXPECT_EQ(log.count<FleeMessage>("bird"), 1u);
}

TEST_F(EnemyBirdTest, WithNobodyToHuntItOnlyCircles) {
  grelk::setCreatureQuarry(nullptr);
  make();
  frameAt(2.0);
  frameAt(3.0);
  EXPECT_EQ(log.count<AttackMessage>("bird"), 0u);
  EXPECT_TRUE(holds<WhirlComponent>());
}

TEST_F(EnemyBirdTest, FleesOnceBelowTheThresholdAndNotAtIt) {
  make(0.5);
  testsupport::LogCapture capture;
  report(50.0, 100.0);  // exactly at the threshold
  frame();
  EXPECT_EQ(log.count<FleeMessage>("bird"), 0u);
  EXPECT_TRUE(holds<WhirlComponent>());
  EXPECT_TRUE(holds<AttackMoveComponent>());

  // Below it, twice before the removals take effect at the end of the
  // bird's next frame: it flees once.
  report(49.0, 100.0);
  report(30.0, 100.0);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"bird:22", "bird:23"}));
  EXPECT_FALSE(log.of<AttackMessage>("bird")[0].getFlag());
  EXPECT_TRUE(askWorker([this] { return enemy->hasFled(); }));
  frame();
  EXPECT_FALSE(holds<WhirlComponent>());
  EXPECT_FALSE(holds<AttackMoveComponent>());

  // Later reports only log; an attack's end does not bring the circling back.
  report(10.0, 100.0);
  onWorker([this] { bird->getDispatcher().send(AttackMessage(nullptr, false)); });
  frame();
  EXPECT_EQ(log.count<FleeMessage>("bird"), 1u);
  EXPECT_FALSE(holds<WhirlComponent>());
  EXPECT_EQ(capture.count("[debug] EnemyBird healthFactor: "), 4u);
  EXPECT_EQ(capture.count("[debug] EnemyBird healthFactor: 0.1"), 1u);
}

TEST_F(EnemyBirdTest, AFullHealthOfZeroCountsAsNoHealthLeft) {
  make(0.5);
  report(0.0, 0.0);
  EXPECT_EQ(log.count<FleeMessage>("bird"), 1u);
  EXPECT_EQ(askWorker([this] { return enemy->getHealthFactor(); }), 0.0);
}

}  // namespace bird_test
