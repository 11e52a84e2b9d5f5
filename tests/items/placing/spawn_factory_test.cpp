// The spawn finder on a generated world's real grid: which squares it
// tries, what it answers, and how the islands reach it.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

#include "game/items/placing/SpawnCandidates.h"
#include "game/items/placing/SpawnFactory.h"
#include "game/items/placing/SpawnFactoryLinks.h"
#include "game/world/IslandLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/world/GridTestSupport.h"

namespace spawn_factory_test {

using framework::ChunkIndex;
using framework::Vector3d;
using framework::Vector4d;
using grelk::SpawnOffset;

// The offsets are centres of squares within an 8 by 8 footprint, and the size is half a square's
// width. The order matters as much as the set, because the finder answers the first square that
// fits.
TEST(SpawnCandidates, TriesSquaresOutwardFromTheMiddleOfTheFootprint) {
  struct Case {
    double size;
    std::vector<SpawnOffset> expected;
  };
  // For size 1.0 the centres lie 2 apart, twice the size. At 1.34 the same step would put the next
  // centre at 6.68 and its edge at 8.02, past the footprint, so the middle alone is left. Size 3.9
  // still fits there, from 0.1 to 7.9, while 4.0 would touch the borders and gives nothing, as do
  // zero and negative sizes.
  const Case cases[] = {
      {1.0, {{4, 4}, {4, 6}, {6, 4}, {6, 6}, {6, 2}, {2, 6}, {2, 2}}},
      {1.34, {{4, 4}}},
      {1.5, {{4, 4}}},
      {3.9, {{4, 4}}},
      {4.0, {}},
      {0.0, {}},
      {-1.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::vector<SpawnOffset> actual = grelk::spawnCandidates(c.size);
    // Stops here on a mismatch, since the loop below indexes the expected list by positions of the
    // actual one.
    ASSERT_EQ(actual.size(), c.expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_DOUBLE_EQ(actual[i].dx, c.expected[i].dx) << i;
      EXPECT_DOUBLE_EQ(actual[i].dz, c.expected[i].dz) << i;
    }
  }
}

// With size 1.0 the squares left out are (4, 2) and (2, 4), while their counterparts (4, 6) and
// (6, 4) on the far side are tried.
TEST(SpawnCandidates, NeverTriesTheHalfLinesTowardTheFootprintsStart) {
  for (double size : {0.25, 0.5, 1.0, 1.2}) {
    SCOPED_TRACE(size);
    const auto candidates = grelk::spawnCandidates(size);
    EXPECT_FALSE(candidates.empty());
    for (const SpawnOffset& o : candidates) {
      EXPECT_FALSE(o.dx == 4.0 && o.dz < 4.0) << o.dx << "," << o.dz;
      EXPECT_FALSE(o.dz == 4.0 && o.dx < 4.0) << o.dx << "," << o.dz;
      // Both borders are exclusive. With size 1.2 a centre at 6.4 reaches 7.6 and is allowed; an
      // edge at exactly 0 or 8 would not be.
      EXPECT_GT(o.dx - size, 0.0);
      EXPECT_LT(o.dx + size, 8.0);
    }
  }
}

// The finder and the game state are global, so SetUp points them at this fixture's world and grid,
// and TearDown clears them before the base fixture takes the world down.
class SpawnFinder : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    grid->setSceneFactory(nullptr);  // no collision bodies: no ray is needed
    initGrid();
    // The column under chunk (4, 0, 0) of the generated island.
    loadChunks({ChunkIndex(4, -1, 0, 0), ChunkIndex(4, 0, 0, 0), ChunkIndex(4, 1, 0, 0)});
    grelk::Gamestate::get().setGrid(grid);
    grelk::setSpawnFactoryWorld(helper);
  }
  void TearDown() override {
    grelk::setSpawnFactoryWorld(nullptr);
    grelk::Gamestate::get().setGrid(nullptr);
    GridFixture::TearDown();
  }

  // Asks and waits for the answer, which comes on the chunk loader's worker.
  Vector3d ask(const std::shared_ptr<framework::Entity>& entity, double size) {
    // The promise is shared because the reply must be copyable, which a promise is not. It can be
    // set just once, so a second answer to the same request would throw.
    auto answer = std::make_shared<std::promise<Vector3d>>();
    grelk::requestSpawnPosition(entity, size, grelk::SpawnFactory_impl::Reply([answer](const Vector3d& found) {
                                  answer->set_value(found);
                                }));
    auto future = answer->get_future();
    EXPECT_EQ(future.wait_for(testsupport::kPatience), std::future_status::ready);
    return future.get();
  }
  std::shared_ptr<framework::Entity> chunk() { return helper->getChunk(ChunkIndex(4, 0, 0, 0)); }
  // The grid's own top surface of the column at the offset from the chunk.
  Vector4d topSurfaceAt(double dx, double dz) {
    // Offsets count from the chunk's position, the same base the spawn candidates use, so (4, 4)
    // is the middle square's column.
    const Vector4d base = chunk()->getPosition();
    Vector4d top;
    EXPECT_TRUE(grid->runOnChunk(Vector4d(base.x + dx, base.y, base.z + dz, 0.0), top));
    return top;
  }
};

