#include <gtest/gtest.h>

#include "game/world/IslandShapes.h"
#include "tests/world/ChunkTestSupport.h"
#include "tests/world/IslandTestSupport.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::IslandManager;

// The chunks' world with the island manager behind it, as the grid has it.
class ManagedWorld : public worldtest::FakeWorld {
 public:
  ManagedWorld(const std::string& folder, IslandManager& manager) : FakeWorld(folder), m_Manager(manager) {}
  std::shared_ptr<grelk::ChunkIsland> getIslandForChunk(const ChunkIndex& index) override {
    return m_Manager.getIslandForChunkIndex(index);
  }
  bool isRandomIslandAt(const ChunkIndex& index) override { return grelk::hasRandomIslandAt(index); }

 private:
  IslandManager& m_Manager;
};

class IslandChunksTest : public worldtest::ChunkFixture {
 protected:
  void SetUp() override {
    ChunkFixture::SetUp();
    manager = std::make_unique<IslandManager>(folder->path("islands.dat"), processing, links);
    world = std::make_unique<ManagedWorld>(folder->folder(), *manager);
  }
  void TearDown() override {
    // Pending spawn requests hold their chunks, and chunks hold the island
    // that holds the links.
    links->takeRequests();
    ChunkFixture::TearDown();
    manager.reset();
  }
  void frame() {
    processing->requestFrame();
    drain();
  }
  int islandsInProcessing() { return processing->countEntitiesOfType(grelk::Island::kSceneType); }

  std::shared_ptr<worldtest::FakeIslandLinks> links = std::make_shared<worldtest::FakeIslandLinks>();
  std::unique_ptr<IslandManager> manager;
};

// A chunk is generated while its new island still waits to join the
// processing: it must already get that island's shape.
TEST_F(IslandChunksTest, TheFirstChunkOfAnIslandTakesItsShape) {
  auto chunk = makeChunk(ChunkIndex(1, 0, 0, 0));
  auto island = manager->findIsland(Vector4d(16, 0, 0, 0));
  ASSERT_TRUE(island);
  EXPECT_EQ(chunk->getIsland(), island);
  EXPECT_EQ(island->getIslandNumber(), 1);
  EXPECT_EQ(islandsInProcessing(), 0) << "not joined yet";

  ASSERT_TRUE(chunk->getDensityGrid());
  grelk::IslandShapeParameters shape;
  shape.middle = island->getMiddlePosition();
  shape.size = island->getSize();
  shape.octaves = island->getRandomOctaves();
  shape.persistence = island->getPersistence();
  shape.scale = island->getScale();
  const auto& layer = *chunk->getDensityGrid();
  for (int s = 0; s < grelk::kSampleCount; ++s) {
    ASSERT_EQ(layer[s].w, grelk::islandShapeDensity(grelk::IslandShape::One, shape, layer[s])) << s;
  }
  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
  EXPECT_EQ(island->getSceneType(), grelk::Island::kSceneType);
}

// Dropping and generating chunks again keeps one island entity: the island
// leaves the world with its last meshed chunk and is found again by the
// chunk's next generation.
TEST_F(IslandChunksTest, RegeneratedChunksFindTheirIslandAgain) {
  auto first = makeChunk(ChunkIndex(1, 0, 0, 0));
  auto second = makeChunk(ChunkIndex(2, 0, 0, 0));
  frame();
  ASSERT_TRUE(first->buildMesh(*mesher));
  ASSERT_TRUE(second->buildMesh(*mesher));
  auto island = manager->findIsland(Vector4d(16, 0, 0, 0));
  ASSERT_TRUE(island);
  EXPECT_EQ(island->getChunkPositions(), (std::vector<Vector4d>{Vector4d(8, 0, 0, 0), Vector4d(16, 0, 0, 0)}));
  EXPECT_EQ(links->takeRequests().size(), 2u);

  manager->onChunkDropped(*first);
  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
  manager->onChunkDropped(*second);
  frame();
  EXPECT_EQ(islandsInProcessing(), 0);
  EXPECT_EQ(manager->getIslands().size(), 1u) << "kept for saving";

  for (int round = 0; round < 3; ++round) {
    auto again = makeChunk(ChunkIndex(1, 0, 0, 0));
    EXPECT_EQ(again->getIsland(), island);
    ASSERT_TRUE(again->buildMesh(*mesher));
    manager->onChunkDropped(*again);
  }
  frame();
  EXPECT_EQ(islandsInProcessing(), 0);
  EXPECT_EQ(manager->getIslands().size(), 1u);
  EXPECT_TRUE(island->getChunkPositions().empty());
}

TEST_F(IslandChunksTest, ChunksOfNoIslandDropQuietly) {
  auto empty = makeChunk(ChunkIndex(0, 5, 9, 0));  // outside the zones, above any random island
  ASSERT_TRUE(empty->isNoIsland());
  manager->onChunkDropped(*empty);
  EXPECT_TRUE(manager->getIslands().empty());
}

}  // namespace
