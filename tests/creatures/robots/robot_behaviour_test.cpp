// The walking robot's behaviour with the player: a hostile robot detects the
// player within 20 units and follows it; boards and a touch switch the
// following and the detectors on and off.
#include <gtest/gtest.h>

#include "framework/components/DetectComponent.h"
#include "game/creatures/activities/FollowByGoingComponent.h"
#include "creatures/robots/RobotTestSupport.h"

namespace robot_behaviour_test {

using namespace robots_test;

class RobotFollowing : public RobotScene {
 protected:
  template <class T>
  std::size_t currentOf(const framework::Entity& entity) {
    return askWorker([&] {
      std::size_t n = 0;
      for (const auto& c : entity.getCurrentComponents())
        if (std::dynamic_pointer_cast<T>(c)) ++n;
      return n;
    });
  }
  void insert(const std::shared_ptr<grelk::RobotMoving>& robot, grelk::InventoryItemType board) {
    robot->sendMessage(fm::InsertCircuitBoardMessage(addItem(board, Vector4d(0.0, 3.0, 0.0, 0.0))));
    settle();
  }
};

TEST_F(RobotFollowing, AHostileRobotFollowsThePlayerItDetectsUntilABoardOrATouchSwitchesIt) {
  const auto robot = addRobot(Vector4d(0.0, 0.0, 0.0, 0.0));
  const auto behaviour = behaviourOf(*robot);
  ASSERT_TRUE(behaviour);
  EXPECT_EQ(1u, currentOf<framework::component::DetectComponent>(*robot)) << "a mission's robot looks out at once";
  EXPECT_TRUE(askWorker([&] { return behaviour->isFollowDetached(); }));
  const auto firstFollower = askWorker([&] { return behaviour->getFollow(); });
  ASSERT_TRUE(firstFollower);
  EXPECT_EQ(player, askWorker([&] { return firstFollower->getTarget(); }));

  // Out of reach: nothing; within 20 units: detected, followed.
  frameAt(1.0);
  frameAt(2.0);
  EXPECT_TRUE(askWorker([&] { return behaviour->isFollowDetached(); }));
  player->sendMessage(fm::PositionMessage(0.0, Vector4d(12.0, 0.0, 0.0, 0.0)));
  frameAt(3.0);
  frameAt(4.0);
  EXPECT_FALSE(askWorker([&] { return behaviour->isFollowDetached(); }));
  EXPECT_EQ(1u, currentOf<grelk::FollowByGoingComponent>(*robot));
  EXPECT_TRUE(askWorker([&] { return firstFollower->isStepArmed() || firstFollower->getLastStepTime() > kStart; }))
      << "the detection was delivered again to the follower that came on";

  // Green: friendly, no follower, no detector.
  insert(robot, grelk::ITEM_GREEN_CIRCUIT_BOARD);
  EXPECT_TRUE(askWorker([&] { return behaviour->isFollowDetached(); }));
  EXPECT_EQ(0u, currentOf<grelk::FollowByGoingComponent>(*robot));
  EXPECT_EQ(0u, currentOf<framework::component::DetectComponent>(*robot));
  frameAt(5.0);
  frameAt(6.0);
  EXPECT_TRUE(askWorker([&] { return behaviour->isFollowDetached(); })) << "a friendly robot never follows";

  // Red: a new follower and a new detector, the old follower stays off.
  insert(robot, grelk::ITEM_RED_CIRCUIT_BOARD);
  const auto secondFollower = askWorker([&] { return behaviour->getFollow(); });
  EXPECT_NE(firstFollower, secondFollower);
  EXPECT_EQ(1u, currentOf<framework::component::DetectComponent>(*robot));
  EXPECT_EQ(1u, currentOf<grelk::FollowByGoingComponent>(*robot));
  EXPECT_FALSE(askWorker([&] { return firstFollower->getOwner() != nullptr; })) << "the old follower left the robot";

  // Touched: everything off, no more searching.
  log.watch<fm::FindBombGatherMessage>(processing->getDispatcher(), "bus");
  robot->sendMessage(fm::TouchedRobotMessage(player));
  settle();
  EXPECT_FALSE(askWorker([&] { return behaviour->isActive(); }));
  EXPECT_EQ(0u, currentOf<framework::component::DetectComponent>(*robot));
  EXPECT_EQ(0u, currentOf<grelk::FollowByGoingComponent>(*robot));
  EXPECT_TRUE(askWorker([&] { return behaviour->isCarryDetached(); }));
  frameAt(9.0);
  frameAt(12.0);
  EXPECT_EQ(0u, log.count<fm::FindBombGatherMessage>("bus"));
}

// Missions place robots as islands appear, which can be before the player
// is made (and a loaded game replaces the player): the robot looks for the
// player until there is one, then detects and follows it.
TEST_F(RobotFollowing, AHostileRobotMadeBeforeThePlayerDetectsAndFollowsItOnceItIsThere) {
  grelk::setCreatureQuarry([] { return std::shared_ptr<framework::Entity>(); });
  const auto robot = addRobot(Vector4d(0.0, 0.0, 0.0, 0.0));
  const auto behaviour = behaviourOf(*robot);
  ASSERT_TRUE(behaviour);
  player->sendMessage(fm::PositionMessage(0.0, Vector4d(12.0, 0.0, 0.0, 0.0)));
  frameAt(1.0);
  frameAt(2.0);
  EXPECT_TRUE(askWorker([&] { return behaviour->isFollowDetached(); })) << "nobody to detect yet";

  std::weak_ptr<framework::Entity> hunted = player;
  grelk::setCreatureQuarry([hunted] { return hunted.lock(); });
  frameAt(3.0);
  frameAt(4.0);
  frameAt(5.0);
  EXPECT_FALSE(askWorker([&] { return behaviour->isFollowDetached(); })) << "the player is detected";
  EXPECT_EQ(1u, currentOf<framework::component::DetectComponent>(*robot)) << "one detector, the blind one gone";
  const auto follower = askWorker([&] { return behaviour->getFollow(); });
  ASSERT_TRUE(follower);
  EXPECT_EQ(player, askWorker([&] { return follower->getTarget(); })) << "the follower walks after the player";
  EXPECT_EQ(1u, currentOf<grelk::FollowByGoingComponent>(*robot));
}

}  // namespace robot_behaviour_test
