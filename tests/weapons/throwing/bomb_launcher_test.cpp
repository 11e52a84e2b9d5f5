// A dirt bomb shot out of an inventory goes through the launcher the
// program sets: it starts in front of the player (or beyond the cannon) and
// flies along the player's view in the real physics world.
#include <gtest/gtest.h>

#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/BombLaunch.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemCreatorTable.h"
#include "game/saving/EntityKinds.h"
#include "game/weapons/bombs/BombKinds.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "game/weapons/throwing/ThrowBombFromPlayerComponent.h"
#include "weapons/throwing/ThrowingTestSupport.h"

namespace bomb_launcher_test {

using framework::Vector4d;
using grelk::BombInventory;

// Launches dirt bombs directly and out of the player's inventory, then follows their bodies
// through the physics world to see where they start, how fast they go and in which direction. The
// launcher is set for the whole program, so the fixture registers it once the player and the view
// source exist and clears it before they go. A launch takes effect only when a frame has run and
// the physics thread has caught up, so the tests do both before they look at a body.
class BombLauncherScene : public throwing_test::ThrowingScene {
 protected:
  void SetUp() override {
    ThrowingScene::SetUp();
    grelk::registerBombLauncher();
  }
  void dropBodyHandles() override {
    grelk::setBombLauncher(nullptr);
    ThrowingScene::dropBodyHandles();
  }
  // A dirt bomb lying in the world, far from where it will be launched.
  std::shared_ptr<BombInventory> lyingBomb() {
    auto bomb = grelk::createBombInventory(Vector4d(50.0, -40.0, 50.0, 0.0));
    bomb->setProcessing(processing);
    bringUp(bomb);
    return bomb;
  }
};

TEST_F(BombLauncherScene, TheBombStartsInFrontOfThePlayerOrBeyondTheLaunchPointAndFliesAlongTheView) {
  struct Case {
    const char* what;
    Vector4d view;
    Vector4d launchPoint;
    double speed;
    Vector4d start;
  };
  // Neither view has length 1, which shows that the launcher normalises it. With the default
  // launch point the bomb starts one unit ahead of the player: (0, 10, 0) plus (0, 0, 1). With a
  // given point it starts two units beyond it: 5 + 2 = 7 along x, where the raw view of length 3
  // would give 11.
  const Case cases[] = {
      {"inventory's own shot", Vector4d(0.0, 0.0, 2.0, 0.0), Vector4d(), 30.0, Vector4d(0.0, 10.0, 1.0, 0.0)},
      {"cannon", Vector4d(3.0, 0.0, 0.0, 0.0), Vector4d(5.0, 20.0, -5.0, 0.0), 60.0, Vector4d(7.0, 20.0, -5.0, 0.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the launch, because the fixture's view source reads this member when the launcher
    // asks for the direction.
    view = c.view;
    const Vector4d unitView = c.view.normalize();
    auto bomb = lyingBomb();
    ASSERT_TRUE(grelk::launchBomb(bomb, c.launchPoint, c.speed));
    frame();
    drainWorld();
    EXPECT_TRUE(bomb->isThrown());
    const auto body = bomb->getPhysics();
    ASSERT_TRUE(body);
    const btVector3 start = originOf(body);
    EXPECT_NEAR(c.start.x, start.x(), 1e-4);
    EXPECT_NEAR(c.start.y, start.y(), 1e-4);
    EXPECT_NEAR(c.start.z, start.z(), 1e-4);

    simulate(1);
    const btVector3 velocity = velocityOf(body);
    // Height is left out: both views are level, and gravity changes only the vertical part.
    const double speedAlong = velocity.x() * unitView.x + velocity.z() * unitView.z;
    // The launch speed is the given one plus 3; one step of air takes little.
    EXPECT_NEAR(c.speed + 3.0, speedAlong, 0.5);
    simulate(5);
    const btVector3 now = originOf(body);
    const double travelled = (now.x() - start.x()) * unitView.x + (now.z() - start.z()) * unitView.z;
    EXPECT_GT(travelled, 1.0) << "the bomb must fly away from the player along the view";
    // The flat cross product of the path and the view, which is zero when the bomb has not drifted
    // to either side.
    const double sideways = (now.x() - start.x()) * unitView.z - (now.z() - start.z()) * unitView.x;
    EXPECT_NEAR(0.0, sideways, 1e-3);

    bomb->removeFromProcessing();
    frame();
    drainWorld();
    entities.clear();
  }
}

TEST_F(BombLauncherScene, ABombShotOutOfThePlayersInventoryFliesAlongTheView) {
  // Declared first and so destroyed last, which keeps the bomb kinds installed while the handles
  // below still exist.
  const grelk::InstalledEntityKinds kinds(grelk::makeEntityKinds({&grelk::registerBombKinds}));
  auto inventory = std::make_shared<grelk::InventoryComponent>(10, player);
  player->setSceneType(grelk::PLAYER);
  player->addComponent(inventory);
  addEntity(player);
  view = Vector4d(0.0, 0.0, -1.0, 0.0);
  inventory->getInventoryData()->add(1, grelk::ITEM_DIRT_BOMB);

  player->sendMessage(grelk::LaunchItemMessage(grelk::ITEM_DIRT_BOMB, Vector4d(), 30.0));
  std::shared_ptr<BombInventory> bomb;
  // The inventory makes the bomb itself, so the test has no handle to it and must look through the
  // entity list by type, running frames until the bomb is there and has its body.
  EXPECT_TRUE(testsupport::waitFor([&] {
    frame();
    drainWorld();
    for (const auto& e : processing->getEntityList())
      if (auto b = std::dynamic_pointer_cast<BombInventory>(e)) bomb = b;
    return bomb && bomb->getPhysics();
  })) << "the shot bomb never got its thrown body";
  ASSERT_TRUE(bomb);
  EXPECT_TRUE(bomb->isThrown());
  const btVector3 start = originOf(bomb->getPhysics());
  EXPECT_NEAR(-1.0, start.z(), 1e-4) << "one unit in front of the player";
  simulate(1);
  // The inventory's 30 plus the launcher's 3, along negative z.
  EXPECT_NEAR(-33.0, velocityOf(bomb->getPhysics()).z(), 0.5);
  simulate(5);
  EXPECT_LT(originOf(bomb->getPhysics()).z(), start.z() - 1.0) << "away from the player along the view";

  bomb->removeFromProcessing();
  frame();
  drainWorld();
  bomb.reset();
  player->removeComponent(inventory);
  inventory.reset();
}

TEST_F(BombLauncherScene, WithoutAPlayerTheBombStaysWhereItLies) {
  grelk::Gamestate::get().setPlayer(nullptr);
  auto bomb = lyingBomb();
  // True means only that a launcher took the bomb on. Without a player there is nothing to aim by,
  // and the bomb stays unthrown.
  ASSERT_TRUE(grelk::launchBomb(bomb, Vector4d(), 30.0));
  frame();
  drainWorld();
  EXPECT_FALSE(bomb->isThrown());
  EXPECT_DOUBLE_EQ(50.0, bomb->getPosition().x);
}

}  // namespace bomb_launcher_test
