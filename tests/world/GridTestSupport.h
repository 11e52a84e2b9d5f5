#pragma once
// A running grid for tests: a started Processing published in the game
// state, fake islands, a fake scene factory, entity records kept in memory,
// a fresh world folder, and chunks that count their digs or skip their
// generation where a test asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridIslands.h"
#include "tests/world/ChunkTestSupport.h"
#include "tests/world/FakeIsland.h"
#include "tests/support/WaitFor.h"
#include "tests/world/TempFolder.h"
#include "tests/support/ProcessingFixture.h"

namespace worldtest {

using grelk::Grid;
using grelk::GridChunkHelper;
using grelk::GridChunkMarchingCubes;

// An island that is also an entity, as the game's islands are.
class EntityIsland : public framework::Entity, public FakeIsland {
 public:
  EntityIsland(int number, const std::shared_ptr<framework::Processing>& processing)
      : framework::Entity(Vector4d(), processing), FakeIsland(number, false) {}
};

class FakeIslands : public grelk::GridIslands {
 public:
  std::shared_ptr<grelk::ChunkIsland> getIslandForChunk(const ChunkIndex& index) override {
    std::lock_guard<std::mutex> lock(mutex);
    const auto own = perChunk.find(index);
    if (own != perChunk.end()) return own->second;
    return island;
  }
  bool hasRandomIslandAt(const ChunkIndex&) override { return false; }
  void onChunkDropped(grelk::ChunkIsland& which, GridChunkMarchingCubes& chunk) override {
    std::lock_guard<std::mutex> lock(mutex);
    dropped.push_back({&which, chunk.getChunkIndex()});
  }
  void addRenewPoint(grelk::ChunkIsland& which, const std::shared_ptr<framework::Entity>& entity) override {
    std::lock_guard<std::mutex> lock(mutex);
    renewed.push_back({&which, entity->getPosition()});
  }

  std::vector<ChunkIndex> droppedIndices() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<ChunkIndex> out;
    for (const auto& d : dropped) out.push_back(d.index);
    return out;
  }

  struct Dropped {
    grelk::ChunkIsland* island;
    ChunkIndex index;
  };
  struct Renewed {
    grelk::ChunkIsland* island;
    Vector4d position;
  };
  mutable std::mutex mutex;
  std::shared_ptr<grelk::ChunkIsland> island = std::make_shared<FakeIsland>(3, false);
  std::map<ChunkIndex, std::shared_ptr<grelk::ChunkIsland>> perChunk;
  std::vector<Dropped> dropped;
  std::vector<Renewed> renewed;
};

// Counts its digs; skips generation (stays not ready) when asked.
class TestChunk : public GridChunkMarchingCubes {
 public:
  TestChunk(const ChunkIndex& index, const std::shared_ptr<grelk::TerraGen>& terrain, grelk::ChunkWorld* world,
            const std::shared_ptr<framework::Processing>& processing, bool unready)
      : GridChunkMarchingCubes(index, terrain, world, processing), m_Unready(unready) {}
  void generate() override {
    if (!m_Unready) GridChunkMarchingCubes::generate();
  }
  bool dig(const Vector4d& centre, grelk::MakeChunkMesh& mesher, double radius) override {
    ++digs;
    return GridChunkMarchingCubes::dig(centre, mesher, radius);
  }
  std::atomic<int> digs{0};

 private:
  bool m_Unready;
};

// What the fake entity records saw.
struct RecordLog {
  std::mutex mutex;
  std::map<std::string, int> savedCounts;  // path -> entities written last
};

// Records the corners of the chunks whose meshes, and whose collision meshes
// (with triangles), were made or rebuilt, from the chunk worker's thread.
class RebuiltChunks : public FakeSceneFactory {
 public:
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d& corner,
                                                                      const grelk::Meshbuilder& builder,
                                                                      bool rebuilding) override {
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Corners.insert(corner);
    }
    return FakeSceneFactory::createMeshNode(corner, builder, rebuilding);
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) override {
    if (mesh && mesh->getNumTriangles() > 0) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_BodyCorners.insert(corner);
    }
    return FakeSceneFactory::createTriangleMeshShape(corner, vector, std::move(mesh));
  }
  std::set<Vector4d> corners() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Corners;
  }
  std::set<Vector4d> bodyCorners() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BodyCorners;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Corners.clear();
    m_BodyCorners.clear();
  }

 private:
  mutable std::mutex m_Lock;
  std::set<Vector4d> m_Corners;
  std::set<Vector4d> m_BodyCorners;
};

class GridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::make_unique<TempFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    processing = testsupport::makeProcessing();
    grelk::Gamestate::get().setProcessing(processing);
    grelk::Gamestate::get().setPaused(false);
    islands = std::make_shared<FakeIslands>();
    scenes = std::make_shared<FakeSceneFactory>();
    makeGrid(false);
  }

  void makeGrid(bool skip) {
    auto created = createdOrder;
    auto unready = unreadyIndices;
    grid = std::make_shared<Grid>(
        [created, unready](const ChunkIndex& index, const std::shared_ptr<grelk::TerraGen>& terrain, Grid* owner,
                           const std::shared_ptr<framework::Processing>& service) {
          std::function<void(const ChunkIndex&)> hook;
          {
            std::lock_guard<std::mutex> lock(created->mutex);
            created->order.push_back(index);
            hook = created->hook;
          }
          if (hook) hook(index);
          bool skipGeneration = false;
          {
            std::lock_guard<std::mutex> lock(unready->mutex);
            skipGeneration = unready->indices.count(index) != 0;
          }
          return std::make_shared<TestChunk>(index, terrain, owner, service, skipGeneration);
        },
        terrain, processing, skip);
    grid->setWorldFolder(folder->folder() + "/");
    grid->setIslands(islands);
    grid->setSceneFactory(scenes);
    auto log = records;
    grid->setEntityRecords(grelk::ChunkEntityRecords{
        [log](const std::string& path, const grelk::ChunkWorld::EntityList& entities,
              const grelk::KeptEntityRecords&) {
          std::lock_guard<std::mutex> lock(log->mutex);
          log->savedCounts[path] = static_cast<int>(entities.size());
          writeBytes(path, std::vector<unsigned char>(entities.size(), 'E'));
          return true;
        },
        nullptr});
  }

  void TearDown() override {
    if (grid) grid->unloadAll();
    grid.reset();
    grelk::Gamestate::get().setPlayer(nullptr);
    grelk::Gamestate::get().setProcessing(nullptr);
    grelk::Gamestate::get().setPaused(false);
    testsupport::endProcessing(processing);
  }

  // The helper's waits are as patient as the tests' own: on a busy machine
  // only a test that means a wait to give up (and sets it so) sees it do so.
  void initGrid(const grelk::LoadingExtent& extent = {2, 2, 2}) {
    grid->init();
    helper = grid->getChunkHelper();
    ASSERT_TRUE(helper);
    helper->overrideLoadingExtent(extent);
    patient();
  }
  void patient() { helper->setWaitTimeouts(testsupport::kPatience, testsupport::kPatience, testsupport::kPatience); }

  // Runs the helper's queue until no chunk is pending any more.
  void finishLoading() {
    for (int round = 0; round < 100000; ++round) {
      ASSERT_TRUE(helper->waitForQueuedJobs());
      if (helper->getPendingIndices().empty()) break;
    }
    ASSERT_TRUE(helper->waitForQueuedJobs());
  }

  // Every index from low to high (both included), x outermost.
  static std::vector<ChunkIndex> indicesBetween(const ChunkIndex& low, const ChunkIndex& high) {
    std::vector<ChunkIndex> out;
    for (int x = low.x; x <= high.x; ++x)
      for (int y = low.y; y <= high.y; ++y)
        for (int z = low.z; z <= high.z; ++z) out.emplace_back(x, y, z, 0);
    return out;
  }
  // Loads exactly these chunks (the player's own chunk request, one each).
  void loadChunks(const std::vector<ChunkIndex>& indices) {
    for (const auto& index : indices) helper->loadChunkFirst(index);
    finishLoading();
  }
  // The same, then until the entities of each have come back from the
  // processing (its answer may still be queued behind a frame): a chunk
  // dropped before that keeps its entity file as it was, so a test of what
  // a drop saves or takes out starts here.
  void loadChunksWithTheirEntities(const std::vector<ChunkIndex>& indices) {
    loadChunks(indices);
    for (const auto& index : indices) {
      const auto chunk = chunkAt(index);
      ASSERT_TRUE(chunk);
      ASSERT_TRUE(testsupport::waitFor([&] { return !chunk->isEntityReturnPending(); }))
          << "a chunk's entities never came back";
    }
  }

  std::shared_ptr<TestChunk> chunkAt(const ChunkIndex& index) {
    return std::dynamic_pointer_cast<TestChunk>(helper->getChunk(index));
  }

  void drainProcessing() { ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {})); }

  bool inProcessing(const std::shared_ptr<framework::Entity>& entity) {
    const auto list = processing->getEntityList();
    return std::find(list.begin(), list.end(), entity) != list.end();
  }

  std::vector<ChunkIndex> created() {
    std::lock_guard<std::mutex> lock(createdOrder->mutex);
    return createdOrder->order;
  }

  struct CreatedOrder {
    std::mutex mutex;
    std::vector<ChunkIndex> order;
    std::function<void(const ChunkIndex&)> hook;  // runs as each chunk is made
  };
  struct UnreadySet {
    std::mutex mutex;
    std::set<ChunkIndex> indices;
  };

  std::unique_ptr<TempFolder> folder;
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<grelk::TerraGen> terrain = std::make_shared<grelk::TerraGen>();
  std::shared_ptr<FakeIslands> islands;
  std::shared_ptr<FakeSceneFactory> scenes;
  std::shared_ptr<RecordLog> records = std::make_shared<RecordLog>();
  std::shared_ptr<CreatedOrder> createdOrder = std::make_shared<CreatedOrder>();
  std::shared_ptr<UnreadySet> unreadyIndices = std::make_shared<UnreadySet>();
  std::shared_ptr<Grid> grid;
  std::shared_ptr<GridChunkHelper> helper;
};

}  // namespace worldtest
