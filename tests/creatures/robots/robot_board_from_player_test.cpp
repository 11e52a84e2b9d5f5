// A circuit board in the real player's hand, the player's tool aimed at a
// walking robot, a left click: the board goes into the robot, which takes
// the board's state, and the player's hand is empty again.
#include <gtest/gtest.h>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/creatures/robots/RobotState.h"
#include "game/items/InventoryFactory.h"
#include "game/items/SimpleItemCreators.h"
#include "game/player/PlayerToolComponent.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/EntityStart.h"

namespace robot_board_from_player_test {

using namespace playertest;

// Runs a real player's left click against a walking robot and checks that the circuit board it
// holds ends up in the robot. The fixture registers the item types, adds the player and steps
// frames until an entity has started. The test then holds the board, aims at the robot and clicks,
// in that order, and afterwards reads the robot's state, the player's tool and the entity list.
// Robot and board are released before the base fixture drops its own handles.
class BoardInHand : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    addPlayer();
  }
  void dropBodyHandles() override {
    robot.reset();
    board.reset();
    PlayerFixture::dropBodyHandles();
  }
  void bringUp(const std::shared_ptr<framework::Entity>& entity) {
    EXPECT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, entity, [this] {
      frame();
      drainWorld();
    }));
  }

  // Members rather than locals, so that dropBodyHandles still releases them when a failed ASSERT
  // leaves the test body before the resets at the end of the loop.
  std::shared_ptr<grelk::RobotMoving> robot;
  std::shared_ptr<framework::Entity> board;
};

TEST_F(BoardInHand, ALeftClickOnARobotPutsTheBoardIn) {
  using Maker = std::shared_ptr<framework::Entity> (*)(const Vector4d&);
  struct Case {
    Maker board;
    std::int32_t state;
  };
  // Both robots are loaded as inactive, so the state after the click has to come from the board:
  // green gives friendly, red gives hostile.
  for (const Case c : {Case{&grelk::createGreenCircuitBoardEntity, grelk::ROBOT_FRIENDLY},
                       Case{&grelk::createRedCircuitBoardEntity, grelk::ROBOT_HOSTILE}}) {
    SCOPED_TRACE(c.state);
    robot = std::make_shared<grelk::RobotMoving>(Vector4d(13.0, -1.5, 4.0, 0.0), 1.0);
    auto map = std::make_shared<framework::data::DataMap>();
    map->setKey("R", "RobotMovingState", std::int32_t(grelk::ROBOT_INACTIVE));
    robot->load("R", map);
    robot->setProcessing(processing);
    bringUp(robot);
    board = c.board(Vector4d(13.0, 0.0, 1.0, 0.0));
    bringUp(board);
    const auto tools = player->getComponent<grelk::PlayerToolComponent>();
    ASSERT_TRUE(tools);

    tell(fm::HoldEntityMessage(board, Vector4d(1.0, 0.5, 1.0, 0.0)));
    ASSERT_EQ(board, askWorker([&] { return tools->getTool(); })) << "the board is in the player's hand";
    aimAt(robot, robot->getPosition());
    tell(fm::LeftButtonDownMessage(0, 0, 0));
    frame();
    drainWorld();

    EXPECT_EQ(c.state, robot->getState());
    EXPECT_TRUE(askWorker([&] { return robot->isBombMakerOn(); }));
    EXPECT_EQ(nullptr, askWorker([&] { return tools->getTool(); })) << "the hand is empty";
    bool boardListed = false;
    for (const auto& e : processing->getEntityList()) boardListed = boardListed || e == board;
    EXPECT_FALSE(boardListed) << "the board is used up";
    // The next case builds its robot at the same place (13, -1.5, 4), so this one has to leave the
    // world first.
    processing->removeEntity(robot);
    frame();
    robot.reset();
    board.reset();
  }
}

}  // namespace robot_board_from_player_test
