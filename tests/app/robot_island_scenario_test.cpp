// Robots at work on a generated island, through the real World, Processing,
// physics and voxel grid, with a stand-in player (the player's scene type, a
// body, a real inventory, a count of the experience it is given):
// - a friendly robot finds its bomb-gather station, makes a dirt bomb, walks
//   it there and drops it, and walks back with the next one;
// - a hostile robot sees the player, has its station raise the protection
//   and walks after the player, away from the station it found;
// - only the blue eye's shot hurts a walking robot (nothing else it meets
//   does): a robot it kills blows up, drops the board of its state and pays
//   the player its experience;
// - a robot head watches the player, turns to it, throws corn, and falls
//   apart under the blue eye's shot, paying the player its experience.
// The program clock moves only when a scenario moves it, in small steps
// while it waits for what it needs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "app/StandInPlayerEntity.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Health.h"
#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/Subscription.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "game/app/GameContent.h"
#include "game/app/GameStartStandIns.h"
#include "game/creatures/heads/RobotMovingHead.h"
#include "game/creatures/robots/BehaviorRobotMovingComponent.h"
#include "game/creatures/robots/MakeDirtBombsComponent.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/creatures/robots/RobotState.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/items/plants/Corn.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/GhostObject.h"
#include "game/weapons/stations/BombGather.h"
#include "game/weapons/stations/Protection.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"

namespace robot_island_scenario_test {

using framework::Vector4d;
using namespace grelk;
using EntityPtr = std::shared_ptr<framework::Entity>;
namespace fm = framework::messages;

const Vector4d kVisitorSize(0.6, 1.6, 0.6, 0.0);

// Stands in for the player (StandInPlayerEntity: a static body the robots'
// shots and bombs meet, an inventory that stores what it is handed, as a
// robot's board comes with a touch, 91), counting the experience points it
// is given.
class Visitor : public apptest::StandInPlayerEntity {
 public:
  Visitor(const Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
      : StandInPlayerEntity(position, processing, kVisitorSize) {}

  std::atomic<int> experience{0};

 private:
  void addOwnParts() override {
    keepConnection(connect<fm::AddExperienceMessage>(
        [this](const fm::AddExperienceMessage& message) { experience += message.getValue(); }));
  }
};

class VisitorPlayers : public StandInPlayers {
 public:
  EntityPtr createPlayer(const Vector4d& position, double, const ProcessingPtr& processing) override {
    return std::make_shared<Visitor>(position, processing);
  }
};

std::string describe(const Vector4d& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

double across(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The generated start island rises to a hill over the start room at
// (13, 0); every scenario plays on its gentle slope at z 9 to 13, where
// neighbouring points differ little in height, inside the loaded chunks and
// within the explosions' view range of the player.
class RobotIsland : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart(std::make_shared<VisitorPlayers>(), std::make_shared<worldtest::NoWorldMissions>());
    clock.emplace();
    startWorld();
    bus()->send(NewGameMessage("Robots"));
    ASSERT_TRUE(waitForStarts(1));
    visitor = std::dynamic_pointer_cast<Visitor>(Gamestate::get().getPlayer());
    ASSERT_NE(visitor, nullptr);
    ASSERT_TRUE(waitFor([&] { return isStarted(visitor) && visitor->inventory(); }));
  }
  void TearDown() override {
    visitor.reset();
    GameRunFixture::TearDown();
    clock.reset();
    content.reset();
  }

  static bool isStarted(const EntityPtr& entity) {
    return entity && entity->getStage() >= framework::LifecycleHooks::Started;
  }
  bool inWorld(const EntityPtr& entity) {
    for (const auto& e : bus()->getEntityList())
      if (e == entity) return true;
    return false;
  }

  // The terrain's top under the column, once its chunk has its collision
  // body.
  Vector4d surfaceAt(double x, double z) {
    const std::shared_ptr<Grid> grid = start->getGrid();
    std::shared_ptr<GridChunkHelper> helper = grid->getChunkHelper();
    Vector4d surface;
    EXPECT_TRUE(waitFor([&] {
      bool ready = false;
      helper->getWorker()->invokeAndWait([&] {
        const auto chunk = helper->findChunkAt(Vector4d(x, 4.0, z, 0.0));
        ready = chunk && chunk->isPhysicsReady() && chunk->getPhysicsComponent() != nullptr;
      });
      return ready && grid->findSurface(Vector4d(x, 0.0, z, 0.0), surface) && surface.y != 0.0;
    })) << "no terrain under " << x << ", " << z;
    return surface;
  }

  // Puts the entity into the running world and waits for its start.
  template <class T>
  std::shared_ptr<T> bringIn(const std::shared_ptr<T>& entity) {
    world->addEntity(entity);
    EXPECT_TRUE(waitFor([&] { return isStarted(entity); })) << "never started";
    return entity;
  }
  std::shared_ptr<RobotMoving> addRobot(const Vector4d& ground, std::int32_t state) {
    auto robot = std::make_shared<RobotMoving>(ground + Vector4d(0.0, 1.0, 0.0, 0.0), 1.0);
    auto map = std::make_shared<framework::data::DataMap>();
    map->setKey("Robot", "RobotMovingState", state);
    robot->load("Robot", map);
    robot->setProcessing(bus());
    return bringIn(robot);
  }
  std::shared_ptr<BombGather> addStation(const Vector4d& ground) {
    auto station = std::dynamic_pointer_cast<BombGather>(createBombGather(ground + Vector4d(0.0, 0.5, 0.0, 0.0)));
    station->setProcessing(bus());
    return bringIn(station);
  }
  void placeVisitor(const Vector4d& ground) {
    const Vector4d at = ground + Vector4d(0.0, kVisitorSize.y / 2.0, 0.0, 0.0);
    visitor->moveTo(at);
    ASSERT_TRUE(waitFor([&] { return visitor->getPosition().distance(at) < 0.1; }));
  }

  // The program clock moved on by the seconds, then a frame of the world
  // that sees it.
  void step(double seconds) {
    clock->advance(seconds);
    ASSERT_TRUE(waitTicks(2));
    ASSERT_TRUE(bus()->getWorker()->invokeAndWait([] {}));
  }
  // The program clock moved on in half seconds, a frame after each, until
  // the condition holds, at most the program seconds given: the rules'
  // waits (a bomb's making and growing) pass while the detectors see each
  // moment.
  bool skipUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.5) {
      if (condition()) return true;
      step(0.5);
      if (HasFatalFailure()) return false;
    }
    return condition();
  }
  // The program clock follows the world's frames, as in the game, until the
  // condition holds, at most the program seconds given: what walks keeps
  // pace with the physics that moves it.
  bool runUntil(const std::function<bool()>& condition, double seconds) {
    double ran = 0.0;
    auto last = worldtest::Clock::now();
    while (!condition()) {
      if (ran > seconds || !waitTicks(1)) return false;
      const auto now = worldtest::Clock::now();
      const double frame = std::chrono::duration<double>(now - last).count();
      last = now;
      clock->advance(frame);
      ran += frame;
    }
    return true;
  }
  // Frames with the clock standing: let bodies come to rest.
  void settle() { ASSERT_TRUE(waitTicks(30)); }

