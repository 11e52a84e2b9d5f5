// The robot head on the real Processing, Bullet world and null-driver scene,
// with the program clock set by the test: it watches the player, turns to
// it and throws corn once armed; it dies once (one blast, three metal
// pieces, experience paid) however many killing reports reach it; its size
// table; its kind made, saved and loaded through the registry.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <thread>

#include "framework/components/PlayerIsOwnerComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletShape.h"
#include "game/creatures/heads/RegisterHeads.h"
#include "game/creatures/heads/RobotHeadDimensions.h"
#include "game/creatures/heads/RobotMovingHead.h"
#include "game/items/BuildingPiece.h"
#include "game/items/CreatureQuarry.h"
#include "game/items/plants/Corn.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/saving/StandardKinds.h"
#include "game/weapons/throwing/SplashShot.h"
#include "tests/support/LogCapture.h"
#include "weapons/WeaponsTestSupport.h"

namespace robot_head_test {

using components_test::BodyPtr;
using components_test::emptyMap;
using components_test::expectVector;
using framework::Vector4d;
using grelk::RobotMovingHead;
namespace fm = framework::messages;

TEST(RobotHeadSize, EverySizeDependentNumberScalesWithTheSize) {
  struct Row {
    double size;
    Vector4d baseBox, headBox, headBodyOffset, neck, muzzle;
    double blast;
  };
  const Row rows[] = {
      {0.5, {0.5, 0.85, 0.5, 0}, {0.5, 0.5, 0.5, 0}, {0, 1.25, 0, 0}, {0, 0.75, 0, 0}, {0, 1.0, 0, 0}, 1.0},
      {1.0, {1, 1.7, 1, 0}, {1, 1, 1, 0}, {0, 2.5, 0, 0}, {0, 1.5, 0, 0}, {0, 2.0, 0, 0}, 2.0},
      {2.0, {2, 3.4, 2, 0}, {2, 2, 2, 0}, {0, 5.0, 0, 0}, {0, 3.0, 0, 0}, {0, 4.0, 0, 0}, 4.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    const grelk::RobotHeadDimensions d = grelk::robotHeadDimensions(row.size);
    expectVector(Vector4d(0.2 * row.size, 0.2 * row.size, 0.2 * row.size, 0), d.modelScale);
    expectVector(row.baseBox, d.baseBox);
    expectVector(row.headBox, d.headBox);
    expectVector(row.headBodyOffset, d.headBodyOffset);
    expectVector(row.neck, d.neckFrameInBase);
    expectVector(row.muzzle, d.muzzleOffset);
    EXPECT_DOUBLE_EQ(row.blast, d.explosionRadius);
    const double w = 0.5 * row.size;
    EXPECT_EQ(d.pieces[0].itemType, 5);
    EXPECT_EQ(d.pieces[1].itemType, 6);
    EXPECT_EQ(d.pieces[2].itemType, 7);
    expectVector(Vector4d(w, 2 * row.size, w, 0), d.pieces[0].box);
    expectVector(Vector4d(w, row.size, w, 0), d.pieces[1].box);
    expectVector(Vector4d(w, row.size, w, 0), d.pieces[2].box);
    EXPECT_DOUBLE_EQ(d.pieces[0].mass, 200.0);
    EXPECT_DOUBLE_EQ(d.pieces[1].mass, 100.0);
    EXPECT_DOUBLE_EQ(d.pieces[2].mass, 100.0);
  }
  for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(grelk::isUsableRobotHeadSize(bad)) << bad;
  }
  EXPECT_TRUE(grelk::isUsableRobotHeadSize(0.01));
}

class RobotHeadKind : public ::testing::Test {
 protected:
  grelk::InstalledEntityKinds kinds{grelk::makeEntityKinds({&grelk::registerHeadKinds})};
};

TEST_F(RobotHeadKind, IsMadeByItsSceneTypeSavedWithItsSizeAndMadeAgainFromTheRecord) {
  auto made = std::dynamic_pointer_cast<RobotMovingHead>(grelk::spawnEntityBySceneType(200, Vector4d(1, 2, 3, 0)));
  ASSERT_TRUE(made);
  EXPECT_DOUBLE_EQ(made->getSize(), 1.0);

  RobotMovingHead head(Vector4d(4, 5, 6, 0), 0.5);
  grelk::EntityRecordKeys keys;
  const auto rule = kinds.kinds()->find(200);
  ASSERT_TRUE(rule);
  ASSERT_TRUE(rule->describe(head, "Entity_3", keys));  // its own keys follow
  EXPECT_EQ(keys.isRobotMovingHead, std::optional<bool>(true));
  auto map = emptyMap();
  ASSERT_TRUE(head.save("Entity_3", map));
  EXPECT_DOUBLE_EQ(map->get<double>("Entity_3/Size"), 0.5);

  std::shared_ptr<framework::Processing> none;
  const grelk::EntityRecordToLoad record{"Entity_3", keys, map, none, Vector4d(4, 5, 6, 0)};
  auto back = std::dynamic_pointer_cast<RobotMovingHead>(rule->make(record));
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->getSize(), 0.5);
  // Another entity of type 200 is no robot head: no flag, not made.
  framework::Entity other(Vector4d(), nullptr);
  grelk::EntityRecordKeys otherKeys;
  EXPECT_FALSE(rule->describe(other, "Entity_4", otherKeys));
  EXPECT_FALSE(otherKeys.isRobotMovingHead.has_value());
}

