// Walking robots and real bomb-gather stations: which station a robot takes,
// the protection a hostile robot has it raise, the carrying component's
// reach, and a friendly robot that carries its bombs to its station in the
// real physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/components/DestinationComponent.h"
#include "framework/components/GoComponent.h"
#include "tests/support/LogCapture.h"
#include "creatures/robots/RobotTestSupport.h"

namespace robot_stations_test {

using namespace robots_test;

TEST_F(RobotScene, ARobotTakesAStationNearerThanTenAndLessThanOneUnitHigher) {
  struct Case {
    const char* name;
    Vector4d offset;  // station - robot
    bool taken;
  };
  const double nearly = std::sqrt(9.99 * 9.99 - 0.5 * 0.5);
  const Case cases[] = {
      {"9.99 away, 0.5 lower", Vector4d(nearly, -0.5, 0.0, 0.0), true},
      {"10.0 away", Vector4d(10.0, 0.0, 0.0, 0.0), false},
      {"1.0 higher", Vector4d(3.0, 1.0, 0.0, 0.0), false},
  };
  std::vector<std::shared_ptr<grelk::RobotMoving>> robots;
  std::vector<std::shared_ptr<grelk::BombGather>> stations;
  double x = 0.0;
  for (const Case& c : cases) {
    // Far apart: each robot hears only its own station's answer in reach.
    const Vector4d at(x, 0.0, 0.0, 0.0);
    robots.push_back(addRobot(at, grelk::ROBOT_FRIENDLY));
    stations.push_back(addStation(at + c.offset));
    x += 100.0;
  }
  log.watch<fm::FindBombGatherMessage>(processing->getDispatcher(), "bus");
  frameAt(2.0);
  EXPECT_EQ(0u, log.count<fm::FindBombGatherMessage>("bus")) << "not more than 2 s since the last search";
  frameAt(2.01);
  EXPECT_EQ(robots.size(), log.count<fm::FindBombGatherMessage>("bus")) << "every robot asks once";
  settle();
  for (std::size_t i = 0; i < robots.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto behaviour = behaviourOf(*robots[i]);
    EXPECT_EQ(cases[i].taken ? stations[i] : nullptr, askWorker([&] { return behaviour->getStation(); }));
    EXPECT_EQ(!cases[i].taken, askWorker([&] { return behaviour->isCarryDetached(); }));
  }
  log.clear();
  frameAt(4.0);
  EXPECT_EQ(0u, log.count<fm::FindBombGatherMessage>("bus")) << "1.99 s since the last search";
  frameAt(4.02);
  EXPECT_EQ(robots.size() - 1, log.count<fm::FindBombGatherMessage>("bus"))
      << "robots without a station ask again every 2 s";
}

TEST_F(RobotScene, AHostileRobotsStationRaisesItsProtectionAndAGreenBoardTakesItDown) {
  const auto robot = addRobot(Vector4d(0.0, 0.0, 0.0, 0.0));
  const auto station = addStation(Vector4d(4.0, 0.0, 0.0, 0.0));
  frameAt(2.5);
  settle();
  ASSERT_EQ(station, askWorker([&] { return behaviourOf(*robot)->getStation(); }));
  ASSERT_EQ(1u, protections().size());
  EXPECT_EQ(protections()[0], station->getProtection());

  const auto board = addItem(grelk::ITEM_GREEN_CIRCUIT_BOARD, Vector4d(0.0, 3.0, 0.0, 0.0));
  robot->sendMessage(fm::InsertCircuitBoardMessage(board));
  settle();
  EXPECT_EQ(grelk::ROBOT_FRIENDLY, robot->getState());
  EXPECT_TRUE(protections().empty()) << "a friendly robot has its station take the protection down";
  EXPECT_EQ(nullptr, station->getProtection());
}

TEST_F(RobotScene, AnOfferedObjectIsCarriedToADestinationUpToTwentyUnitsAway) {
  struct Case {
    double distance;
    bool carried;
  };
  const auto object = makeEntity(Vector4d(0.0, 50.0, 0.0, 0.0));
  addEntity(object);
  for (const Case c : {Case{19.99, true}, Case{20.0, true}, Case{20.01, false}}) {
    SCOPED_TRACE(c.distance);
    const auto owner = makeEntity(Vector4d(0.0, 0.0, 0.0, 0.0));
    const auto destination = makeEntity(Vector4d(0.0, 0.0, c.distance, 0.0));
    addEntity(owner);
    addEntity(destination);
    const auto carry = std::make_shared<grelk::CarryToDropDestinationComponent>(owner, destination);
    owner->addComponent(carry);
    log.watch<fm::CarryingEndedMessage>(owner, "owner");
    frame();  // the carrier joins the owner's list
    owner->sendMessage(fm::CarryObjectMessage(object));
    frame();
    EXPECT_EQ(c.carried, askWorker([&] { return carry->isCarrying(); }));
    EXPECT_EQ(c.carried, askWorker([&] { return carry->getDestination() != nullptr; }))
        << "too far: the destination is forgotten for good";
    frame();
    EXPECT_EQ(c.carried ? 1u : 0u, componentsOf<framework::component::DestinationComponent>(*owner))
        << "the walk to where the destination stands";
    EXPECT_EQ(!c.carried, log.count<fm::CarryingEndedMessage>("owner") > 0) << "a lost destination ends carrying";
    log.stop();
    processing->removeEntity(owner);
    processing->removeEntity(destination);
    frame();
  }
}

class FriendlyRobotAtWork : public RobotScene {
 protected:
  void SetUp() override {
    RobotScene::SetUp();
    entities.push_back(addBodyEntity(Vector4d(), grelk::GRID, slab(0.0)));
  }
  // Simulated frames until the condition holds, at most the seconds given.
  bool simulateUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.5) {
      if (condition()) return true;
      simulateSeconds(0.5);
    }
    return condition();
  }
  // A friendly robot standing on the slab and a station that it takes.
  void bringUpAt(const Vector4d& stationAt) {
    robot = addRobot(Vector4d(0.0, 0.9, 0.0, 0.0), grelk::ROBOT_FRIENDLY);
    station = addStation(stationAt);
    log.watchEach<fm::DropHeldMessage, fm::JourneyMessage>(robot, "robot");
    behaviour = behaviourOf(*robot);
    maker = askWorker([&] { return robot->getBombMaker(); });
    frameAt(clock.now() - kStart + 2.5);
    settle();
    ASSERT_EQ(station, askWorker([&] { return behaviour->getStation(); }));
  }
  // The next bomb made, grown and handed on for carrying (the clock jumps
  // over the waits); the robot starts walking.
  std::shared_ptr<framework::Entity> carryTheNextBomb() {
    frameAt(clock.now() - kStart + 6.0);
    settle();
    const auto bomb = askWorker([&] { return maker->getBomb(); });
    EXPECT_TRUE(bomb);
    frameAt(clock.now() - kStart + 11.0);
    settle();
    EXPECT_TRUE(askWorker([&] { return behaviour->getCarry()->isCarrying(); })) << "the grown bomb is carried";
    EXPECT_FALSE(askWorker([&] { return behaviour->isCarryDetached(); }));
    EXPECT_GE(log.count<fm::JourneyMessage>("robot"), 1u) << "walking to the station";
    return bomb;
  }
  void dropBodyHandles() override {
    maker.reset();
    behaviour.reset();
    station.reset();
    robot.reset();
    RobotScene::dropBodyHandles();
  }
  double distanceToStation() const { return (robot->getPosition() - station->getPosition()).length(); }

  std::shared_ptr<grelk::RobotMoving> robot;
  std::shared_ptr<grelk::BombGather> station;
  std::shared_ptr<grelk::BehaviorRobotMovingComponent> behaviour;
  std::shared_ptr<grelk::MakeDirtBombsComponent> maker;
};