  // Asks the worker that drives the entities.
  template <class F>
  auto onProcessing(F&& ask) -> decltype(ask()) {
    decltype(ask()) answer{};
    EXPECT_TRUE(bus()->getWorker()->invokeAndWait([&] { answer = ask(); }));
    return answer;
  }

  // The blue eye's shot, as the tool makes it (the player's mark on it),
  // from the place towards the target.
  void shootBlueEye(const Vector4d& from, const EntityPtr& target) {
    const Vector4d aim = (target->getPosition() - from).normalize();
    auto shot = std::make_shared<Corn>(from, bus(), 13.0, aim, nullptr, 0.1, BOMB_BLUE);
    shot->addComponent(std::make_shared<framework::component::PlayerIsOwnerComponent>(shot));
    world->addEntity(shot);
  }

  template <class T>
  std::vector<std::shared_ptr<T>> entitiesOf() {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& e : bus()->getEntityList())
      if (auto t = std::dynamic_pointer_cast<T>(e)) found.push_back(t);
    return found;
  }
  std::vector<std::shared_ptr<InventoryEntity>> itemsNear(InventoryItemType type, const Vector4d& at, double reach) {
    std::vector<std::shared_ptr<InventoryEntity>> found;
    for (const auto& item : entitiesOf<InventoryEntity>())
      if (item->getItemType() == type && across(item->getPosition(), at) < reach && !item->isInHand())
        found.push_back(item);
    return found;
  }
  // Blasts of the radius at the place (the shot that caused them blows up
  // with a radius of its own; the sprites a blast throws are no blasts).
  std::size_t explosionsAt(const Vector4d& at, double radius) {
    std::size_t n = 0;
    for (const auto& e : entitiesOf<Explosion>())
      n += e->isBlast() && e->getPosition().distance(at) < 2.0 && std::abs(e->getRadius() - radius) < 1e-9;
    return n;
  }

  static std::shared_ptr<BehaviorRobotMovingComponent> behaviourOf(const RobotMoving& robot) {
    return robot.getComponent<BehaviorRobotMovingComponent>();
  }

  std::optional<GameContent> content;
  std::optional<testsupport::ManualClock> clock;
  std::shared_ptr<Visitor> visitor;
};

