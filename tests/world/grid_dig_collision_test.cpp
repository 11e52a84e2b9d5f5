// Digging through the running grid into the real physics world: after each
// edit every chunk has exactly its newest collision body in the world (and
// names that one as its own), and a ray straight down through the hole stops
// at the floor the densities now give, not at the surface the edit removed.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/math/ChunkCoordinates.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletShape.h"
#include "framework/physics/Userpointer.h"
#include "game/physics/Physics.h"
#include "tests/support/PhysicsRay.h"
#include "tests/world/GridTestSupport.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;

// Collision bodies of the engine, in the fixture's physics world; the last
// one made for each chunk corner is kept (made on the chunk helper's worker).
class EngineBodies : public worldtest::FakeSceneFactory {
 public:
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d&, std::unique_ptr<btTriangleMesh> mesh) override {
    auto body = ::createTriangleMeshShape(corner, 0.0, mesh.release());
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Latest[framework::math::worldToChunkIndex(corner)] = static_cast<const framework::component::Component*>(body.get());
    return body;
  }
  const void* latest(const ChunkIndex& index) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Latest.find(index);
    return found == m_Latest.end() ? nullptr : found->second;
  }

 private:
  mutable std::mutex m_Lock;
  std::map<ChunkIndex, const void*> m_Latest;
};

class GridDigCollision : public worldtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    world = std::make_shared<framework::Worker>("World");
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    ASSERT_TRUE(physics->runInit());
    scenes = bodies;
    grid->setSceneFactory(bodies);
    initGrid();
    loadChunks(indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0)));
    settle();
  }

  void TearDown() override {
    if (grid) grid->unloadAll();
    grid.reset();
    processing->stop();
    if (world) {
      drainWorld();
      drainWorld();
      physics->runStop();
      physics->runDestroy();
      physics.reset();
      world->stopAndJoin();
    }
    GridFixture::TearDown();
  }

  void drainWorld() { ASSERT_TRUE(world->invokeAndWait([] {})); }
  // Every chunk job queued so far has run, and so has the physics work they
  // asked for (a body's leave queues one more step behind itself).
  void settle() {
    ASSERT_TRUE(helper->waitForQueuedJobs());
    for (int round = 0; round < 3; ++round) drainWorld();
  }

  // Chunks whose bodies in the physics world are not exactly the last one
  // made for them, listed for the failure message.
  std::string wrongBodies() {
    std::map<ChunkIndex, std::vector<const void*>> inWorld;
    EXPECT_TRUE(world->invokeAndWait([&] {
      const btCollisionObjectArray& objects = physics->getWorld()->getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i) {
        const framework::bullet::BulletShape* shape = framework::bullet::shapeOf(objects[i]);
        auto chunk = shape ? std::dynamic_pointer_cast<grelk::GridChunkMarchingCubes>(shape->getOwner()) : nullptr;
        if (chunk) inWorld[chunk->getChunkIndex()].push_back(static_cast<const framework::component::Component*>(shape));
      }
    }));
    // The body each chunk names as its own, read on the worker that owns
    // the chunks.
    std::map<ChunkIndex, const void*> named;
    EXPECT_TRUE(helper->getWorker()->invokeAndWait([&] {
      for (const ChunkIndex& index : block()) {
        if (const auto chunk = helper->findChunk(index)) named[index] = chunk->getPhysicsComponent().get();
      }
    }));
    std::ostringstream text;
    for (const ChunkIndex& index : block()) {
      const void* latest = bodies->latest(index);
      const std::vector<const void*> found = inWorld[index];
      const bool right = latest ? found.size() == 1 && found[0] == latest : found.empty();
      if (!right) {
        text << " chunk " << index << ": " << found.size() << " bodies in the world";
        if (latest && std::find(found.begin(), found.end(), latest) == found.end()) text << ", not its newest";
      }
      if (named[index] != latest) text << " chunk " << index << " names a body that is not its newest";
    }
    return text.str();
  }

  // Where a ray straight down the sample column at (x, z) must stop: the
  // highest place where an air sample lies on a solid one, between the two
  // as the mesher places the surface; NaN where the column is air.
  double floorOfColumn(double x, double z) {
    for (int chunkY = 0; chunkY >= -1; --chunkY) {
      const ChunkIndex index = framework::math::worldToChunkIndex(Vector4d(x, chunkY * 8.0 + 1.0, z, 0.0));
      const auto chunk = chunkAt(index);
      const auto layer = chunk ? chunk->getDensityGrid() : nullptr;
      if (!layer) continue;
      const Vector4d corner = framework::math::chunkCorner(index);
      const int i = static_cast<int>(std::lround(x - corner.x + 0.5));
      const int k = static_cast<int>(std::lround(z - corner.z + 0.5));
      for (int j = grelk::kSamplesPerAxis - 1; j > 0; --j) {
        const double air = layer->at(i, j, k).w;
        const double solid = layer->at(i, j - 1, k).w;
        if (air > 0.0 && solid <= 0.0) return layer->at(i, j - 1, k).y + (0.0 - solid) / (air - solid);
      }
    }
    return std::nan("");
  }

  std::vector<ChunkIndex> block() const { return indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0)); }

  std::shared_ptr<EngineBodies> bodies = std::make_shared<EngineBodies>();
  std::shared_ptr<framework::Worker> world;
  std::shared_ptr<grelk::Physics> physics;
};