TEST_F(FriendlyRobotAtWork, ItCarriesItsBombToItsStationDropsItAndComesBackWithTheNext) {
  testsupport::LogCapture logs;
  bringUpAt(Vector4d(3.2, 0.25, 0.0, 0.0));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(protections().empty()) << "a friendly robot raises no protection";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const auto bomb = carryTheNextBomb();
    ASSERT_TRUE(bomb);
    const std::size_t dropsBefore = log.count<fm::DropHeldMessage>("robot");
    ASSERT_TRUE(simulateUntil([&] { return log.count<fm::DropHeldMessage>("robot") > dropsBefore; }, 40.0))
        << "the robot never reached its station";
    settle();
    EXPECT_LT(distanceToStation(), 1.7 + 0.5) << "dropped at the station";
    EXPECT_EQ(grelk::DIRT_BOMB_TOOL, bomb->getSceneType()) << "a dropped bomb lies there to be picked up";
    EXPECT_TRUE(listed(bomb));
    EXPECT_FALSE(std::dynamic_pointer_cast<grelk::InventoryEntity>(bomb)->isInHand()) << "saved where it lies";
    EXPECT_TRUE(askWorker([&] { return behaviour->isCarryDetached(); }));
    EXPECT_TRUE(askWorker([&] { return maker->isIdle() && maker->getBomb() == nullptr; })) << "the next cycle";
    EXPECT_EQ(0u, componentsOf<framework::component::DestinationComponent>(*robot));
    // Taken away from the station: with the next bomb it walks back.
    robot->sendMessage(fm::PlaceBodyMessage(1.0, Vector4d(-2.0, 0.9, 0.0, 0.0)));
    simulate(2);
  }
  EXPECT_EQ(2u, logs.count("Bomb dropped at position: ["));
}