TEST_F(RobotHeadKind, ASizeThatIsNoFiniteNumberAboveZeroIsRefusedWithAWarning) {
  testsupport::LogCapture capture;
  const double bad[] = {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()};
  for (double size : bad) {
    auto map = emptyMap();
    map->set("E/Size", framework::data::DataValue(size));
    RobotMovingHead head(Vector4d(), 0.5);
    EXPECT_TRUE(head.load("E", map));
    EXPECT_DOUBLE_EQ(head.getSize(), 0.5) << size;
    RobotMovingHead made(Vector4d(), size);
    EXPECT_DOUBLE_EQ(made.getSize(), 1.0) << size;
  }
  EXPECT_GE(capture.count({"[warn ] ", "Size"}), 4u);
  EXPECT_GE(capture.count({"[warn ] ", "Robot head"}), 4u);
  // A missing key keeps the size quietly.
  RobotMovingHead head(Vector4d(), 0.5);
  auto empty = emptyMap();
  EXPECT_TRUE(head.load("E", empty));
  EXPECT_DOUBLE_EQ(head.getSize(), 0.5);
}

class RobotHeadScene : public weapons_test::WeaponsScene {
 protected:
  void SetUp() override {
    WeaponsScene::SetUp();
    addBodyEntity(Vector4d(), 1, slab());
    player = makeEntity(Vector4d(40.0, 1.0, 0.0, 0.0));
    addEntity(player);
    log.watch<fm::AddExperienceMessage>(player, "player");
    grelk::Gamestate::get().setPlayer(player);
    viewRangeBefore = grelk::Gamestate::get().getViewRange();
    grelk::Gamestate::get().setViewRange(Vector4d(100.0, 100.0, 100.0, 0.0));
    quarryBefore = grelk::setCreatureQuarry([this] { return player; });
  }
  void dropBodyHandles() override {
    grelk::setCreatureQuarry(quarryBefore);
    grelk::Gamestate::get().setViewRange(viewRangeBefore);
    grelk::Gamestate::get().setPlayer(nullptr);
    head.reset();
    player.reset();
    WeaponsScene::dropBodyHandles();
  }
  void makeHead(double size) {
    head = std::make_shared<RobotMovingHead>(Vector4d(0.0, 1.0, 0.0, 0.0), size);
    bringUp(head);
    log.watch<fm::RotateToMessage>(head, "head");
  }
  void movePlayer(const Vector4d& to) {
    player->sendMessage(fm::PositionMessage(1.0, to));
    drain();
  }
  int constraintsInWorld() {
    int n = 0;
    onWorld([&] { n = physics->getWorld()->getNumConstraints(); });
    return n;
  }
  // Where a body faces, level: its local z axis in the world.
  btVector3 facingOf(const BodyPtr& body) {
    btVector3 facing;
    onWorld([&] {
      facing = quatRotate(shapeOf(body).get()->getWorldTransform().getRotation(), btVector3(0, 0, 1));
      facing.setY(0);
      facing.normalize();
    });
    return facing;
  }

  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<RobotMovingHead> head;
  grelk::CreatureQuarry quarryBefore;
  Vector4d viewRangeBefore;
};

