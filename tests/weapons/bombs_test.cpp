// The thrown bomb, the dirt bomb and the fire bomb as entities in the real
// physics world and Processing: their sizes, when they explode, that they
// explode once however many health reports reach them, and that a dirt bomb
// keeps one body however often it is dropped and thrown.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/physics/BulletShape.h"
#include "game/entities/SceneType.h"
#include "game/items/BlastRequest.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/plants/Corn.h"
#include "game/items/plants/PlantKinds.h"
#include "game/saving/EntityKinds.h"
#include "game/weapons/bombs/Bomb.h"
#include "game/weapons/bombs/BombKinds.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/bombs/FireBomb.h"
#include "weapons/WeaponsTestSupport.h"

namespace bombs_test {

using namespace grelk;
using framework::Vector4d;
using framework::messages::HealthReportMessage;
using weapons_test::WeaponsScene;

// Pins how one size sets four measures: the node radius is half of it, the mass five times and the
// blast radius twice. Size 2.0 thus expects 1.0, 10 and 4.0. The physics radius is half the size
// for 1.0 and 2.0, but size 0.6 expects 0.4, more than its node radius of 0.3.
TEST(BombSizes, NodePhysicsMassAndBlastFollowTheSize) {
  struct Case {
    double size;
    double node;
    float radius;
    float mass;
    double blast;
  };
  const Case cases[] = {{0.6, 0.3, 0.4f, 3.0f, 1.2}, {2.0, 1.0, 1.0f, 10.0f, 4.0}, {1.0, 0.5, 0.5f, 5.0f, 2.0}};
  for (const Case& c : cases) {
    const BombDimensions d = bombDimensions(c.size);
    EXPECT_DOUBLE_EQ(c.node, d.nodeRadius) << c.size;
    EXPECT_FLOAT_EQ(c.radius, d.physicsRadius) << c.size;
    EXPECT_FLOAT_EQ(c.mass, d.mass) << c.size;
    EXPECT_DOUBLE_EQ(c.blast, d.explosionRadius) << c.size;
  }
}

TEST(DirtBombSizes, RobotAndRegistryBombsDifferInBlastNotInBody) {
  // A plain TEST has no fixture to register the item types, as WeaponsScene does in its SetUp, so
  // this test does it before making any bomb.
  InventoryFactory::registerItemTypes();
  const auto robot = createBombInventory(Vector4d());
  const auto item = std::dynamic_pointer_cast<BombInventory>(createBombInventoryItem(Vector4d()));
  ASSERT_TRUE(item);
  EXPECT_DOUBLE_EQ(0.8, robot->explosionRadius());
  EXPECT_DOUBLE_EQ(1.4, item->explosionRadius());
  // The same bomb has two body radii, picked by the factor passed in. The drop and throw test
  // below measures these two numbers, and the mass of 60, on the body in the physics world.
  EXPECT_DOUBLE_EQ(0.48, robot->bodyRadius(BombInventory::kPickableRadiusFactor));
  EXPECT_DOUBLE_EQ(0.75, robot->bodyRadius(BombInventory::kThrownRadiusFactor));
  EXPECT_DOUBLE_EQ(60.0, robot->bodyMass());
  EXPECT_EQ(ITEM_DIRT_BOMB, robot->getItemType());
}

TEST(BombCreators, TheRegistryMakesRealBombs) {
  const InstalledEntityKinds kinds(makeEntityKinds({&registerBombKinds}));
  EXPECT_TRUE(hasFullItemCreator(ITEM_DIRT_BOMB));
  EXPECT_TRUE(hasFullItemCreator(ITEM_FIRE_BOMB));
  EXPECT_TRUE(std::dynamic_pointer_cast<BombInventory>(getItemCreator(ITEM_DIRT_BOMB)(ITEM_DIRT_BOMB, 0.0, Vector4d())));
  EXPECT_TRUE(std::dynamic_pointer_cast<FireBomb>(getItemCreator(ITEM_FIRE_BOMB)(ITEM_FIRE_BOMB, 0.0, Vector4d())));
}

class BombsScene : public WeaponsScene {
 protected:
  // Health reports sent from two threads at once, as the physics thread and
  // the processing worker can.
  void reportFromTwoThreads(const std::shared_ptr<framework::Entity>& entity, int each) {
    // The entity and the count are captured by value, so the copy of this lambda that the other
    // thread runs holds its own reference to the entity. Each report still shows health left, 5 of
    // 10.
    auto send = [entity, each] {
      for (int i = 0; i < each; ++i) entity->sendMessage(HealthReportMessage(5.0, 10.0));
    };
    std::thread other(send);
    send();
    // Joining first means that every report has been sent before a frame runs. With each at 20,
    // the entity gets 40 reports, 20 from either thread.
    other.join();
    frame();
    frame();
  }
};

// The blast radius is twice the size: a bomb of 2.0 gives 4.0. The check for no blasts before the
// reports shows that coming up alone does not set it off, so the one blast counted later comes
// from the reports.
TEST_F(BombsScene, ABombExplodesOnceAtItsFirstHealthReportWithTwiceItsSize) {
  auto bomb = std::make_shared<Bomb>(Vector4d(0.0, 5.0, 0.0, 0.0), processing, 2.0, Vector4d(1.0, 0.0, 0.0, 0.0));
  bringUp(bomb);
  EXPECT_EQ(WEAPON_BOMB, bomb->getSceneType());
  EXPECT_TRUE(blasts().empty());
  reportFromTwoThreads(bomb, 20);
  ASSERT_EQ(1u, blasts().size()) << "reports before the removal must not blow it up again";
  EXPECT_DOUBLE_EQ(4.0, blasts()[0]->getRadius());
  EXPECT_EQ(explosionTypeExplosion1(), blasts()[0]->getType());
  EXPECT_FALSE(listed(bomb));
}

TEST_F(BombsScene, AFireBombExplodesInRedOnceAtItsFirstDamage) {
  auto fireBomb = std::make_shared<FireBomb>(Vector4d(0.0, 5.0, 0.0, 0.0));
  // The constructor used here takes only a position, so the bomb is given its processing before it
  // is brought up.
  fireBomb->setProcessing(processing);
  bringUp(fireBomb);
  EXPECT_EQ(FIRE_BOMB, fireBomb->getSceneType());
  // The damage message comes first, and the 40 health reports that follow must not add a second
  // blast.
  fireBomb->sendMessage(framework::messages::DamageMessage(1.0, nullptr));
  reportFromTwoThreads(fireBomb, 20);
  ASSERT_EQ(1u, blasts().size());
  EXPECT_DOUBLE_EQ(2.0, blasts()[0]->getRadius());
  EXPECT_EQ(explosionTypeExplosionRed(), blasts()[0]->getType());
}

// A fuel barrel and a blue corn go up like the bombs: once, at the first
// damage, however many reports come before they are gone. A plain corn and
// a banana leave no blast.
TEST_F(BombsScene, AFuelBarrelAndABlueCornExplodeOnceAtTheirFirstDamage) {
  // The food kinds, for this test only.
  const InstalledEntityKinds foodKinds(makeEntityKinds({&registerPlantKinds}));
  // The blasts they ask for, plugged into the explosions as the program
  // does, for this test only.
  struct PluggedBlasts {
    // Plugs in the new maker and keeps the one it replaced. The destructor puts that one back,
    // even when a failed ASSERT leaves the test early, so later tests find the maker they had
    // before.
    BlastMaker before = setBlastMaker(&addBlastAt);
    ~PluggedBlasts() { setBlastMaker(before); }
  } const pluggedBlasts;
  struct Case {
    const char* what;
    std::function<std::shared_ptr<framework::Entity>(const Vector4d&)> make;
    double radius;  // 0: no blast
    ExplosionTypePtr (*type)();
  };
  // Returns a maker with the size and kind fixed, so that every row of the table can be built from
  // a position alone. Both are captured by value because the maker outlives this call.
  const auto corn = [this](double size, int kind) {
    return [this, size, kind](const Vector4d& at) -> std::shared_ptr<framework::Entity> {
      return std::make_shared<Corn>(at, processing, 0.0, Vector4d(), nullptr, size, kind);
    };
  };
  const auto item = [](InventoryItemType type) {
    return [type](const Vector4d& at) { return InventoryFactory::createEntity(type, 0.0, at); };
  };
  // The blue corn's blast grows with the corn: the expected radius is 1.0 plus its size, so 0.1
  // gives 1.1 and 0.3 gives 1.3. Rows with radius 0 can leave the type null, because the loop
  // moves on before it calls it.
  const Case cases[] = {{"fuel barrel", item(ITEM_FUEL), 2.0, &explosionTypeExplosionRed},
                        {"banana", item(ITEM_BANANA), 0.0, nullptr},
                        {"blue corn", corn(0.1, BOMB_BLUE), 1.1, &explosionTypeBlueFire},
                        {"big blue corn", corn(0.3, BOMB_BLUE), 1.3, &explosionTypeBlueFire},
                        {"corn", corn(0.01, CORN), 0.0, nullptr}};
  double x = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case stands 10 units further along x, the first at 10 and the last at 50, which keeps
    // it clear of whatever an earlier case left behind.
    const Vector4d at(x += 10.0, 5.0, 0.0, 0.0);
    const auto entity = c.make(at);
    ASSERT_TRUE(entity);
    bringUp(entity);
    // Read before the reports, since the entity is to be gone after them. The blast must lie
    // within 0.5 of this place.
    const Vector4d hitAt = entity->getPosition();
    reportFromTwoThreads(entity, 20);
    const auto made = blasts();
    if (c.radius == 0.0) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_EQ(1u, made.size()) << "reports before the removal must not blow it up again";
    EXPECT_DOUBLE_EQ(c.radius, made[0]->getRadius());
    EXPECT_EQ(c.type(), made[0]->getType());
    EXPECT_LT(made[0]->getPosition().distance(hitAt), 0.5);
    EXPECT_FALSE(listed(entity));
    // blasts() collects from the whole entity list, so this case's blast has to go or the next
    // case would count it too.
    processing->removeAllEntities();
    frame();
  }
}

