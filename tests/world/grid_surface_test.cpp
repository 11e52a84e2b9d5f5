// Surface queries of the grid: the downward search through four chunk
// layers, the top surface, the queued search, and the ray that a meshed
// chunk asks of the physics while its caller waits.
#include <gtest/gtest.h>

#include <future>

#include "framework/Worker.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "tests/world/GridTestSupport.h"
#include "tests/world/LogCapture.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using worldtest::GridFixture;

// The island's surface (y 3.3) crosses between the samples at y 3.5 and
// 2.5 of layer y = 0. Column (x 35.5, z 3.5) is sample column (4, 4) of
// chunk (4, 0, 0): world cell x 36, z 4.
const Vector4d kAbove(35.5, 11.0, 3.5, 0);

class SurfaceTest : public GridFixture {
 protected:
  void loadColumn() {
    loadChunks({ChunkIndex(4, -1, 0, 0), ChunkIndex(4, 0, 0, 0), ChunkIndex(4, 1, 0, 0)});
  }
};

TEST_F(SurfaceTest, SearchesWalkDownThroughFourChunkLayers) {
  grid->setSceneFactory(nullptr);  // no collision bodies: no ray is needed
  initGrid();
  loadColumn();

  struct Case {
    const char* name;
    Vector4d from;
    bool found;
    Vector4d point;
  };
  const Case cases[] = {
      // Starts 16 above (not loaded), 8 above (not loaded), then layer 1
      // (all air, no layer) and layer 0, where the walk crosses the surface;
      // the answer is the last cell above it.
      {"from above", kAbove, true, Vector4d(36, 4, 4, 0)},
      // The search begins two layers up, so a point deep below the surface
      // still finds it.
      {"from below", Vector4d(35.5, -6.0, 3.5, 0), true, Vector4d(36, 4, 4, 0)},
      {"nothing loaded", Vector4d(100.5, 3.0, 3.5, 0), false, Vector4d()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vector4d out(-7, -7, -7, 0);
    EXPECT_EQ(grid->findSurface(c.from, out), c.found);
    if (c.found) {
      EXPECT_EQ(out, c.point);
    }

    std::promise<Vector4d> queued;
    grid->postToChunk(c.from, [&queued](const Vector4d& p) { queued.set_value(p); });
    auto answer = queued.get_future();
    ASSERT_EQ(answer.wait_for(testsupport::kPatience), std::future_status::ready);
    EXPECT_EQ(answer.get(), c.found ? c.point : Vector4d(0, 0, 0, 0)) << "a miss answers the zero vector";
  }

  Vector4d top;
  EXPECT_TRUE(grid->runOnChunk(Vector4d(35.5, 3.0, 3.5, 0), top));
  EXPECT_EQ(top, Vector4d(36, 3, 4, 0)) << "the first solid cell below air";
  EXPECT_FALSE(grid->runOnChunk(kAbove, top)) << "an all-air chunk has no top surface";
}

TEST_F(SurfaceTest, TheRayOfAMeshedChunkIsAnsweredByThePhysicsThread) {
  // The physics runs on the World thread; so does the caller of the search.
  auto world = std::make_shared<framework::Worker>("World");
  world->start();
  const Vector4d hit(36.0, 3.3, 4.0, 0);
  auto connection = processing->getDispatcher().connect<framework::messages::RaycastDataMessage>(
      [world, hit](const framework::messages::RaycastDataMessage& request) {
        world->post([request, hit] {
          request.reply(framework::messages::RaycastResultMessage(true, hit, nullptr, 1));
        });
      });
  initGrid();
  loadColumn();
  ASSERT_TRUE(chunkAt(ChunkIndex(4, 0, 0, 0))->getPhysicsComponent());

  // From another thread the ray is answered and the search finds its point.
  Vector4d out;
  ASSERT_TRUE(grid->findSurface(kAbove, out));
  EXPECT_EQ(out, hit);

  // From the World thread itself the ray cannot be answered while it waits:
  // the wait gives up instead of locking both threads for good.
  helper->setWaitTimeouts(std::chrono::milliseconds(200), testsupport::kPatience, testsupport::kPatience);
  worldtest::LogCapture log;
  std::promise<bool> fromWorld;
  world->post([this, &fromWorld] {
    Vector4d point;
    fromWorld.set_value(grid->findSurface(kAbove, point));
  });
  auto result = fromWorld.get_future();
  ASSERT_EQ(result.wait_for(testsupport::kPatience), std::future_status::ready) << "the World thread is free again";
  EXPECT_FALSE(result.get());
  EXPECT_TRUE(log.contains("Gave up waiting for GridChunkHelper after 200 ms: surface search"));

  // Once the World thread is free it answers the ray, and the helper goes on.
  patient();
  ASSERT_TRUE(helper->waitForQueuedJobs());
  connection.disconnect();
  world->stopAndJoin();
}

}  // namespace
