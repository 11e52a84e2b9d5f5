// The walking robot's states and circuit boards, its saved keys and its end,
// in the real physics world and Processing: touching an active robot takes
// its board, a board put in switches it, a robot that dies explodes once and
// drops the board of its state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/components/OldAgeComponent.h"
#include "framework/rendering/Material.h"
#include "game/creatures/robots/RobotLooks.h"
#include "tests/support/LogCapture.h"
#include "creatures/robots/RobotTestSupport.h"

namespace robot_states_test {

using namespace robots_test;

// Sends walking robots board, touch, damage and health messages, lets settle() run the frames that
// carry out the results, then compares the robot's state, bomb maker and behaviour and the items
// in the world. The cases of a table share one scene, so their robots are spread along x and items
// are counted just before a step and again after it. Loading and saving are checked on robots that
// never join the world, and the looks of the states without a scene.
TEST_F(RobotScene, BoardsSwitchTheRobotAndTouchingTakesTheBoardOfItsState) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> saved;  // nothing: made by a mission
    std::int32_t state;                 // after start
    grelk::InventoryItemType inserted;
    std::int32_t afterInsert;
  };
  const Case cases[] = {
      {"mission robot, green board", std::nullopt, grelk::ROBOT_HOSTILE, grelk::ITEM_GREEN_CIRCUIT_BOARD,
       grelk::ROBOT_FRIENDLY},
      {"friendly, red board", grelk::ROBOT_FRIENDLY, grelk::ROBOT_FRIENDLY, grelk::ITEM_RED_CIRCUIT_BOARD,
       grelk::ROBOT_HOSTILE},
      {"inactive, red board", grelk::ROBOT_INACTIVE, grelk::ROBOT_INACTIVE, grelk::ITEM_RED_CIRCUIT_BOARD,
       grelk::ROBOT_HOSTILE},
      {"inactive, green board", grelk::ROBOT_INACTIVE, grelk::ROBOT_INACTIVE, grelk::ITEM_GREEN_CIRCUIT_BOARD,
       grelk::ROBOT_FRIENDLY},
  };
  double x = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Robots of earlier cases stay in the world, so each new one is placed 10 units further along
    // x: 10, 20, 30, 40.
    x += 10.0;
    // With nothing saved, addRobot skips load() and the robot keeps its constructed state,
    // hostile. That differs from loading a record without a state key, which gives friendly.
    const auto robot = addRobot(Vector4d(x, 0.0, 0.0, 0.0), c.saved);
    settle();
    EXPECT_EQ(grelk::ROBOT_MOVING, robot->getSceneType());
    ASSERT_EQ(c.state, robot->getState());
    const bool active = grelk::isActiveRobotState(c.state);
    EXPECT_EQ(active ? 1u : 0u, bombMakersOn(*robot));
    EXPECT_EQ(active, askWorker([&] { return behaviourOf(*robot)->isActive(); }));

    // A board put in: the board's state, switched on, one bomb maker, the
    // board used up.
    const auto board = addItem(c.inserted, Vector4d(x, 3.0, 0.0, 0.0));
    // The watch begins before the board goes in, so the one message expected below is the one this
    // insertion causes.
    log.watch<fm::RobotSwitchedOnMessage>(robot, "robot");
    robot->sendMessage(fm::InsertCircuitBoardMessage(board));
    settle();
    EXPECT_EQ(c.afterInsert, robot->getState());
    EXPECT_EQ(1u, log.count<fm::RobotSwitchedOnMessage>("robot"));
    EXPECT_EQ(1u, bombMakersOn(*robot)) << "a board in an active robot adds no second bomb maker";
    EXPECT_TRUE(askWorker([&] { return behaviourOf(*robot)->isActive(); }));
    EXPECT_FALSE(listed(board)) << "the board is used up";

    // Touched by the player: the board of its state reaches the toucher,
    // the robot is switched off and its bomb maker leaves.
    const std::size_t before = itemsOf(*grelk::boardOfRobotState(c.afterInsert)).size();
    log.watch<fm::CollisionMessage>(player, "player");
    robot->sendMessage(fm::TouchedRobotMessage(player));
    settle();
    EXPECT_EQ(grelk::ROBOT_INACTIVE, robot->getState());
    EXPECT_EQ(0u, bombMakersOn(*robot));
    EXPECT_FALSE(askWorker([&] { return behaviourOf(*robot)->isActive(); }));
    const auto given = log.of<fm::CollisionMessage>("player");
    ASSERT_EQ(1u, given.size());
    const auto item = std::dynamic_pointer_cast<grelk::InventoryEntity>(given[0].getEntity());
    ASSERT_TRUE(item);
    EXPECT_EQ(*grelk::boardOfRobotState(c.afterInsert), item->getItemType());
    EXPECT_EQ(before + 1, itemsOf(item->getItemType()).size()) << "the board is in the world for the toucher";

    // Touching an inactive robot gives nothing.
    robot->sendMessage(fm::TouchedRobotMessage(player));
    settle();
    EXPECT_EQ(1u, log.count<fm::CollisionMessage>("player"));
    // The next case watches under the names "robot" and "player" again and expects one message of
    // each, so nothing recorded here may carry over.
    log.stop();
  }
}

