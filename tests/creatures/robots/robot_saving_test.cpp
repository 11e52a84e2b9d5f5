// A walking robot saved with its chunk's entities comes back as a walking
// robot where it was, with its size and its state, and acts on that state
// once it is back in the world: a switched-off robot stays switched off.
#include <gtest/gtest.h>

#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "tests/support/TempFolder.h"
#include "creatures/robots/RobotTestSupport.h"

namespace robot_saving_test {

using namespace robots_test;

TEST_F(RobotScene, ARobotComesBackWithItsSizeAndState) {
  testsupport::TempFolder folder{"tarvok-robots"};
  const grelk::WorldSave saver{false};
  const std::string path = folder / "robots.chunk.dm";
  const Vector4d at(7.0, 2.0, -4.0, 0.0);
  const auto hostile = addRobot(at, std::nullopt, 0.75);
  const auto inactive = addRobot(at + Vector4d(10.0, 0.0, 0.0, 0.0), grelk::ROBOT_INACTIVE);
  ASSERT_TRUE(grelk::saveEntityRecordFile(path, {hostile, inactive}, saver));

  const grelk::LoadedEntityRecords loaded = grelk::loadEntityRecordFile(path, processing, saver);
  ASSERT_EQ(2u, loaded.entities.size());
  EXPECT_TRUE(loaded.kept.empty()) << "made again, not kept as records";
  std::vector<std::shared_ptr<grelk::RobotMoving>> robots;
  for (const auto& entity : loaded.entities) robots.push_back(std::dynamic_pointer_cast<grelk::RobotMoving>(entity));
  ASSERT_TRUE(robots[0] && robots[1]) << "made by the robot's own creator";
  expectVector(at, robots[0]->getPosition());
  EXPECT_DOUBLE_EQ(0.75, robots[0]->getSize());
  EXPECT_EQ(grelk::ROBOT_HOSTILE, robots[0]->getState());
  EXPECT_EQ(grelk::ROBOT_INACTIVE, robots[1]->getState());

  for (const auto& robot : robots) bringUp(robot);
  settle();
  EXPECT_EQ(1u, bombMakersOn(*robots[0]));
  EXPECT_TRUE(askWorker([&] { return behaviourOf(*robots[0])->isActive(); }));
  EXPECT_EQ(0u, bombMakersOn(*robots[1]));
  EXPECT_FALSE(askWorker([&] { return behaviourOf(*robots[1])->isActive(); })) << "told it is switched off";
}

}  // namespace robot_saving_test
