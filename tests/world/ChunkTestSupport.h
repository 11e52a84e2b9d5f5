#pragma once
// A world, scene factory, nodes and bodies for chunk tests, and a fixture
// with a started Processing and a fresh folder for chunk files.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/world/ChunkSceneFactory.h"
#include "game/world/ChunkWorld.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/MakeChunkMesh.h"
#include "game/world/Meshbuilder.h"
#include "tests/world/FakeIsland.h"
#include "tests/world/TempFolder.h"
#include "tests/support/ProcessingFixture.h"

namespace worldtest {

using framework::ChunkIndex;
using framework::Vector4d;

class FakeNode : public framework::component::NodeComponent {
 public:
  int bufferCount = 0;
  bool visible = false;
  int shadowCalls = 0;
  void setVisible(bool v) override { visible = v; }
  void setShadowMode(int, int) override { ++shadowCalls; }
  void handlePositionMessage(const framework::messages::PositionMessage&) override {}
  void handleRotationMessage(const framework::messages::OrientationMessage&) override {}
  std::shared_ptr<framework::GrelkMesh> getMeshCollection() override { return nullptr; }
};

class FakeBody : public framework::component::Component {
 public:
  int triangles = 0;
  Vector4d corner;
};

// The chunk corners a scene factory built something at, from any thread.
class CornerSet {
 public:
  // A set keeps one entry per corner, so building twice at the same corner is not visible here.
  void insert(const Vector4d& corner) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Corners.insert(corner);
  }
  std::set<Vector4d> corners() const {
    // The copy is made while the lock is held, so the caller can walk its result while other
    // threads go on inserting.
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Corners;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Corners.clear();
  }

 private:
  mutable std::mutex m_Lock;
  std::set<Vector4d> m_Corners;
};

class FakeSceneFactory : public grelk::ChunkSceneFactory {
 public:
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d&,
                                                                      const grelk::Meshbuilder& builder,
                                                                      bool) override {
    auto node = std::make_shared<FakeNode>();
    // Only the number of builders is kept, so a test can check how many a mesh had but not their
    // geometry.
    node->bufferCount = static_cast<int>(builder.getBuilders().size());
    ++nodesMade;
    return node;
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d&, std::unique_ptr<btTriangleMesh> mesh) override {
    auto body = std::make_shared<FakeBody>();
    // A null mesh counts as zero triangles. The mesh is owned by this call and freed when it ends,
    // so the count must be taken here.
    body->triangles = mesh ? mesh->getNumTriangles() : 0;
    body->corner = corner;
    ++bodiesMade;
    return body;
  }
  int bodiesMade = 0;
  int nodesMade = 0;
};

class FakeWorld : public grelk::ChunkWorld {
 public:
  explicit FakeWorld(const std::string& folder) : m_Folder(folder) {}

  std::string getChunkFilePath(const ChunkIndex& i) const override {
    // The fourth index component is left out: ChunkIndex(2, 0, 0, 0) gives "<folder>/2_0_0.chunk",
    // and indices differing only in that component share a file.
    return m_Folder + "/" + std::to_string(i.x) + "_" + std::to_string(i.y) + "_" + std::to_string(i.z) + ".chunk";
  }
  bool isPaused() const override { return paused; }
  bool getPlayerPosition(Vector4d& out) const override {
    // The position is written even when hasPlayer is false, so only the return value tells whether
    // it counts.
    out = player;
    return hasPlayer;
  }
  std::shared_ptr<grelk::ChunkIsland> getIslandForChunk(const ChunkIndex&) override {
    ++islandRequests;
    return island;
  }
  bool isRandomIslandAt(const ChunkIndex&) override { return randomIslandHere; }
  bool saveChunkEntities(const std::string& path, const EntityList& entities,
                         const grelk::KeptEntityRecords& kept) override {
    savedEntityCounts.push_back(static_cast<int>(entities.size()));
    savedKeptCounts.push_back(static_cast<int>(kept.size()));
    // One byte per record makes the file size checkable: two entities and one kept record give a
    // three-byte file.
    writeBytes(path, std::vector<unsigned char>(entities.size() + kept.size(), 'E'));
    return true;
  }
  grelk::LoadedEntityRecords loadChunkEntities(const std::string&,
                                               const std::shared_ptr<framework::Processing>&) override {
    // The path is ignored and the preset lists are returned, so saving does not change what a
    // later load gives; a test fills storedEntities and storedKept itself.
    grelk::LoadedEntityRecords loaded;
    loaded.entities = storedEntities;
    loaded.kept = storedKept;
    return loaded;
  }
  void updateChunksAroundPlayer() override { ++aroundPlayerUpdates; }
  void countChunkUpdate() override { ++chunkUpdates; }

  bool paused = false;
  bool hasPlayer = false;
  Vector4d player;
  bool randomIslandHere = false;
  std::shared_ptr<FakeIsland> island;
  EntityList storedEntities;
  grelk::KeptEntityRecords storedKept;
  std::vector<int> savedEntityCounts;
  std::vector<int> savedKeptCounts;
  int islandRequests = 0;
  int aroundPlayerUpdates = 0;
  int chunkUpdates = 0;

 private:
  std::string m_Folder;
};

class ChunkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first because the world takes its path from it.
    folder = std::make_unique<TempFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    world = std::make_unique<FakeWorld>(folder->folder());
    world->island = std::make_shared<FakeIsland>(3, false);
    factory = std::make_shared<FakeSceneFactory>();
    mesher = std::make_unique<grelk::MakeChunkMesh>(factory);
    processing = testsupport::makeProcessing();
  }
  void TearDown() override {
    // What the processing does when it removes an entity: an initialised
    // entity holds itself through its own handlers until it is shut down.
    for (const auto& chunk : chunks) {
      // Chunks made with init set to false and never initialised later are skipped, as they have
      // nothing to shut down.
      if (chunk->isInitialised()) chunk->shutdown();
    }
    // The fixture's references go while the processing and the world still exist.
    chunks.clear();
    testsupport::endProcessing(processing);
  }

  // A chunk with its init stage run (load or generate), as the processing
  // does it when the chunk is added.
  std::shared_ptr<grelk::GridChunkMarchingCubes> makeChunk(const ChunkIndex& index, bool init = true) {
    // The chunk does not own the world, so a test must not replace or reset it while chunks are
    // alive.
    auto chunk = std::make_shared<grelk::GridChunkMarchingCubes>(index, terrain, world.get(), processing);
    if (init) chunk->init();
    chunks.push_back(chunk);
    return chunk;
  }
  // The empty job returns once the worker has reached it, behind the work queued earlier. A failed
  // assertion leaves only this function, not the calling test.
  void drain() { ASSERT_TRUE(processing->getWorker()->invokeAndWait([] {})); }
  // The processing's queries asked so far have been answered, and the replies
  // queued on its worker have run.
  void drainAnswers() {
    // The first pass lets the queries run, which queues their replies behind it; the second waits
    // for those replies. One pass alone could return before they ran.
    drain();
    drain();
  }

  std::unique_ptr<TempFolder> folder;
  std::unique_ptr<FakeWorld> world;
  std::shared_ptr<grelk::TerraGen> terrain = std::make_shared<grelk::TerraGen>();
  std::shared_ptr<FakeSceneFactory> factory;
  std::unique_ptr<grelk::MakeChunkMesh> mesher;
  std::shared_ptr<framework::Processing> processing;
  std::vector<std::shared_ptr<grelk::GridChunkMarchingCubes>> chunks;
};

}  // namespace worldtest