TEST_F(RobotScene, WhatIsNoBoardChangesNothing) {
  testsupport::LogCapture logs;
  const auto robot = addRobot(Vector4d(0.0, 0.0, 0.0, 0.0), grelk::ROBOT_INACTIVE);
  const auto stone = addItem(grelk::ITEM_STONE, Vector4d(2.0, 0.0, 0.0, 0.0));
  // Three kinds of wrong object: the stone is an inventory item but no board, the player is no
  // inventory item, and the last is null. Only the latter two log the "not inventory" message,
  // hence the count of 2 below.
  robot->sendMessage(fm::InsertCircuitBoardMessage(stone));
  robot->sendMessage(fm::InsertCircuitBoardMessage(player));
  robot->sendMessage(fm::InsertCircuitBoardMessage(nullptr));
  settle();
  EXPECT_EQ(grelk::ROBOT_INACTIVE, robot->getState());
  EXPECT_EQ(0u, bombMakersOn(*robot));
  EXPECT_TRUE(listed(stone)) << "an item that is no board stays where it is";
  EXPECT_EQ(2u, logs.count("Feil object (not inventory) to insert into RobotMoving!"));
}

TEST_F(RobotScene, SavedKeysComeBackAndBadOnesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // An empty optional leaves the key out of the map. A missing key is accepted without a
    // warning, unlike a key with a bad value.
    std::optional<double> size;
    std::optional<std::int32_t> state;
    double loadedSize;
    std::int32_t loadedState;
    bool warned;
  };
  // The two keys are judged separately: a refused size still lets the saved state in, and the
  // unknown state 7 falls back to friendly while its size 3.0 is taken.
  const Case cases[] = {
      {"both keys", 0.5, grelk::ROBOT_INACTIVE, 0.5, grelk::ROBOT_INACTIVE, false},
      {"no keys: constructed size, friendly", std::nullopt, std::nullopt, 2.0, grelk::ROBOT_FRIENDLY, false},
      {"zero size", 0.0, grelk::ROBOT_HOSTILE, 2.0, grelk::ROBOT_HOSTILE, true},
      {"negative size", -1.5, grelk::ROBOT_HOSTILE, 2.0, grelk::ROBOT_HOSTILE, true},
      {"size not a number", nan, grelk::ROBOT_HOSTILE, 2.0, grelk::ROBOT_HOSTILE, true},
      {"infinite size", inf, grelk::ROBOT_FRIENDLY, 2.0, grelk::ROBOT_FRIENDLY, true},
      {"no such state", 3.0, 7, 3.0, grelk::ROBOT_FRIENDLY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::LogCapture logs;
    auto map = std::make_shared<framework::data::DataMap>();
    if (c.size) map->setKey("E", "Size", *c.size);
    if (c.state) map->setKey("E", "RobotMovingState", *c.state);
    // Constructed with size 2.0, which no row saves, so a loaded size of 2.0 shows that the
    // constructed one was kept.
    grelk::RobotMoving robot(Vector4d(), 2.0);
    EXPECT_TRUE(robot.load("E", map));
    EXPECT_DOUBLE_EQ(c.loadedSize, robot.getSize());
    EXPECT_EQ(c.loadedState, robot.getState());
    EXPECT_EQ(c.warned, logs.count("[warn ] ") > 0);

    // Saving under another prefix into a fresh map shows that the values in use are written, not
    // the refused ones: after a saved size of -1.5, "S/Size" holds 2.0.
    auto saved = std::make_shared<framework::data::DataMap>();
    EXPECT_TRUE(robot.save("S", saved));
    EXPECT_DOUBLE_EQ(c.loadedSize, saved->get<double>("S/Size"));
    EXPECT_EQ(c.loadedState, saved->get<std::int32_t>("S/RobotMovingState"));
  }
  // A key of the wrong type is a damaged file too.
  testsupport::LogCapture logs;
  // The size is stored as the integer 3 where a double is expected. It is not converted to 3.0:
  // the robot keeps 1.5 and warns once, and the absent state key adds no second warning.
  auto map = std::make_shared<framework::data::DataMap>();
  map->setKey("E", "Size", std::int32_t(3));
  grelk::RobotMoving robot(Vector4d(), 1.5);
  robot.load("E", map);
  EXPECT_DOUBLE_EQ(1.5, robot.getSize());
  EXPECT_EQ(1u, logs.count("[warn ] "));
}