TEST_F(RobotIsland, AFriendlyRobotWalksItsBombsToItsStationDropsThemAndComesBackWithTheNext) {
  // The station a little uphill of the robot.
  const Vector4d visitorGround = surfaceAt(7.0, 11.0), robotGround = surfaceAt(19.0, 9.0),
                 stationGround = surfaceAt(15.0, 9.0);
  placeVisitor(visitorGround);
  const auto station = addStation(stationGround);
  const auto robot = addRobot(robotGround, ROBOT_FRIENDLY);
  settle();
  const auto behaviour = behaviourOf(*robot);
  const auto maker = onProcessing([&] { return robot->getBombMaker(); });
  ASSERT_TRUE(behaviour && maker);
  const Vector4d away = robot->getPosition();
  ASSERT_LT(std::abs(away.y - station->getPosition().y), BehaviorRobotMovingComponent::kStationHeight)
      << "the ground is too uneven here: robot " << describe(away) << ", station " << describe(station->getPosition());

  ASSERT_TRUE(skipUntil([&] { return onProcessing([&] { return behaviour->getStation(); }) == station; }, 5.0))
      << "the robot takes the station 4 units away";
  EXPECT_EQ(station->getProtection(), nullptr) << "a friendly robot raises no protection";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EntityPtr bomb;
    ASSERT_TRUE(skipUntil([&] { return (bomb = onProcessing([&] { return maker->getBomb(); })) != nullptr; }, 8.0))
        << "a dirt bomb is made";
    const auto held = std::dynamic_pointer_cast<InventoryEntity>(bomb);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isInHand()) << "it grows in the robot's hold";
    ASSERT_TRUE(skipUntil([&] { return onProcessing([&] { return behaviour->getCarry()->isCarrying(); }); }, 12.0))
        << "grown, it is handed on for carrying";
    ASSERT_TRUE(runUntil(
        [&] {
          return !held->isInHand() && onProcessing([&] { return maker->getBomb() == nullptr; }) &&
                 across(held->getPosition(), station->getPosition()) < 3.0;
        },
        40.0))
        << "walked to the station and dropped there; the bomb is at " << describe(held->getPosition())
        << ", the robot at " << describe(robot->getPosition()) << ", the station at "
        << describe(station->getPosition());
    EXPECT_LT(across(robot->getPosition(), station->getPosition()), CarryToDropDestinationComponent::kBlockedNear)
        << "the robot walked there";
    EXPECT_EQ(held->getSceneType(), DIRT_BOMB_TOOL) << "the dropped bomb lies there to be picked up";
    EXPECT_TRUE(inWorld(held));
    EXPECT_TRUE(onProcessing([&] { return behaviour->isCarryDetached(); })) << "carrying ends with the drop";
    // Carried off, it walks back with the next one.
    robot->sendMessage(fm::PlaceBodyMessage(1.0, away));
    ASSERT_TRUE(waitFor([&] { return across(robot->getPosition(), away) < 0.5; }));
  }
}

