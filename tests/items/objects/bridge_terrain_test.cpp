// A bridge between two posts set down above a generated island: the posts
// announce themselves, the builder orders the bridge, the order reaches the
// voxel grid as the game routes it, and the bridge's rods become solid
// terrain in the chunks around it, which are rebuilt.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/items/objects/BridgeBuildComponent.h"
#include "game/items/objects/BridgeSegmentDistance.h"
#include "game/items/objects/BridgeStart.h"
#include "game/world/ChunkJobs.h"
#include "tests/world/GridTestSupport.h"

namespace bridge_terrain_test {

using framework::Vector4d;
using grelk::ChunkIndex;

using worldtest::RebuiltChunks;

// Adds to the grid fixture a recorder of rebuilt chunks and the route that carries a bridge order
// from the dispatcher to the grid. The test lets go of two posts, waits for the queued voxel jobs,
// then compares each density sample with the distance to the bridge.
class BridgeOverTerrain : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // One object under two pointers: scenes is the fixture's own, rebuilt keeps the type that has
    // clear() and corners().
    scenes = rebuilt = std::make_shared<RebuiltChunks>();
    grid->setSceneFactory(rebuilt);
    // As the game's World hands the order to its grid.
    std::weak_ptr<grelk::Grid> weakGrid = grid;
    // The handler holds the grid weakly, so the connection does not keep it alive and an order
    // that comes after it is gone is dropped.
    route = processing->getDispatcher().connect<grelk::BuildBridgeMessage>(
        [weakGrid](const grelk::BuildBridgeMessage& m) {
          if (auto g = weakGrid.lock()) g->buildBridge(m.getStart(), m.getEnd(), m.getCallback());
        });
  }
  void TearDown() override {
    // Cut the route first, so no order reaches the grid while the base fixture takes it down.
    route.disconnect();
    GridFixture::TearDown();
  }
  void frame() {
    processing->requestFrame();
    drainProcessing();
    drainProcessing();
  }

  std::shared_ptr<RebuiltChunks> rebuilt;
  boost::signals2::connection route;
};

TEST_F(BridgeOverTerrain, TheRodsBetweenTwoPostsBecomeSolidTerrain) {
  initGrid();
  // The list must take in each chunk the bridge changes; one left out would be rebuilt but missing
  // from changed, and the final comparison would fail.
  const std::vector<ChunkIndex> indices = indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0));
  loadChunks(indices);
  // Forget the chunks recorded during loading, so only those rebuilt for the bridge are compared.
  rebuilt->clear();

  auto player = std::make_shared<framework::Entity>(Vector4d(30, 6, 0, 0), processing);
  player->addComponent(std::make_shared<grelk::BridgeBuildComponent>());
  // Above the island's surface (about y 3.3 here), in its air.
  const Vector4d start(33, 6, 2, 0), end(45, 6, 2, 0);
  auto first = std::make_shared<grelk::BridgeStart>(start, processing);
  auto second = std::make_shared<grelk::BridgeStart>(end, processing);
  for (const auto& entity : {player, std::shared_ptr<framework::Entity>(first),
                             std::shared_ptr<framework::Entity>(second)})
    processing->addEntity(entity);
  frame();
  for (const auto& post : {first, second}) {
    post->sendMessage(framework::messages::LetGoMessage(player));
    frame();
  }
  // The densities are changed by queued jobs, so they must finish before any sample is read.
  ASSERT_TRUE(helper->waitForQueuedJobs());

  ChunkIndex low, high;
  ASSERT_TRUE(grelk::bridgeChunkBox(start, end, low, high));
  int solid = 0;
  std::set<Vector4d> changed;
  for (const auto& index : indices) {
    const auto lower = chunkAt(index)->getLowerDensityGrid();
    const bool inBox = index.x >= low.x && index.x <= high.x && index.y >= low.y && index.y <= high.y &&
                       index.z >= low.z && index.z <= high.z;
    ASSERT_EQ(bool(lower), inBox) << index;
    if (!lower) continue;
    bool chunkChanged = false;
    for (int i = 0; i < grelk::kSampleCount; ++i) {
      const Vector4d& s = (*lower)[i];
      const double bridge = grelk::bridgeSegmentDistance(start, end, s);
      // Distances are capped at 1 and negative ones are solid: 2.5 is stored as 1.0, 0.3 as 0.3
      // and -0.1 as -0.1.
      ASSERT_DOUBLE_EQ(s.w, std::min(1.0, bridge)) << index << " sample " << i;
      if (s.w < 0.0) ++solid;
      // A chunk inside the box whose samples all lie 1 or more away has a density grid but is not
      // expected to be rebuilt.
      chunkChanged = chunkChanged || bridge < 1.0;
    }
    if (chunkChanged) changed.insert(framework::math::chunkCorner(index));
  }
  EXPECT_GT(solid, 0) << "the rods are solid";
  EXPECT_FALSE(changed.empty());
  EXPECT_EQ(rebuilt->corners(), changed) << "exactly the chunks the bridge changed are rebuilt";
  EXPECT_FALSE(inProcessing(first));
  EXPECT_FALSE(inProcessing(second));
  processing->removeEntity(player);
  drainProcessing();
}

}  // namespace bridge_terrain_test
