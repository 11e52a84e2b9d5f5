// Dirt bombs made by a walking robot, on the program clock stood still: the
// waiting, the growing, and what becomes of the grown bomb (thrown at a goal
// detected recently, else offered for carrying).
#include <gtest/gtest.h>

#include "framework/components/GrowComponent.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/Pickable.h"
#include "creatures/robots/RobotTestSupport.h"

namespace robot_bombs_test {

using namespace robots_test;

class RobotBombs : public RobotScene {
 protected:
  // A robot with no station in reach: its grown bomb waits in its hold.
  std::shared_ptr<grelk::RobotMoving> addLoneRobot(std::int32_t state) {
    const auto robot = addRobot(Vector4d(0.0, 0.0, 0.0, 0.0), state);
    log.watchEach<fm::CarryObjectMessage, fm::ThrownMessage>(robot, "robot");
    return robot;
  }
  std::shared_ptr<grelk::MakeDirtBombsComponent> makerOf(const grelk::RobotMoving& robot) {
    return askWorker([&] { return robot.getBombMaker(); });
  }
  // The clock stood at kStart when the robot started (its bomb maker's
  // reset): a bomb is started at 6 s and joins the world (held) in the frame
  // after. Returns the bomb.
  std::shared_ptr<framework::Entity> growABomb(const grelk::RobotMoving& robot) {
    frameAt(6.0);
    settle();
    return askWorker([&] { return makerOf(robot)->getBomb(); });
  }
};

TEST_F(RobotBombs, ABombIsStartedAfterSixWholeSecondsAndHandedOnAfterEleven) {
  const auto robot = addLoneRobot(grelk::ROBOT_FRIENDLY);
  const auto maker = makerOf(*robot);
  ASSERT_TRUE(maker);
  frameAt(5.9);
  settle();
  EXPECT_TRUE(bombs().empty()) << "5 whole seconds are not more than 5";
  EXPECT_FALSE(askWorker([&] { return maker->isPending(); }));

  const auto bomb = growABomb(*robot);
  ASSERT_TRUE(bomb);
  EXPECT_EQ(1u, bombs().size());
  EXPECT_TRUE(askWorker([&] { return maker->isHeld(); }));
  const auto hold = robot->getComponent<framework::component::HoldComponent>();
  ASSERT_TRUE(hold);
  EXPECT_EQ(bomb, askWorker([&] { return hold->getHeld(); })) << "held in front of the robot";
  EXPECT_DOUBLE_EQ(1.2, askWorker([&] { return hold->getHoldDistance(); }));
  EXPECT_TRUE(std::dynamic_pointer_cast<grelk::InventoryEntity>(bomb)->isInHand()) << "not saved as a loose item";
  EXPECT_EQ(1u, componentsOf<framework::component::GrowComponent>(*bomb));
  EXPECT_EQ(1u, componentsOf<framework::component::Pickable>(*bomb)) << "the marker added after the hold stays";

  frameAt(6.0 + 10.5);
  EXPECT_EQ(0u, log.count<fm::CarryObjectMessage>("robot")) << "10 whole seconds are not more than 10";
  frameAt(6.0 + 11.0);
  const auto offered = log.of<fm::CarryObjectMessage>("robot");
  ASSERT_EQ(1u, offered.size());
  EXPECT_EQ(bomb, offered[0].getEntity());
  frame();
  EXPECT_EQ(2u, log.count<fm::CarryObjectMessage>("robot")) << "offered every frame while nobody carries it";
  EXPECT_EQ(0u, log.count<fm::ThrownMessage>("robot"));
}

TEST_F(RobotBombs, AGoalSeenThreeSecondsAgoIsHitAndOneSeenSixAndAHalfAgoIsForgotten) {
  struct Case {
    double seenBefore;  // seconds before the hand-on
    bool thrown;
  };
  for (const Case c : {Case{3.0, true}, Case{6.5, false}}) {
    SCOPED_TRACE(c.seenBefore);
    const auto robot = addLoneRobot(grelk::ROBOT_HOSTILE);
    const double start = clock.now() - kStart;
    frameAt(start + 6.0);
    settle();
    const auto bomb = askWorker([&] { return makerOf(*robot)->getBomb(); });
    ASSERT_TRUE(bomb);
    const double handOn = start + 6.0 + 11.0;
    clock.set(kStart + handOn - c.seenBefore);
    robot->sendMessage(fm::DetectedMessage(robot, player));
    frame();
    frameAt(handOn - 0.5);
    frameAt(handOn);
    const auto thrown = log.of<fm::ThrownMessage>("robot");
    if (c.thrown) {
      ASSERT_EQ(1u, thrown.size());
      EXPECT_DOUBLE_EQ(5.0, thrown[0].getFactor());
      expectVector(player->getPosition() - robot->getPosition(), thrown[0].getVector());
      EXPECT_EQ(0u, componentsOf<framework::component::GrowComponent>(*bomb)) << "it keeps the size it reached";
      EXPECT_EQ(nullptr, askWorker([&] { return makerOf(*robot)->getBomb(); })) << "the next cycle begins";
      EXPECT_EQ(0u, log.count<fm::CarryObjectMessage>("robot"));
    } else {
      EXPECT_TRUE(thrown.empty());
      EXPECT_EQ(1u, log.count<fm::CarryObjectMessage>("robot"));
    }
    processing->removeEntity(robot);
    settle();
    log.clear();
  }
}

TEST_F(RobotBombs, ALostBombStartsTheWaitAgainAndSwitchingOffTakesTheGrowingBombAway) {
  const auto robot = addLoneRobot(grelk::ROBOT_FRIENDLY);
  const auto maker = makerOf(*robot);
  auto bomb = growABomb(*robot);
  ASSERT_TRUE(bomb);
  processing->removeEntity(bomb);
  bomb.reset();  // nothing else keeps a bomb that left the world
  frameAt(7.0);
  settle();
  EXPECT_TRUE(askWorker([&] { return maker->isWaitingToStart() && maker->isIdle(); })) << "reset";
  frameAt(12.9);
  settle();
  EXPECT_TRUE(bombs().empty());
  frameAt(13.0);
  settle();
  bomb = askWorker([&] { return maker->getBomb(); });
  ASSERT_TRUE(bomb) << "more than 5 whole seconds after the reset";

  robot->sendMessage(fm::TouchedRobotMessage(player));
  settle();
  EXPECT_FALSE(listed(bomb)) << "a robot switched off makes no bomb";
  frameAt(40.0);
  settle();
  EXPECT_TRUE(bombs().empty());
}

}  // namespace robot_bombs_test