// The station stands on a ledge 0.6 high (the uphill side of a slope) whose
// edge is 1.6 from it: the robot, too heavy to climb the step, is held
// below it farther from the station than the arrival radius, and would push
// there for good. Stopped that close, it has arrived and drops its bomb.
TEST_F(FriendlyRobotAtWork, ARobotHeldBelowAStepBesideItsStationDropsItsBombThere) {
  const Vector4d ledgeAt(4.0, 0.3, 0.0, 0.0);
  entities.push_back(addBodyEntity(ledgeAt, grelk::GRID,
                                   createBoxPhysics(ledgeAt, Vector4d(3.2, 0.6, 3.2, 0.0), 0.0, 1, 1)));
  bringUpAt(Vector4d(4.0, 0.85, 0.0, 0.0));
  ASSERT_FALSE(HasFatalFailure());
  const auto bomb = carryTheNextBomb();
  ASSERT_TRUE(bomb);
  // Nearest the station while it walks: the drop comes where it stopped.
  double nearest = distanceToStation();
  ASSERT_TRUE(simulateUntil(
      [&] {
        nearest = std::min(nearest, distanceToStation());
        return log.count<fm::DropHeldMessage>("robot") > 0;
      },
      20.0))
      << "never dropped; the robot stands " << distanceToStation() << " from the station, " << nearest
      << " at the nearest";
  const double at = distanceToStation();
  EXPECT_GT(nearest, grelk::CarryToDropDestinationComponent::kArrivalRadius)
      << "the walls kept it out of the arrival radius";
  EXPECT_LT(at, grelk::CarryToDropDestinationComponent::kBlockedNear);
  settle();
  EXPECT_FALSE(std::dynamic_pointer_cast<grelk::InventoryEntity>(bomb)->isInHand()) << "dropped";
  EXPECT_TRUE(askWorker([&] { return behaviour->isCarryDetached(); })) << "carrying ends with the drop";
  EXPECT_EQ(0u, componentsOf<framework::component::DestinationComponent>(*robot));
}

}  // namespace robot_stations_test