TEST_F(RobotScene, ARobotThatDiesExplodesOnceAndDropsTheBoardOfItsState) {
  struct Case {
    std::int32_t state;
    std::optional<grelk::InventoryItemType> board;
  };
  const Case cases[] = {{grelk::ROBOT_HOSTILE, grelk::ITEM_RED_CIRCUIT_BOARD},
                        {grelk::ROBOT_FRIENDLY, grelk::ITEM_GREEN_CIRCUIT_BOARD},
                        {grelk::ROBOT_INACTIVE, std::nullopt}};
  double x = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Robots die 20 units apart, well outside a blast radius of 1.0, so a blast stays clear of the
    // boards and metal pieces earlier cases left, which are counted again.
    x += 20.0;
    const Vector4d at(x, 0.0, 0.0, 0.0);
    const auto robot = addRobot(at, c.state, 0.5);
    // Blasts and drops of earlier cases may still be listed, so every count below is taken
    // relative to these.
    const std::size_t blastsBefore = blasts().size();
    const std::size_t redBefore = itemsOf(grelk::ITEM_RED_CIRCUIT_BOARD).size();
    const std::size_t greenBefore = itemsOf(grelk::ITEM_GREEN_CIRCUIT_BOARD).size();
    const std::size_t metalBefore = itemsOf(grelk::ITEM_METAL_PIECE).size();
    // Several hits in one frame, from another thread as the physics sends
    // them: the health runs out and reports keep coming until the removal.
    robot->sendMessage(fm::DamageMessage(60.0, nullptr));
    robot->sendMessage(fm::DamageMessage(60.0, nullptr));
    robot->sendMessage(fm::HealthReportMessage(0.0, 100.0));
    robot->sendMessage(fm::HealthReportMessage(-5.0, 100.0));
    settle();
    EXPECT_FALSE(listed(robot));
    // The local pointer keeps the robot alive after it has left the world, so its flag can still
    // be read.
    EXPECT_TRUE(robot->hasExploded());
    const auto all = blasts();
    ASSERT_EQ(blastsBefore + 1, all.size()) << "one blast, however many reports";
    EXPECT_DOUBLE_EQ(1.0, all.back()->getRadius()) << "2 x size";
    expectVector(at, all.back()->getPosition());
    const auto red = itemsOf(grelk::ITEM_RED_CIRCUIT_BOARD);
    const auto green = itemsOf(grelk::ITEM_GREEN_CIRCUIT_BOARD);
    // An empty optional equals no item type, so for the inactive robot both sums add 0 and neither
    // kind of board may appear.
    EXPECT_EQ(redBefore + (c.board == grelk::ITEM_RED_CIRCUIT_BOARD ? 1 : 0), red.size());
    EXPECT_EQ(greenBefore + (c.board == grelk::ITEM_GREEN_CIRCUIT_BOARD ? 1 : 0), green.size());
    if (c.board) {
      // Takes the last listed board as the one just dropped. The position check that follows would
      // fail on a board from an earlier case, since every case has its own x.
      const auto board = c.board == grelk::ITEM_RED_CIRCUIT_BOARD ? red.back() : green.back();
      // The board appears one unit above the place where the robot died.
      expectVector(at + Vector4d(0.0, 1.0, 0.0, 0.0), board->getPosition());
      EXPECT_EQ(1u, componentsOf<framework::component::OldAgeComponent>(*board)) << "gone after 365 s";
    }
    // Two pieces are expected in every state, also for the inactive robot that drops no board.
    EXPECT_EQ(metalBefore + 2, itemsOf(grelk::ITEM_METAL_PIECE).size()) << "the metal pieces it leaves";
  }
}

TEST(RobotLooks, EachStateShowsItsBoardCardAndLamp) {
  struct Case {
    std::int32_t state;
    std::uint32_t slotKind;
    std::string slotTexture;
    std::uint32_t lampKind;
  };
  const Case cases[] = {{grelk::ROBOT_FRIENDLY, 234, "media/board_card_green.jpg", 114},
                        {grelk::ROBOT_INACTIVE, 117, "", 112},
                        {grelk::ROBOT_HOSTILE, 233, "media/board_card_red.jpg", 113}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const grelk::robotlooks::StateLook look = grelk::robotlooks::lookOf(c.state);
    // Stops here if either material is missing, because the lines below dereference both; lookOf
    // can return empty ones, as the last check shows.
    ASSERT_TRUE(look.slot && look.lamp);
    EXPECT_EQ(c.slotKind, look.slot->getKind());
    EXPECT_EQ(c.slotTexture, look.slot->getName());
    EXPECT_EQ(c.lampKind, look.lamp->getKind());
  }
  const grelk::robotlooks::StateLook none = grelk::robotlooks::lookOf(3);
  EXPECT_FALSE(none.slot || none.lamp) << "a number that is no state has no look";
}

}  // namespace robot_states_test