TEST_F(BombsScene, ADirtBombExplodesWhenThrownOrOutOfHealthButNeverStored) {
  struct Case {
    const char* what;
    bool thrown;
    bool stored;
    double health;
    bool explodes;
  };
  // A thrown bomb goes off at any report, even with 9 of 10 health left, while a lying one waits
  // until its health is 0. Being stored overrides both, as the last row shows: thrown, then
  // stored, with no health left, and still no blast.
  const Case cases[] = {
      {"thrown, any report", true, false, 9.0, true},
      {"lying, health left", false, false, 5.0, false},
      {"lying, health gone", false, false, 0.0, true},
      {"stored, health gone", false, true, 0.0, false},
      {"thrown then stored", true, true, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bomb = createBombInventory(Vector4d(0.0, 5.0, 0.0, 0.0));
    bomb->setProcessing(processing);
    bringUp(bomb);
    EXPECT_EQ(BOMB_BROWN, bomb->getSceneType());
    // Thrown is sent before stored, which is the order the last row needs. The frame after them
    // lets the bomb change its state before the reports come.
    if (c.thrown) bomb->sendMessage(framework::messages::ThrownMessage(Vector4d(0.0, 0.0, 1.0, 0.0)));
    if (c.stored) bomb->sendMessage(TakenIntoInventoryMessage());
    frame();
    // The report is sent twice so that the exploding rows also show that a second one adds no
    // blast.
    bomb->sendMessage(HealthReportMessage(c.health, 10.0));
    bomb->sendMessage(HealthReportMessage(c.health, 10.0));
    frame();
    EXPECT_EQ(c.explodes ? 1u : 0u, blasts().size());
    if (c.explodes) {
      EXPECT_DOUBLE_EQ(0.8, blasts()[0]->getRadius());
    }
    EXPECT_EQ(!c.explodes, listed(bomb));
    // Takes the bomb or its blast out of the list, so that the next row counts only its own.
    for (const auto& e : processing->getEntityList()) e->removeFromProcessing();
    frame();
    entities.clear();
  }
}

TEST_F(BombsScene, ADirtBombKeepsOneBodyHoweverOftenItIsDroppedAndThrown) {
  auto bomb = createBombInventory(Vector4d(0.0, 5.0, 0.0, 0.0));
  bomb->setProcessing(processing);
  bringUp(bomb);
  EXPECT_EQ(0u, componentsOf<framework::component::PhysicsComponent>(*bomb)) << "held: no body yet";
  // Keeps the previous round's body alive after the bomb has let go of it, so that the test can
  // still ask whether it left the physics world.
  std::shared_ptr<framework::component::PhysicsComponent> earlier;
  const std::pair<const char*, double> steps[] = {{"drop", 0.48}, {"throw", 0.75}, {"drop", 0.48}, {"throw", 0.75}};
  for (const auto& [what, radius] : steps) {
    SCOPED_TRACE(what);
    // The step's name is a plain character pointer. Comparing it as a std::string compares the
    // text and not the addresses.
    if (std::string(what) == "drop") {
      bomb->sendMessage(framework::messages::DropHeldMessage());
    } else {
      bomb->sendMessage(framework::messages::ThrownMessage(Vector4d(0.0, 0.0, 0.0, 0.0)));
    }
    // Swapping the body takes entity frames and then work on the world thread. Both must be
    // through before the components are counted and the world is asked about the bodies.
    frame();
    frame();
    drainWorld();
    EXPECT_EQ(1u, componentsOf<framework::component::PhysicsComponent>(*bomb));
    const auto body = bomb->getPhysics();
    ASSERT_TRUE(body);
    EXPECT_TRUE(inWorld(body));
    if (earlier) {
      EXPECT_FALSE(inWorld(earlier)) << "the earlier body left the physics world";
    }
    double bodyRadius = 0.0, inverseMass = 0.0;
    // The body is read on the world thread, which owns it while it simulates. If the shape is not
    // a sphere, the radius stays 0 and the check below fails.
    onWorld([&] {
      if (auto* sphere = dynamic_cast<const btSphereShape*>(shapeOf(body).get()->getCollisionShape()))
        bodyRadius = sphere->getRadius();
      inverseMass = shapeOf(body).get()->getInvMass();
    });
    EXPECT_NEAR(radius, bodyRadius, 1e-6);
    // Bullet keeps the inverse of the mass, so a mass of 60 shows up as 1/60.
    EXPECT_NEAR(1.0 / 60.0, inverseMass, 1e-9);
    earlier = body;
  }
  EXPECT_EQ(DIRT_BOMB_TOOL, bomb->getSceneType()) << "dropped last";
}

}  // namespace bombs_test

namespace bombs_test {

TEST_F(BombsScene, ADroppedDirtBombFallsAndRestsOnTheGround) {
  addBodyEntity(Vector4d(), GRID, slab());
  auto bomb = createBombInventory(Vector4d(0.0, 2.0, 0.0, 0.0));
  bomb->setProcessing(processing);
  bringUp(bomb);
  // A held bomb has no body, so without this message there would be nothing to fall.
  bomb->sendMessage(framework::messages::DropHeldMessage());
  // Long enough to fall from a height of 2.0 to the resting height of 0.48 and to lose its speed,
  // which the checks below ask for.
  simulateSeconds(3.0);
  const auto body = bomb->getPhysics();
  ASSERT_TRUE(body);
  EXPECT_NEAR(0.48, originOf(body).y(), 0.05) << "resting on the ground, its centre one radius up";
  EXPECT_NEAR(0.0, originOf(body).x(), 0.05);
  EXPECT_NEAR(0.0, velocityOf(body).length(), 0.05);
  EXPECT_EQ(DIRT_BOMB_TOOL, bomb->getSceneType());
}

}  // namespace bombs_test
