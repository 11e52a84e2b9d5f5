/*
 * Follows a spawn position from request to use. A meshed chunk makes the island ask for a place
 * through its links, the reply puts the place in its list, and a notice on the dispatcher hands
 * the island to listeners; replies may come on another thread or after the island is gone. Other
 * tests drop meshed chunks until the island leaves the processing, and take places from the list
 * by age or by distance. A position with x, y and z all zero means none throughout.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "tests/world/ChunkTestSupport.h"
#include "tests/world/IslandTestSupport.h"
#include "tests/world/LogCapture.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using worldtest::FakeIslandLinks;

using SpawnNotice = framework::messages::IslandPlacedMessage;

// Chunks come from the chunk fixture (terrain below y 3.3 from its fake
// island); the island under test is a real one beside them.
class IslandSpawnTest : public worldtest::ChunkFixture {
 protected:
  // The base comes first because the island and the notice connection both need its processing.
  void SetUp() override {
    ChunkFixture::SetUp();
    island = std::make_shared<grelk::Island>(Vector4d(16, 0, 0, 0), 32, processing, false, links);
    notices = processing->getDispatcher().connect<SpawnNotice>([this](const SpawnNotice& notice) {
      // The notice is raised on the thread that delivers the reply, which in one test is not the
      // test's own, so the list is guarded.
      std::lock_guard<std::mutex> lock(noticeLock);
      noticed.push_back(notice.getEntity());
    });
  }
  // The order matters: listening stops before the list is cleared, and the list holds owning
  // pointers to the island, so resetting the island alone would not release it. All of this goes
  // before the base takes down the processing the island was built with.
  void TearDown() override {
    links->takeRequests();  // they hold their chunks
    notices.disconnect();
    noticed.clear();
    island.reset();
    ChunkFixture::TearDown();
  }
  // Returns a copy, so callers can look through it without holding the lock.
  std::vector<std::shared_ptr<framework::Entity>> seen() {
    std::lock_guard<std::mutex> lock(noticeLock);
    return noticed;
  }

  std::shared_ptr<FakeIslandLinks> links = std::make_shared<FakeIslandLinks>();
  std::shared_ptr<grelk::Island> island;
  boost::signals2::connection notices;
  std::mutex noticeLock;
  std::vector<std::shared_ptr<framework::Entity>> noticed;
};

TEST_F(IslandSpawnTest, MeshedChunksAskForOneSpawnPositionEach) {
  // Chunks are 8 wide, so index 2 begins at x 16. With terrain below y 3.3 the ground chunk holds
  // the surface, the one above is all air and has no density grid, and the one below is all solid.
  auto ground = makeChunk(ChunkIndex(2, 0, 0, 0));
  auto air = makeChunk(ChunkIndex(2, 1, 0, 0));
  auto deep = makeChunk(ChunkIndex(2, -1, 0, 0));
  ASSERT_TRUE(ground->getDensityGrid());
  ASSERT_FALSE(air->getDensityGrid());
  ASSERT_TRUE(deep->getDensityGrid());

  for (const auto& chunk : {ground, air, deep}) island->onChunkMeshed(*chunk);

  // Chunks with terrain are remembered; the deep one asks for no place.
  EXPECT_EQ(island->getChunkPositions(), (std::vector<Vector4d>{Vector4d(16, 0, 0, 0), Vector4d(16, -8, 0, 0)}));
  EXPECT_TRUE(island->hasChunkPosition(Vector4d(16, 0, 0, 0)));
  EXPECT_FALSE(island->hasChunkPosition(Vector4d(16, 8, 0, 0)));
  const auto requests = links->takeRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].area, ground);
  // Remembering a chunk and asking for a place are separate: the air chunk is not remembered, yet
  // it still asks, since a place to stand may belong to the chunk above the ground.
  EXPECT_EQ(requests[1].area, air);
  EXPECT_EQ(requests[0].size, 1.0);
}

TEST_F(IslandSpawnTest, AFoundPositionIsKeptAndAnnouncedWithTheIsland) {
  auto ground = makeChunk(ChunkIndex(2, 0, 0, 0));
  island->onChunkMeshed(*ground);
  // Meshing the same chunk again asks again, which gives this test one request to answer with a
  // place and one with none.
  island->onChunkMeshed(*ground);
  auto requests = links->takeRequests();
  ASSERT_EQ(requests.size(), 2u);

  // The finder answers on its own thread, as the World thread does.
  std::thread world([&] {
    requests[0].reply(Vector4d(18, 3.5, 2, 0));
    requests[1].reply(Vector4d(0, 0, 0, 7));  // none: w plays no part
  });
  // Joining first means both replies have finished before the island's list is read.
  world.join();

  EXPECT_EQ(island->getSpawnPositions(), (std::vector<Vector4d>{Vector4d(18, 3.5, 2, 0)}));
  const auto announced = seen();
  ASSERT_EQ(announced.size(), 1u) << "a none answer is quiet";
  EXPECT_EQ(announced[0], island);

  // Each position found announces the island again.
  island->onSpawnPositionFound(Vector4d(20, 3.5, 2, 0));
  EXPECT_EQ(seen().size(), 2u);
}

TEST_F(IslandSpawnTest, AnAnswerAfterTheIslandIsGoneChangesNothing) {
  auto ground = makeChunk(ChunkIndex(2, 0, 0, 0));
  island->onChunkMeshed(*ground);
  auto requests = links->takeRequests();
  ASSERT_EQ(requests.size(), 1u);
  // The fixture's pointer is the last owner here, as no notice has put the island in the list yet.
  // It expires only if the waiting request holds no owning pointer to it.
  std::weak_ptr<grelk::Island> weak = island;
  island.reset();
  EXPECT_TRUE(weak.expired()) << "a pending request does not keep the island";
  requests[0].reply(Vector4d(18, 3.5, 2, 0));
  EXPECT_TRUE(seen().empty());
}

// The island leaves the processing when its last meshed chunk goes, says
// so on its own dispatcher first, and does both once; its data stays.
TEST_F(IslandSpawnTest, DroppingTheLastMeshedChunkTakesTheIslandOutOfTheWorld) {
  processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), false);
  // The count is read only after a frame has been asked for and drained, both on entry here and
  // after the island has left.
  processing->requestFrame();
  drain();
  ASSERT_EQ(processing->countEntitiesOfType(grelk::Island::kSceneType), 1);
  int leaving = 0;
  island->connect<framework::messages::DestroyedMessage>(
      [&leaving](const framework::messages::DestroyedMessage&) { ++leaving; });

  auto ground = makeChunk(ChunkIndex(2, 0, 0, 0));
  auto deep = makeChunk(ChunkIndex(2, -1, 0, 0));
  island->onChunkMeshed(*ground);
  island->onChunkMeshed(*deep);
  // A place is matched to the chunk that contains it: (17.2, 3, 2) falls in the chunk at (16, 0,
  // 0) and (23.4, -4, 7.4) in the one at (16, -8, 0). Height 9 is one chunk up, where nothing was
  // meshed.
  EXPECT_TRUE(island->hasChunkAt(Vector4d(17.2, 3, 2, 0)));
  EXPECT_TRUE(island->hasChunkAt(Vector4d(23.4, -4, 7.4, 0)));
  EXPECT_FALSE(island->hasChunkAt(Vector4d(17, 9, 2, 0)));

  island->onChunkDropped(*ground);
  EXPECT_FALSE(island->hasChunkAt(Vector4d(17.2, 3, 2, 0)));
  EXPECT_FALSE(island->hasLeftProcessing());
  EXPECT_EQ(leaving, 0);

  island->onChunkDropped(*deep);
  EXPECT_EQ(leaving, 1);
  EXPECT_TRUE(island->hasLeftProcessing());
  // Dropping a chunk that is already gone has to be harmless, or the leaving message would go out
  // twice.
  island->onChunkDropped(*deep);
  EXPECT_EQ(leaving, 1);
  processing->requestFrame();
  drain();
  EXPECT_EQ(processing->countEntitiesOfType(grelk::Island::kSceneType), 0);

  auto map = std::make_shared<framework::data::DataMap>();
  EXPECT_TRUE(island->save("Island_0", map));
  // The fallback differs from the real middle, so a key that was never written would show.
  EXPECT_EQ(map->getOr<Vector4d>("Island_0/MiddlePos", Vector4d(1, 1, 1, 1)), Vector4d(16, 0, 0, 0));
}

class SpawnListTest : public worldtest::IslandFixture {};

TEST_F(SpawnListTest, PositionsAreTakenOldestFirst) {
  auto isl = makeIsland(Vector4d(16, 0, 0, 0), 32);
  EXPECT_EQ(isl->takeSpawnPosition(), Vector4d()) << "none from an empty list";
  EXPECT_EQ(isl->takeSpawnPositionNear(Vector4d(1, 1, 1, 0)), Vector4d());
  // From x 15 the distances are 5, 5 and 8, so none is closer than 5. From x 21 they are 11, 1 and
  // 2: two qualify and the older, x 20, is taken. The places at 10 and 23 then remain in their old
  // order.
  for (const Vector4d& p : {Vector4d(10, 1, 0, 0), Vector4d(20, 1, 0, 0), Vector4d(23, 1, 0, 0)}) {
    isl->onSpawnPositionFound(p);
  }
  // Near: the oldest closer than 5 (exactly 5 does not count).
  EXPECT_EQ(isl->takeSpawnPositionNear(Vector4d(15, 1, 0, 0)), Vector4d());
  EXPECT_EQ(isl->takeSpawnPositionNear(Vector4d(21, 1, 0, 0)), Vector4d(20, 1, 0, 0));
  EXPECT_EQ(isl->takeSpawnPosition(), Vector4d(10, 1, 0, 0));
  EXPECT_EQ(isl->takeSpawnPosition(), Vector4d(23, 1, 0, 0));
  EXPECT_EQ(isl->takeSpawnPosition(), Vector4d());
}

// Island 1 (middle x 16, size 32): x0 = 0, z0 = -16. Inner area:
// 11 < x < 21 and -13 < z < 13.
TEST_F(SpawnListTest, NearTheCentreMeansInsideTheInnerArea) {
  struct Case {
    std::vector<Vector4d> list;
    Vector4d taken;
    const char* what;
  };
  // Places on the edge count as outside. When none is inside, only the oldest is considered, and
  // it is taken if its x is past the middle at 16: with 25 first it is taken, with 5 first the
  // answer is none although 25 is also in the list.
  const Case cases[] = {
      {{}, Vector4d(), "empty list"},
      {{Vector4d(11, 4, 0, 0), Vector4d(12, 4, 0, 0)}, Vector4d(12, 4, 0, 0), "x 11 is on the edge"},
      {{Vector4d(21, 4, 0, 0), Vector4d(20.5, 4, 12.5, 0)}, Vector4d(20.5, 4, 12.5, 0), "x 21 is on the edge"},
      {{Vector4d(15, 4, 13, 0), Vector4d(15, 4, -12, 0)}, Vector4d(15, 4, -12, 0), "z 13 is on the edge"},
      {{Vector4d(25, 4, 0, 0), Vector4d(5, 4, 0, 0)}, Vector4d(25, 4, 0, 0), "none inside: oldest past the middle"},
      {{Vector4d(5, 4, 0, 0), Vector4d(25, 4, 0, 0)}, Vector4d(), "none inside, oldest before the middle"},
  };
  for (const Case& c : cases) {
    // Each case needs its own island, since taking a place changes the list.
    auto isl = makeIsland(Vector4d(16, 0, 0, 0), 32);
    for (const Vector4d& p : c.list) isl->onSpawnPositionFound(p);
    EXPECT_EQ(isl->takeSpawnPositionNearCenter(), c.taken) << c.what;
    const bool tookOne = !(c.taken == Vector4d());
    EXPECT_EQ(isl->getSpawnPositions().size(), c.list.size() - (tookOne ? 1 : 0)) << c.what;
  }
}

TEST_F(SpawnListTest, TheSurfaceAtTheMiddleComesFirst) {
  worldtest::LogCapture log;
  auto isl = makeIsland(Vector4d(96, 0, 0, 0), 32);
  isl->onSpawnPositionFound(Vector4d(100, 4, 1, 0));

  links->hasSurface = true;
  links->surface = Vector4d(96, 6.5, 0, 0);
  EXPECT_EQ(isl->getSpawnPositionNearCenter(), Vector4d(96, 6.5, 0, 0));
  EXPECT_EQ(links->surfaceAskedAt, Vector4d(96, 0, 0, 0));
  EXPECT_TRUE(log.contains("[debug] Spawn position near center: [96,6.5,0]"));
  EXPECT_EQ(isl->getSpawnPositions().size(), 1u) << "the list is left alone";

  // With no surface to be found the list is used, and despite the get in its name the call then
  // removes the place it returns.
  links->hasSurface = false;
  EXPECT_EQ(isl->getSpawnPositionNearCenter(), Vector4d(100, 4, 1, 0));
  EXPECT_TRUE(log.contains("[debug] Spawn position near center from movable list: [100,4,1]"));
  EXPECT_TRUE(isl->getSpawnPositions().empty());
}

}  // namespace