TEST_F(RobotIsland, AHostileRobotFollowsThePlayerAndHasItsStationRaiseTheProtection) {
  // The player downhill, within the robot's sight but beyond its following
  // distance; the station on the robot's other side, so that following
  // walks the robot away from it.
  const Vector4d visitorGround = surfaceAt(5.0, 11.0), robotGround = surfaceAt(15.0, 9.0),
                 stationGround = surfaceAt(19.0, 9.0);
  placeVisitor(visitorGround);
  const auto station = addStation(stationGround);
  const auto robot = addRobot(robotGround, ROBOT_HOSTILE);
  settle();
  const auto behaviour = behaviourOf(*robot);
  ASSERT_NE(behaviour, nullptr);
  ASSERT_LT(std::abs(robot->getPosition().y - station->getPosition().y), BehaviorRobotMovingComponent::kStationHeight)
      << "the ground is too uneven here: robot " << describe(robot->getPosition()) << ", station "
      << describe(station->getPosition());
  const double startDistance = robot->getPosition().distance(visitor->getPosition());
  ASSERT_LT(startDistance, BehaviorRobotMovingComponent::kDetectRadius);
  ASSERT_GT(startDistance, BehaviorRobotMovingComponent::kFollowMinimumDistance + 4.0);
  EXPECT_TRUE(onProcessing([&] { return behaviour->getDetect() != nullptr; })) << "a hostile robot looks out";

  ASSERT_TRUE(skipUntil([&] { return onProcessing([&] { return behaviour->getStation(); }) == station; }, 5.0))
      << "the robot takes the station 4 units away";
  // The protection: a sphere of the station's, raised at the station, in
  // the world and whole.
  const std::shared_ptr<Protection> protection = station->getProtection();
  ASSERT_NE(protection, nullptr) << "a hostile robot has its station raise the protection";
  ASSERT_TRUE(waitFor([&] { return isStarted(protection) && inWorld(protection); }));
  EXPECT_EQ(protection->getSceneType(), PROTECTION);
  EXPECT_EQ(protection->getStation(), station);
  EXPECT_LT(protection->getPosition().distance(station->getPosition()), 0.5);
  const auto shield = protection->getComponent<framework::component::Health>();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->getHealth(), Protection::kHealth);
  EXPECT_EQ(entitiesOf<Protection>().size(), 1u) << "one protection";

  // Finding the station put carrying on and following off; the next sight
  // of the player puts following back on: the robot hops after the player,
  // away from its station. Its hops are counted from here on (each a push
  // aimed at the player), and its way measured.
  auto hopsAtThePlayer = std::make_shared<std::atomic<int>>(0);
  const fm::ScopedConnection hops = robot->connect<fm::VelocityMessage>(
      [hopsAtThePlayer, robot = std::weak_ptr<RobotMoving>(robot), player = std::weak_ptr<Visitor>(visitor)](
          const fm::VelocityMessage& push) {
        const auto from = robot.lock();
        const auto to = player.lock();
        if (!from || !to || push.getFactor() <= 0.0) return;
        const Vector4d way = to->getPosition() - from->getPosition(), hop = push.getVector();
        const double level = std::hypot(way.x, way.z) * std::hypot(hop.x, hop.z);
        if (level > 0.0 && (way.x * hop.x + way.z * hop.z) / level > 0.9) ++*hopsAtThePlayer;
      });
  const Vector4d foundAt = robot->getPosition();
  const double found = foundAt.distance(visitor->getPosition());
  ASSERT_TRUE(runUntil([&] { return hopsAtThePlayer->load() >= 4; }, 30.0))
      << "the robot follows the player: " << hopsAtThePlayer->load() << " hops at it; following "
      << (onProcessing([&] { return behaviour->isFollowDetached(); }) ? "off" : "on");
  EXPECT_FALSE(onProcessing([&] { return behaviour->isFollowDetached(); })) << "following stays on";
  EXPECT_TRUE(onProcessing([&] { return behaviour->isCarryDetached(); })) << "it carries nothing";
  // It comes nearer (or, held by the ground, stays), never goes off to its
  // station.
  EXPECT_LE(robot->getPosition().distance(visitor->getPosition()), found + 0.1)
      << "from " << describe(foundAt) << " to " << describe(robot->getPosition());
  EXPECT_GE(across(robot->getPosition(), station->getPosition()), across(foundAt, station->getPosition()) - 0.1)
      << "not towards its station";
  EXPECT_EQ(station->getProtection(), protection) << "the protection stands";
  EXPECT_TRUE(inWorld(protection));
}

