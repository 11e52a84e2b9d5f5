// A buddy on flat ground with the real Processing and the real physics
// world: it follows the player when called, lets him go on the next call,
// seeks a metal piece that announces itself within its reach, carries it to
// the storehouse tower, which stores it, and follows the player again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "components/BodyTestSupport.h"
#include "creatures/CreaturesTestSupport.h"
#include "creatures/IslandAnswers.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/app/GameContent.h"
#include "game/creatures/buddy/BehaviourBuddyComponent.h"
#include "game/creatures/buddy/Buddy.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/SpawnBySceneType.h"

namespace {

using framework::Vector4d;
using namespace framework::messages;

class BuddyWalks : public components_test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    addBodyEntity(Vector4d(), grelk::GRID, slab(0.0, 200.0));
    islands = std::make_unique<creatures_test::IslandAnswers>(
        *processing, [island = island](const Vector4d&) -> std::shared_ptr<framework::Entity> { return island; });
    player = makeEntity(Vector4d(6, 0.5, 0, 0));
    addEntity(player);
    quarry = std::make_unique<creatures_test::QuarryIs>(player);
    buddy = grelk::spawnEntityBySceneType(grelk::BUDDY, Vector4d(0, 0.4, 0, 0));
    ASSERT_NE(buddy, nullptr);
    addEntityAndWaitUntilStarted(buddy);
    drainWorld();
    behaviour = buddy->getComponent<grelk::BehaviourBuddyComponent>();
    ASSERT_NE(behaviour, nullptr);
  }
  void dropBodyHandles() override {
    quarry.reset();
    behaviour.reset();
    buddy.reset();
    player.reset();
    tower.reset();
    piece.reset();
  }
  void TearDown() override {
    BodyFixture::TearDown();
    islands.reset();
  }

  // Simulated World ticks until the condition holds, at most the seconds.
  // Before each look, the island worker has answered every question asked
  // so far, and the condition is read on "ProcessingWorker" after the
  // answers it posted there: the seek's question is answered within a frame
  // however busy the machine, instead of racing the clock the test moves.
  bool simulateUntil(const std::function<bool()>& condition, double seconds) {
    const auto looked = [&] {
      islands->drain();
      return condition();
    };
    for (int frames = static_cast<int>(seconds / kFrameSeconds); frames > 0; --frames) {
      if (looked()) return true;
      simulate(1);
    }
    return looked();
  }
  static double flatDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  bool nearThePlayer() { return flatDistance(buddy->getPosition(), player->getPosition()) < 3.0; }
  bool following() { return askWorker([this] { return behaviour->isFollowing(); }); }
  bool wandering() { return askWorker([this] { return behaviour->isWandering(); }); }
  void call() {
    buddy->sendMessage(CallBuddyMessage());
    drain();
  }

  const grelk::GameContent content;
  const std::shared_ptr<creatures_test::IslandEntity> island = std::make_shared<creatures_test::IslandEntity>(1);
  std::unique_ptr<creatures_test::IslandAnswers> islands;
  std::shared_ptr<framework::Entity> player;
  std::unique_ptr<creatures_test::QuarryIs> quarry;
  std::shared_ptr<framework::Entity> buddy;
  std::shared_ptr<grelk::BehaviourBuddyComponent> behaviour;
  std::shared_ptr<grelk::WoodenTower> tower;
  std::shared_ptr<framework::Entity> piece;
};

TEST_F(BuddyWalks, FollowsSeeksCarriesToTheTowerAndFollowsAgain) {
  EXPECT_TRUE(wandering());
  call();
  EXPECT_TRUE(following());
  ASSERT_TRUE(simulateUntil([this] { return nearThePlayer(); }, 20.0))
      << "the buddy stays at " << buddy->getPosition().x << ", " << buddy->getPosition().z;
  EXPECT_GT(buddy->getPosition().y, -0.5) << "on the ground, not through it";

  call();
  EXPECT_TRUE(wandering());

  // A storehouse and, a while later, a metal piece within reach: the piece
  // announces itself at its first frame. The tower stands in line with the
  // piece, so the buddy meets a face of the tower's body.
  const Vector4d here = buddy->getPosition();
  tower = std::make_shared<grelk::WoodenTower>(Vector4d(here.x - 3, 0.0, here.z - 2, 0), processing, false);
  addEntityAndWaitUntilStarted(tower);
  simulate(5);
  piece = grelk::InventoryFactory::createEntity(grelk::ITEM_METAL_PIECE, 5.0, Vector4d(here.x + 3, 0.3, here.z - 2, 0));
  ASSERT_NE(piece, nullptr);
  addEntityAndWaitUntilStarted(piece);
  ASSERT_TRUE(simulateUntil([this] { return askWorker([this] { return behaviour->isSeeking(); }); }, 2.0));
  ASSERT_TRUE(simulateUntil([this] { return askWorker([this] { return behaviour->isCarrying(); }); }, 30.0))
      << "never reached the piece";
  const auto stored = [this] { return tower->getInventory()->getInventoryData()->countOfType(grelk::ITEM_METAL_PIECE); };
  // The carry hears of the tower at its next announcement, about 11 s on.
  ASSERT_TRUE(simulateUntil([&] { return stored() == 1u; }, 90.0))
      << "never delivered; the buddy stands at " << buddy->getPosition().x << ", " << buddy->getPosition().z;
  simulate(2);
  EXPECT_FALSE(listed(piece)) << "the piece left the world";
  EXPECT_TRUE(wandering());

  // Away from the tower, which would stand in the way.
  player->sendMessage(PositionMessage(Vector4d(here.x + 2, 0.5, here.z + 4, 0)));
  call();
  EXPECT_TRUE(following());
  EXPECT_TRUE(simulateUntil([this] { return nearThePlayer(); }, 20.0)) << "does not follow again";
}


// The same carry with the tower standing diagonally from where the piece is
// picked up: the buddy walks into a corner of the tower's body, where it
// stays farther than 0.7 from the tower's foot; stopped there, it has
// arrived.
TEST_F(BuddyWalks, CarriesToATowerMetCornerFirst) {
  const Vector4d here = buddy->getPosition();
  const Vector4d pieceAt(here.x + 3, 0.3, here.z, 0);
  tower = std::make_shared<grelk::WoodenTower>(Vector4d(pieceAt.x - 3.5, 0.0, pieceAt.z - 3.5, 0), processing, false);
  addEntityAndWaitUntilStarted(tower);
  simulate(5);
  piece = grelk::InventoryFactory::createEntity(grelk::ITEM_METAL_PIECE, 5.0, pieceAt);
  ASSERT_NE(piece, nullptr);
  addEntityAndWaitUntilStarted(piece);
  ASSERT_TRUE(simulateUntil([this] { return askWorker([this] { return behaviour->isCarrying(); }); }, 30.0))
      << "never reached the piece";
  const auto stored = [this] { return tower->getInventory()->getInventoryData()->countOfType(grelk::ITEM_METAL_PIECE); };
  ASSERT_TRUE(simulateUntil([&] { return stored() == 1u; }, 90.0))
      << "never delivered; the buddy stands at " << buddy->getPosition().x << ", " << buddy->getPosition().y << ", "
      << buddy->getPosition().z << ", the tower at " << tower->getPosition().x << ", " << tower->getPosition().z;
  simulate(2);
  EXPECT_FALSE(listed(piece)) << "the piece left the world";
  EXPECT_TRUE(wandering());
}

}  // namespace