TEST_F(GridDigCollision, EveryDigReplacesTheBodiesOfTheChunksItChangesAndTheRayFindsTheNewFloor) {
  ASSERT_EQ("", wrongBodies()) << "before any dig";
  // The island's surface lies at y 3.3. The digs lie on sample columns (the
  // floor there follows from the densities alone), around and across the
  // corners of four chunks, so that most re-mesh two or more chunks at
  // once; each round digs deeper where the last one dug.
  struct Dig {
    double x, z, radius;
    bool crater;
  };
  const Dig digs[] = {
      {40.5, 8.5, 1.0, false}, {39.5, 8.5, 1.0, false}, {40.5, 7.5, 1.0, false}, {39.5, 7.5, 1.2, false},
      {36.5, 4.5, 1.5, true},  {44.5, 12.5, 2.0, true}, {47.5, 8.5, 1.0, false}, {40.5, 15.5, 1.0, false},
  };
  for (int round = 0; round < 4; ++round) {
    for (const Dig& dig : digs) {
      const Vector4d above(dig.x, 10.0, dig.z, 0.0);
      const Vector4d below(dig.x, -6.0, dig.z, 0.0);
      Vector4d surface;
      ASSERT_TRUE(testsupport::castPhysicsRay(*processing, above, below, surface))
          << "no floor under " << dig.x << ", " << dig.z << " before the dig";
      const Vector4d centre(dig.x, surface.y, dig.z, 0.0);
      if (dig.crater) {
        grid->digCrater(dig.radius, centre);
      } else {
        grid->carve(dig.radius, centre);
      }
      settle();
      EXPECT_EQ("", wrongBodies()) << "after the dig at " << centre;
      const double expected = floorOfColumn(dig.x, dig.z);
      Vector4d floor;
      const bool hit = testsupport::castPhysicsRay(*processing, above, below, floor);
      if (std::isnan(expected)) {
        EXPECT_FALSE(hit) << "after the dig at " << centre << " the column is air, but the ray stops at " << floor.y;
      } else {
        EXPECT_TRUE(hit) << "after the dig at " << centre << " the ray falls through the floor at " << expected;
        EXPECT_NEAR(expected, floor.y, 1e-3) << "after the dig at " << centre << " (the surface was at "
                                             << surface.y << ")";
      }
      if (HasFailure()) return;
    }
  }
}

// The drill's way: one carve after the other at the point the last ray hit,
// without waiting for the re-meshing, while the world steps and the entity
// frames run, as in the game.
TEST_F(GridDigCollision, QuickDigsWhileTheWorldStepsLeaveOnlyTheNewestBodies) {
  std::atomic<bool> running{true};
  std::thread ticker([&] {
    while (running.load()) {
      physics->step(1.0 / 60.0);
      physics->invokeOnPhysicsThread([this] { physics->postStep(); });
      processing->requestFrame();
      std::this_thread::yield();
    }
  });
  const double columns[][2] = {{40.5, 8.5}, {39.5, 7.5}, {36.5, 4.5}, {47.5, 15.5}};
  for (int dig = 0; dig < 120; ++dig) {
    const double* column = columns[dig % 4];
    const Vector4d above(column[0], 10.0, column[1], 0.0);
    const Vector4d below(column[0], -6.0, column[1], 0.0);
    Vector4d surface;
    if (!testsupport::castPhysicsRay(*processing, above, below, surface)) continue;
    grid->carve(1.0, Vector4d(column[0] + 0.3 * (dig % 3 - 1), surface.y, column[1], 0.0));
  }
  running.store(false);
  ticker.join();
  settle();
  EXPECT_EQ("", wrongBodies());
  for (const auto& column : columns) {
    const double expected = floorOfColumn(column[0], column[1]);
    Vector4d floor;
    const bool hit = testsupport::castPhysicsRay(*processing, Vector4d(column[0], 10.0, column[1], 0.0),
                                                 Vector4d(column[0], -6.0, column[1], 0.0), floor);
    if (std::isnan(expected)) {
      EXPECT_FALSE(hit) << "the column at " << column[0] << ", " << column[1] << " is air, but the ray stops at "
                        << floor.y;
    } else {
      EXPECT_TRUE(hit) << "the ray falls through the floor at " << expected;
      EXPECT_NEAR(expected, floor.y, 1e-3) << "the column at " << column[0] << ", " << column[1];
    }
  }
}

}  // namespace