TEST_F(RobotHeadScene, StandsOnItsNeckWatchesThePlayerTurnsToItAndThrowsCornOnceASecond) {
  makeHead(0.5);
  EXPECT_EQ(head->getSceneType(), 200u);
  ASSERT_TRUE(head->getBaseBody());
  ASSERT_TRUE(head->getHeadBody());
  ASSERT_TRUE(head->getNeck());
  drainWorld();
  EXPECT_EQ(constraintsInWorld(), 1);
  EXPECT_NEAR(originOf(head->getHeadBody()).y() - originOf(head->getBaseBody()).y(), 1.25, 1e-5);

  // The player 40 away: out of sight, nothing happens for seconds.
  for (double t = 0.3; t < 3.0; t += 0.3) frameAt(t);
  EXPECT_TRUE(log.of<fm::RotateToMessage>("head").empty());
  EXPECT_TRUE(entitiesOf<grelk::Corn>().empty());

  // Within 20: it turns (its own turn, flags 0x20) at the next detection
  // and, more than a second after it was made, throws at once.
  const Vector4d near(8.0, 1.0, 6.0, 0.0);
  movePlayer(near);
  frameAt(3.3);
  frame();
  const auto turns = log.of<fm::RotateToMessage>("head");
  ASSERT_FALSE(turns.empty());
  EXPECT_EQ(turns.front().getFlags() & 0x20u, 0x20u);
  expectVector(near, turns.front().getTarget());
  drainWorld();
  const btVector3 toPlayer = btVector3(8, 0, 6).normalized();
  EXPECT_GT(facingOf(head->getBaseBody()).dot(toPlayer), 0.99);
  EXPECT_GT(facingOf(head->getHeadBody()).dot(toPlayer), 0.99);
  EXPECT_EQ(entitiesOf<grelk::Corn>().size(), 1u);
  EXPECT_EQ(entitiesOf<grelk::SplashShot>().size(), 1u);

  // Detections every 0.3 s: a throw only once a whole second has passed.
  frameAt(3.6);
  frameAt(3.9);
  frameAt(4.2);
  EXPECT_EQ(entitiesOf<grelk::Corn>().size(), 1u);
  frameAt(4.5);
  frame();
  EXPECT_EQ(entitiesOf<grelk::Corn>().size(), 2u);
}

// Missions place heads as islands appear, which can be before the player is
// made: the head looks for the player until there is one, then watches it.
TEST_F(RobotHeadScene, AHeadMadeBeforeThePlayerWatchesItOnceItIsThere) {
  grelk::setCreatureQuarry([] { return std::shared_ptr<framework::Entity>(); });
  makeHead(0.5);
  drainWorld();
  movePlayer(Vector4d(8.0, 1.0, 6.0, 0.0));
  for (double t = 0.3; t < 3.0; t += 0.3) frameAt(t);
  EXPECT_TRUE(log.of<fm::RotateToMessage>("head").empty()) << "nobody to watch yet";

  grelk::setCreatureQuarry([this] { return player; });
  for (double t = 3.0; t < 6.0 && entitiesOf<grelk::Corn>().empty(); t += 0.3) frameAt(t);
  frame();
  const auto turns = log.of<fm::RotateToMessage>("head");
  ASSERT_FALSE(turns.empty()) << "the player is watched";
  expectVector(player->getPosition(), turns.back().getTarget());
  EXPECT_EQ(entitiesOf<grelk::Corn>().size(), 1u) << "and attacked";
}

TEST_F(RobotHeadScene, DiesOnceWithOneBlastThreePiecesAndItsExperienceHoweverManyKillingReportsCome) {
  makeHead(0.5);
  drainWorld();
  const auto neck = head->getNeck();
  const Vector4d at = head->getPosition();
  auto bomb = makeEntity();
  bomb->addComponent(std::make_shared<framework::component::PlayerIsOwnerComponent>(bomb));
  addEntity(bomb);

  // A killing hit by the player's bomb, and more killing reports at the
  // same moment from another thread (a blast, the physics step).
  head->sendMessage(fm::DamageMessage(30.0, bomb));
  std::thread other([this] {
    for (int i = 0; i < 3; ++i) head->sendMessage(fm::HealthReportMessage(0.0, 25.0));
  });
  head->sendMessage(fm::HealthReportMessage(-5.0, 25.0));
  other.join();
  // Two in one go on the worker, before the removal can take effect.
  onWorker([this] {
    head->sendMessage(fm::HealthReportMessage(0.0, 25.0));
    head->sendMessage(fm::HealthReportMessage(0.0, 25.0));
  });
  // The pieces' models are built on the render worker before they join.
  for (int i = 0; i < 3; ++i) {
    frame();
    scene.drain();
  }

  EXPECT_TRUE(head->hasExploded());
  EXPECT_FALSE(listed(head));
  const auto found = blasts();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_DOUBLE_EQ(found.front()->getRadius(), 1.0);
  expectVector(at, found.front()->getPosition());
  const auto pieces = entitiesOf<grelk::BuildingPiece>();
  ASSERT_EQ(pieces.size(), 3u);
  const Vector4d offsets[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    bool seen = false;
    for (const auto& piece : pieces) {
      if (piece->getItemType() != 5 + i) continue;
      seen = true;
      expectVector(at + offsets[i], piece->getPosition());
    }
    EXPECT_TRUE(seen) << "item type " << 5 + i;
  }
  const auto paid = log.of<fm::AddExperienceMessage>("player");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid.front().getValue(), 10);

  // The bodies left the world first; the neck went with them, and the late
  // removal request found nothing to do.
  drainWorld();
  drainWorld();
  EXPECT_EQ(constraintsInWorld(), 0);
  ASSERT_TRUE(neck);
  onWorld([&] { EXPECT_FALSE(neck->isInWorld()); });
}

}  // namespace robot_head_test