TEST_F(SpawnFinder, AnswersTheTopSurfaceOfTheFirstSquareThatFits) {
  ASSERT_NE(chunk(), nullptr);
  const Vector4d expected = topSurfaceAt(4.0, 4.0);
  EXPECT_FALSE(grelk::isNoSpawnPosition(expected)) << "the island has ground there";
  // Both sizes try the middle square first, so they must give the same point although 1.0 has
  // further squares to fall back on and 1.5 has none.
  for (double size : {1.0, 1.5}) {
    SCOPED_TRACE(size);
    const Vector3d found = ask(chunk(), size);
    EXPECT_EQ(found.x, expected.x);
    EXPECT_EQ(found.y, expected.y);
    EXPECT_EQ(found.z, expected.z);
  }
}

TEST_F(SpawnFinder, AnswersNoneWhereNothingFits) {
  struct Case {
    const char* what;
    std::shared_ptr<framework::Entity> entity;
    double size;
  };
  // The two rows fail at different stages: size 4.0 yields no candidate squares even on a loaded
  // chunk, while size 1.0 has squares but the entity stands far from the loaded column.
  const Case cases[] = {
      {"no square of that size", chunk(), 4.0},
      {"no chunk loaded there", std::make_shared<framework::Entity>(Vector4d(400.0, 0.0, 400.0, 0.0), nullptr), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(grelk::isNoSpawnPosition(ask(c.entity, c.size)));
  }
}

TEST_F(SpawnFinder, AJobWithoutAnEntitySaysSoOnceAndAnswersNone) {
  // Capturing starts before the request, because the line is written while the job runs.
  testsupport::LogCapture lines;
  // The reply still has to come without an entity, otherwise the wait inside ask would run out.
  EXPECT_TRUE(grelk::isNoSpawnPosition(ask(nullptr, 1.0)));
  EXPECT_EQ(lines.count({"[debug] ", "No chunk to spawn from. "}), 1u);
}

TEST_F(SpawnFinder, TellsThePositionOfTheChunkHoldingAPoint) {
  const Vector4d inside = grelk::getChunkPositionAt(Vector3d(35.5, 3.0, 3.5, 0.0));
  EXPECT_EQ(inside, chunk()->getPosition());
  // A point in no loaded chunk is answered with the zero vector, so callers get no separate
  // failure flag.
  EXPECT_EQ(grelk::getChunkPositionAt(Vector3d(400.5, 3.0, 3.5, 0.0)), Vector4d()) << "nothing loaded there";
}

TEST_F(SpawnFinder, TheSurfaceBelowAPointComesLaterOnTheChunkLoader) {
  auto answer = std::make_shared<std::promise<Vector3d>>();
  // The point starts at height 11, above the ground, and the result is compared with a direct
  // search of the grid from the same point.
  grelk::postToChunk(Vector4d(35.5, 11.0, 3.5, 0.0), [answer](const Vector3d& found) { answer->set_value(found); });
  auto future = answer->get_future();
  ASSERT_EQ(future.wait_for(testsupport::kPatience), std::future_status::ready);
  Vector4d expected;
  ASSERT_TRUE(grid->findSurface(Vector4d(35.5, 11.0, 3.5, 0.0), expected));
  const Vector3d found = future.get();
  // Rebuilding both with a zero fourth component limits the comparison to x, y and z.
  EXPECT_EQ(Vector4d(found.x, found.y, found.z, 0.0), Vector4d(expected.x, expected.y, expected.z, 0.0));
}

TEST_F(SpawnFinder, IslandsReachTheFinderAndTheTopSurfaceThroughTheirLinks) {
  auto links = std::make_shared<grelk::GameIslandLinks>(grelk::IslandNumberTable{});
  // Until this call the links have no finder to pass requests to; afterwards the request below
  // must give the same square as asking the finder directly.
  grelk::connectSpawnFactory(helper, links);
  auto answer = std::make_shared<std::promise<Vector4d>>();
  links->requestSpawnPosition(chunk(), 1.0, [answer](const Vector4d& found) { answer->set_value(found); });
  auto future = answer->get_future();
  ASSERT_EQ(future.wait_for(testsupport::kPatience), std::future_status::ready);
  const Vector4d expected = topSurfaceAt(4.0, 4.0);
  const Vector4d found = future.get();
  EXPECT_EQ(Vector4d(found.x, found.y, found.z, 0.0), Vector4d(expected.x, expected.y, expected.z, 0.0));

  Vector4d top;
  // Unlike the spawn request, this one answers at once through its out parameter and return value.
  EXPECT_TRUE(links->findTopSurface(Vector4d(35.5, 3.0, 3.5, 0.0), top));
  EXPECT_FALSE(grelk::isNoSpawnPosition(top));
}

}  // namespace spawn_factory_test
