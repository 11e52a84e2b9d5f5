// The grid with the game's island manager: chunks take their islands from
// it, dropped chunks and announced entities reach the island, and the
// islands' top-surface question is answered by the grid.
#include <gtest/gtest.h>

#include <future>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "game/world/GridIslandManager.h"
#include "game/world/Island.h"
#include "game/world/IslandLinks.h"
#include "game/world/IslandManager.h"
#include "tests/world/GridTestSupport.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;

class GridIslandsTest : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // The links come first because the manager is built with them, and the grid from the base
    // set-up must exist before the two are joined.
    links = std::make_shared<grelk::GameIslandLinks>(grelk::IslandManager::buildIslandTable());
    manager = std::make_shared<grelk::IslandManager>(folder->path("islands.dat"), processing, links);
    grelk::linkGridAndIslands(grid, manager);
  }
  void TearDown() override {
    // The grid goes down while the manager still exists; only then is the manager released.
    GridFixture::TearDown();
    manager.reset();
  }

  // Gives null when the chunk is not loaded, has no island or has one of another type.
  std::shared_ptr<grelk::Island> islandOf(const ChunkIndex& index) {
    auto chunk = chunkAt(index);
    return chunk ? std::dynamic_pointer_cast<grelk::Island>(chunk->getIsland()) : nullptr;
  }

  std::shared_ptr<grelk::GameIslandLinks> links;
  std::shared_ptr<grelk::IslandManager> manager;
};

// Island 1 covers chunk columns up to 4.
const std::vector<ChunkIndex> kIslandOne = {ChunkIndex(1, 0, 0, 0), ChunkIndex(2, 0, 0, 0), ChunkIndex(2, -1, 0, 0),
                                            ChunkIndex(2, 0, 1, 0)};

TEST_F(GridIslandsTest, ChunksShareTheirIslandFromTheManager) {
  initGrid();
  loadChunks(kIslandOne);
  const auto island = islandOf(kIslandOne[0]);
  ASSERT_TRUE(island);
  EXPECT_EQ(island->getIslandNumber(), 1);
  // Compares addresses: the chunks must hold one and the same island, not equal copies.
  for (const auto& index : kIslandOne) EXPECT_EQ(islandOf(index).get(), island.get()) << index;
  EXPECT_EQ(manager->getIslands().size(), 1u);
  processing->requestFrame();  // the island joins at the start of a frame
  drainProcessing();
  EXPECT_TRUE(inProcessing(island));

  // The island-at-position answer names the island entity.
  std::promise<grelk::GetIslandAtPositionMessageTwo::EntityList> reply;
  // Asks about two places: x 12 lies in chunk (1, 0, 0) on island 1, while x 500 is far from every
  // loaded chunk. One entry in the answer therefore means the second place added nothing.
  processing->send(grelk::GetIslandAtPositionMessageTwo(
      Vector4d(12, 3, 3, 0), Vector4d(500, 3, 3, 0),
      grelk::GetIslandAtPositionMessageTwo::Reply(
          [&reply](const grelk::GetIslandAtPositionMessageTwo::EntityList& list) { reply.set_value(list); })));
  auto answer = reply.get_future();
  // The wait has a limit, so a missing answer fails the test instead of hanging it.
  ASSERT_EQ(answer.wait_for(testsupport::kPatience), std::future_status::ready);
  const auto list = answer.get();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), std::static_pointer_cast<framework::Entity>(island));
}

TEST_F(GridIslandsTest, AnnouncedEntitiesBecomeRenewPointsOfTheirIsland) {
  initGrid();
  loadChunks(kIslandOne);
  const auto island = islandOf(ChunkIndex(2, 0, 0, 0));
  ASSERT_TRUE(island);
  // Stands in chunk (2, 0, 0), as 19.5 / 8 gives 2, so the island asked above is the one that must
  // record it.
  auto palm = std::make_shared<framework::Entity>(Vector4d(19.5, 2.5, 3.5, 0), processing);
  processing->send(framework::messages::GridEntityMessage(palm));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_TRUE(island->isRenewPoint(palm->getPosition()));
}

TEST_F(GridIslandsTest, DroppingAllItsChunksTakesTheIslandOutOfTheWorld) {
  // Loads through the player's position instead of a fixed list, because chunks are dropped only
  // as the player moves away.
  initGrid({2, 2, 2});
  grid->updatePlayerPosition(Vector4d(19.5, 3.5, 3.5, 0));
  finishLoading();
  const auto island = islandOf(ChunkIndex(2, 0, 0, 0));
  ASSERT_TRUE(island);
  EXPECT_FALSE(island->hasLeftProcessing());

  // Goes up 320 units, from chunk row 0 to row 40, so the old and new surroundings share no chunk.
  grid->updatePlayerPosition(Vector4d(19.5, 3.5 + 8 * 40, 3.5, 0));  // far above: nothing of it stays
  finishLoading();
  EXPECT_TRUE(island->getChunkPositions().empty());
  EXPECT_TRUE(island->hasLeftProcessing());
  EXPECT_EQ(manager->getIslands().size(), 1u) << "the manager keeps it for the next save";
}

TEST_F(GridIslandsTest, TheIslandsSurfaceQueryIsTheGridsTopSurface) {
  initGrid();
  std::vector<ChunkIndex> column;
  // Rows -3 to 3 cover y -24 to 32, so each height asked about below, -20 to 20, falls in a loaded
  // chunk.
  for (int y = -3; y <= 3; ++y) column.emplace_back(2, y, 0, 0);
  loadChunks(column);
  int found = 0;
  for (double y = -20.0; y <= 20.0; y += 4.0) {
    const Vector4d p(19.5, y, 3.5, 0);
    // The two start with different values, so an answer of true that fills in no position cannot
    // pass as a match.
    Vector4d viaIslands(-1, -1, -1, 0), viaGrid(-2, -2, -2, 0);
    const bool a = links->findTopSurface(p, viaIslands);
    const bool b = grid->runOnChunk(p, viaGrid);
    EXPECT_EQ(a, b) << p;
    // Positions are compared only when both found a surface; the count makes sure that this
    // happened at least once.
    if (a && b) {
      EXPECT_EQ(viaIslands, viaGrid) << p;
      ++found;
    }
  }
  EXPECT_GT(found, 0) << "the island's terrain crosses this column";

  // The links outlive the grid here and must then answer false instead of reaching for it.
  grid->unloadAll();
  grid.reset();
  Vector4d out;
  EXPECT_FALSE(links->findTopSurface(Vector4d(19.5, 0, 3.5, 0), out)) << "no grid, no surface";
}

}  // namespace