TEST_F(RobotIsland, OnlyTheBlueEyeHurtsAWalkingRobotWhichBlowsUpAndDropsTheBoardOfItsState) {
  placeVisitor(surfaceAt(9.0, 13.0));
  struct Case {
    std::int32_t state;
    std::optional<InventoryItemType> board;
    double x;
  };
  const Case cases[] = {{ROBOT_FRIENDLY, ITEM_GREEN_CIRCUIT_BOARD, 5.0},
                        {ROBOT_INACTIVE, std::nullopt, 9.0},
                        {ROBOT_HOSTILE, ITEM_RED_CIRCUIT_BOARD, 13.0}};
  std::vector<std::shared_ptr<RobotMoving>> robots;
  for (const Case& c : cases) robots.push_back(addRobot(surfaceAt(c.x, 9.0), c.state));
  settle();

  // A blast's sphere (the explosion's ghost) shoves a walking robot but
  // does not hurt it.
  const Vector4d placed = robots[1]->getPosition();
  world->addEntity(std::make_shared<GhostObject>(placed + Vector4d(0.0, 0.0, 1.0, 0.0), bus(), 1.0));
  ASSERT_TRUE(waitFor([&] { return robots[1]->getPosition().distance(placed) > 0.05; })) << "the sphere meets the robot";
  ASSERT_TRUE(waitTicks(10));
  const auto health = robots[1]->getComponent<framework::component::Health>();
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->getHealth(), health->getFullHealth());
  EXPECT_FALSE(robots[1]->hasExploded());
  // The program clock stands through this scenario: the hostile robot
  // neither looks out nor walks, the sphere stays.

  for (std::size_t i = 0; i < robots.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.state);
    const auto robot = robots[i];
    const Vector4d at = robot->getPosition();
    const int experienceBefore = visitor->experience.load();
    shootBlueEye(at + Vector4d(0.0, 2.5, 0.0, 0.0), robot);
    ASSERT_TRUE(waitFor([&] { return robot->hasExploded(); })) << "the blue eye's shot kills it";
    EXPECT_TRUE(waitFor([&] { return visitor->experience.load() == experienceBefore + RobotMoving::kExperience; }))
        << "paid " << visitor->experience.load() - experienceBefore;
    ASSERT_TRUE(waitFor([&] { return !inWorld(robot); }));
    // Its blast is made once; it is not looked for: a blast the player's
    // view range leaves out is gone at once.
    EXPECT_LE(explosionsAt(at, 2.0 * robot->getSize()), 1u) << "it blows up once";
    ASSERT_TRUE(waitFor([&] {
      return itemsNear(ITEM_METAL_PIECE, at, 2.0).size() >= 2 && itemsNear(ITEM_LONG_METAL_PIECE, at, 2.0).size() >= 2;
    })) << "its metal is left";
    if (c.board) {
      EXPECT_TRUE(waitFor([&] { return itemsNear(*c.board, at, 1.5).size() == 1u; })) << "its board is dropped";
    }
    for (InventoryItemType other : {ITEM_GREEN_CIRCUIT_BOARD, ITEM_RED_CIRCUIT_BOARD})
      if (!c.board || other != *c.board) {
        EXPECT_TRUE(itemsNear(other, at, 1.5).empty()) << other;
      }
  }
}

TEST_F(RobotIsland, ARobotHeadWatchesThePlayerTurnsToItThrowsCornAndFallsApartUnderTheBlueEye) {
  const Vector4d visitorGround = surfaceAt(17.0, 9.0), headGround = surfaceAt(9.0, 9.0);
  placeVisitor(visitorGround);
  // The mission's size.
  const auto head = bringIn(std::make_shared<RobotMovingHead>(headGround + Vector4d(0.0, 0.5, 0.0, 0.0), 0.5));
  settle();
  const auto headBody = head->getHeadBody();
  ASSERT_NE(headBody, nullptr);
  ASSERT_NE(head->getNeck(), nullptr);

  // The head faces along z at first; the player stands along x.
  auto facesThePlayer = [&] {
    const Vector4d facing = headBody->getDirection();
    const Vector4d to = visitor->getPosition() - head->getPosition();
    const double level = std::hypot(facing.x, facing.z) * std::hypot(to.x, to.z);
    return level > 0.0 && (facing.x * to.x + facing.z * to.z) / level > 0.95;
  };
  ASSERT_TRUE(skipUntil(facesThePlayer, 5.0)) << "the head turns to the player; it faces "
                                             << describe(headBody->getDirection());
  ASSERT_TRUE(skipUntil([&] { return !entitiesOfType(CORN).empty(); }, 5.0)) << "it throws corn";
  const auto corn = entitiesOfType(CORN).front();
  const double thrownFrom = across(corn->getPosition(), visitor->getPosition());
  EXPECT_TRUE(waitFor([&] { return !inWorld(corn) || across(corn->getPosition(), visitor->getPosition()) < thrownFrom - 1.0; }))
      << "at the player";

  const Vector4d at = head->getPosition();
  const int experienceBefore = visitor->experience.load();
  // At the body block: the head block on its neck is a body of its own,
  // whose hits stay with it.
  shootBlueEye(head->getPosition() + Vector4d(1.5, 0.0, 0.0, 0.0), head);
  ASSERT_TRUE(waitFor([&] { return !inWorld(head); })) << "the blue eye's shot destroys it";
  EXPECT_LE(explosionsAt(at, 2.0 * head->getSize()), 1u) << "it blows up once";
  for (InventoryItemType piece : {ITEM_LONG_METAL_PIECE, ITEM_METAL_PIECE, ITEM_METAL_CYLINDER})
    EXPECT_TRUE(waitFor([&] { return itemsNear(piece, at, 2.5).size() == 1u; })) << "building piece " << piece;
  EXPECT_TRUE(waitFor([&] { return visitor->experience.load() == experienceBefore + RobotMovingHead::kExperience; }))
      << "paid " << visitor->experience.load() - experienceBefore;
}

}  // namespace robot_island_scenario_test
