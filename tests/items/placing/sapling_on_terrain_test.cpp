// A sapling let go over a generated island by somebody other than the
// player: the ground under it is found on the chunk loader's worker, and it
// is planted there on the processing worker, which owns its components.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "framework/Worker.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/PlantKinds.h"
#include "game/items/plants/PlantingAim.h"
#include "tests/support/EntityStart.h"
#include "tests/world/GridTestSupport.h"

namespace sapling_on_terrain_test {

using framework::ChunkIndex;
using framework::Vector4d;

// Builds a world of three loaded chunks stacked in one column, a player and a separate entity that
// stands for the terrain. The test then lets a sapling go for a companion, so its ground has to
// come from a search of the grid, which SetUp registers in the game state, and not from the
// player's aim.
class SaplingOnTerrain : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    grid->setSceneFactory(nullptr);  // no collision bodies: no ray is needed
    initGrid();
    loadChunks({ChunkIndex(4, -1, 0, 0), ChunkIndex(4, 0, 0, 0), ChunkIndex(4, 1, 0, 0)});
    grelk::Gamestate::get().setGrid(grid);
    player = std::make_shared<framework::Entity>(Vector4d(0.0, 50.0, 0.0, 0.0), processing);
    grelk::Gamestate::get().setPlayer(player);
    terrain = std::make_shared<framework::Entity>(Vector4d(), processing);
    terrain->setSceneType(grelk::GRID);
    // The aim answers the terrain with a zero point, which a let-go by the player would treat as
    // no ground. A planted sapling therefore shows that the aim was not what placed it.
    grelk::setPlantingAimSource([this](const framework::Entity&) { return grelk::PlantingAim{terrain, Vector4d()}; });
  }
  void TearDown() override {
    // The aim source captures this fixture and reads terrain through it, so it is taken out before
    // the entities are dropped.
    grelk::setPlantingAimSource(nullptr);
    grelk::Gamestate::get().setGrid(nullptr);
    player.reset();
    terrain.reset();
    GridFixture::TearDown();
  }

  const grelk::InstalledEntityKinds kinds{grelk::makeEntityKinds({&grelk::registerPlantKinds})};
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<framework::Entity> terrain;
};

TEST_F(SaplingOnTerrain, IsPlantedOnTheGroundBelowItOnTheProcessingWorker) {
  // Above column (x 35.5, z 3.5), whose ground the grid finds at y 4.
  const Vector4d above(35.5, 11.0, 3.5, 0.0);
  Vector4d ground;
  // The expected height is asked of the grid itself, with the same starting point the sapling
  // gets.
  ASSERT_TRUE(grid->findSurface(above, ground));
  auto sapling = std::dynamic_pointer_cast<grelk::FoodSource>(
      grelk::InventoryFactory::createRegisteredItemEntity(grelk::ITEM_PALM_SAPLING, 0.5, above));
  ASSERT_NE(sapling, nullptr);
  ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, sapling, [&] { processing->requestFrame(); }))
      << "the sapling never started";

  // Atomic because the handler may run on a worker while the test thread reads the values.
  std::atomic<int> placedOnWorker{0}, placedElsewhere{0};
  std::atomic<double> placedHeight{-1.0};
  const auto worker = processing->getWorker();
  sapling->connect<framework::messages::PlaceBodyMessage>([&](const framework::messages::PlaceBodyMessage& m) {
    // The conditional picks one of the two counters and the increment applies to that one.
    ++(worker->isCurrentThread() ? placedOnWorker : placedElsewhere);
    placedHeight = m.getVector().y;
  });
  // This entity is not the one registered as the player, which is what sends the sapling to the
  // ground search.
  auto companion = std::make_shared<framework::Entity>(ground + Vector4d(0.0, 1.0, 0.0, 0.0), processing);
  sapling->sendMessage(framework::messages::PlantMessage(companion));

  // The answer passes through two workers, so the test waits for the growth component before it
  // reads the counters.
  ASSERT_TRUE(testsupport::waitFor([&] { return sapling->getGrowUp() != nullptr; }));
  EXPECT_EQ(placedOnWorker.load(), 1);
  EXPECT_EQ(placedElsewhere.load(), 0) << "never changed on the chunk loader's thread";
  EXPECT_EQ(placedHeight.load(), ground.y);
  EXPECT_EQ(sapling->getSceneType(), grelk::SAPLING);
}

}  // namespace sapling_on_terrain_test
