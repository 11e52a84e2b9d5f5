/*
 * Drives terrain chunks through their life against a fake world, island, scene factory and physics
 * body: loading or generating densities, editing, saving, meshing, choosing detail levels,
 * searching for surfaces and restoring entities. A test sets up the world's state first, because
 * the chunk reads it while being made, and then checks the chunk, its files on disk, the fakes'
 * counters and the messages sent. Densities above zero are air and those below are solid. The fake
 * island's density is the height minus 3.3, from which many of the expected numbers follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "framework/messages/Message.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/world/ChunkFile.h"
#include "tests/world/ChunkTestSupport.h"
#include "tests/world/LogCapture.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::GridChunkMarchingCubes;
using worldtest::ChunkFixture;
using worldtest::FakeNode;

using worldtest::kAirChunk;
using worldtest::kSurfaceChunk;
// The fake island's surface goes on through the chunk beside kSurfaceChunk.
const ChunkIndex kSurfaceChunk2(2, 0, 1, 0);

// Collects the messages of one type. The handlers capture the counter by reference and a plain
// connection does not end with its owner, so each test disconnects before the counter goes out of
// scope.
template <class M>
struct Counter {
  std::vector<M> seen;
  boost::signals2::connection connection;
};

TEST_F(ChunkFixture, GenerationFillsTheTerrainFromTheIsland) {
  auto chunk = makeChunk(kSurfaceChunk);
  EXPECT_EQ(chunk->getSceneType(), 1u);
  EXPECT_TRUE(chunk->isChunkReady());
  ASSERT_TRUE(chunk->getDensityGrid());
  EXPECT_EQ(world->island->generated, 1);
  const auto& layer = *chunk->getDensityGrid();
  // Sample i lies at the chunk corner plus i minus 0.5, so sample 0 is half a unit outside the
  // corner (16, 0, 0). Its density is -0.5 - 3.3 = -3.8, which is solid. At (8, 4, 1) the height
  // is 3.5 and the density 0.2, just above the surface.
  EXPECT_EQ(layer.at(0, 0, 0), Vector4d(15.5, -0.5, -0.5, -3.8));
  EXPECT_EQ(layer.at(8, 4, 1).x, 23.5);
  EXPECT_EQ(layer.at(8, 4, 1).y, 3.5);
  EXPECT_EQ(layer.at(8, 4, 1).z, 0.5);
  EXPECT_NEAR(layer.at(8, 4, 1).w, 0.2, 1e-12);
  EXPECT_EQ(chunk->getPosition(), Vector4d(16, 0, 0, 0));
  EXPECT_FALSE(chunk->isDirty()) << "generated terrain is not written";

  auto air = makeChunk(kAirChunk);
  EXPECT_TRUE(air->isChunkReady());
  EXPECT_FALSE(air->getDensityGrid()) << "an empty chunk keeps no terrain layer";
  EXPECT_FALSE(air->buildMesh(*mesher));
  // With no surface there is no body to wait for, so an air chunk counts as ready for physics at
  // once.
  EXPECT_TRUE(air->isPhysicsReady());
}

TEST_F(ChunkFixture, ChunksOutsideTheIslandZonesStayEmpty) {
  auto far = makeChunk(ChunkIndex(2, 0, 5, 0));
  EXPECT_TRUE(far->isNoIsland());
  EXPECT_FALSE(far->getDensityGrid());
  // The zone check comes before the island lookup, so a chunk outside the zones never asks the
  // world for an island.
  EXPECT_EQ(world->islandRequests, 0);

  // Has to be set before the chunk is made, because the chunk decides during makeChunk whether it
  // belongs to a random island.
  world->randomIslandHere = true;
  auto random = makeChunk(ChunkIndex(16, 0, 0, 0));
  EXPECT_FALSE(random->isNoIsland());
  EXPECT_TRUE(random->isRandomIslandChunk());
  EXPECT_EQ(world->islandRequests, 1);

  struct Case {
    ChunkIndex index;
    bool outside;
  };
  // The pairs sit on both sides of a limit: z 4 is inside and -5 outside, x 14 inside and 15
  // outside, x 260 inside and 261 outside. A height of 99 does not put a chunk outside. INT32_MIN
  // has no positive counterpart in 32 bits, so a check that simply negates it would overflow.
  const Case zones[] = {{ChunkIndex(0, 99, 4, 0), false},     {ChunkIndex(0, 0, -5, 0), true},
                        {ChunkIndex(14, 0, 0, 0), false},     {ChunkIndex(15, 0, 0, 0), true},
                        {ChunkIndex(260, 0, 0, 0), false},    {ChunkIndex(261, 0, 0, 0), true},
                        {ChunkIndex(-2, 0, 0, 0), false},     {ChunkIndex(-3, 0, 0, 0), true},
                        {ChunkIndex(-1000, 0, 0, 0), false},  {ChunkIndex(100, 0, 0, 0), false},
                        {ChunkIndex(0, 0, INT32_MIN, 0), true}};
  for (const auto& c : zones) EXPECT_EQ(grelk::isOutsideIslandZone(c.index), c.outside) << c.index;
}

TEST_F(ChunkFixture, TheLastIslandTakesTheGeneratorsShape) {
  class Shape : public grelk::TerraGen {
   public:
    double getShapeDensity(double, double y, double, const Vector4d& centre) const override { return y - centre.y; }
  };
  terrain = std::make_shared<Shape>();
  world->island = std::make_shared<worldtest::FakeIsland>(16, false);
  world->island->setMiddle(Vector4d(0, 2.0, 0, 0));
  auto chunk = makeChunk(ChunkIndex(250, 0, 0, 0));
  ASSERT_TRUE(chunk->getDensityGrid());
  // The lowest sample is at y -0.5 and the island's middle at y 2.0, so the shape gives -0.5 - 2.0
  // = -2.5. The fake island's own formula would give -3.8, and its counter stays at 0.
  EXPECT_EQ(chunk->getDensityGrid()->at(0, 0, 0).w, -2.5);
  EXPECT_EQ(world->island->generated, 0);
  auto end = makeChunk(ChunkIndex(260, 0, 0, 0));
  EXPECT_FALSE(end->getDensityGrid()) << "past the last island's end everything is air";
}

TEST_F(ChunkFixture, EditsWriteTheChunkFileOnceAndKeepTheEntityFile) {
  auto chunk = makeChunk(kSurfaceChunk);
  const std::string entityFile = chunk->getEntityFilePath();
  worldtest::writeBytes(entityFile, {'E', 'E'});

  ASSERT_TRUE(chunk->fillSphere(Vector4d(19, 5, 3, 0), *mesher, 1.5));
  EXPECT_FALSE(chunk->isDirty());
  const auto image = worldtest::readBytes(chunk->getChunkFilePath());
  // The size fits 13 bytes followed by 9 x 9 x 9 = 729 densities of 8 bytes each: 13 + 5832 =
  // 5845.
  ASSERT_EQ(image.size(), 5845u);
  EXPECT_EQ(image[0], 0x2A);
  EXPECT_EQ(image[4], 1);
  EXPECT_TRUE(std::filesystem::exists(entityFile)) << "a terrain edit keeps the chunk's entities";

  // Saving again without an edit writes nothing; unloading with no
  // entities removes the entity file.
  std::filesystem::remove(chunk->getChunkFilePath());
  // The file was deleted just before, so its staying away proves that nothing was written. The
  // result tells whether the chunk file was written, not whether the entity file changed.
  EXPECT_FALSE(chunk->saveChunk({}));
  EXPECT_FALSE(std::filesystem::exists(chunk->getChunkFilePath()));
  EXPECT_FALSE(std::filesystem::exists(entityFile));

  // With entities the world writes their records.
  grelk::ChunkWorld::EntityList three;
  for (int i = 0; i < 3; ++i) three.push_back(std::make_shared<framework::Entity>(Vector4d(17, 1, 1, 0), processing));
  chunk->saveChunk(three);
  EXPECT_EQ(world->savedEntityCounts, std::vector<int>{3});
  EXPECT_TRUE(std::filesystem::exists(entityFile));
}

// The dirty flag goes only when the file is really written.
TEST_F(ChunkFixture, AFailedWriteKeepsTheChunkDirty) {
  auto chunk = makeChunk(kSurfaceChunk);
  // A directory that is not empty now occupies the file's path, so the file can be neither written
  // nor moved into place. It is made after the chunk, which therefore still generates normally.
  std::filesystem::create_directories(chunk->getChunkFilePath() + "/blocker");
  worldtest::LogCapture log;
  chunk->fillSphere(Vector4d(19, 2, 3, 0), *mesher, 2.0);
  EXPECT_TRUE(chunk->isDirty());
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_FALSE(chunk->saveChunk({}));
  std::filesystem::remove_all(chunk->getChunkFilePath());
  // No new edit happens here. The retry writes only because the dirty flag outlived the two failed
  // attempts.
  EXPECT_TRUE(chunk->saveChunk({}));
  EXPECT_FALSE(chunk->isDirty());
  EXPECT_EQ(worldtest::readBytes(chunk->getChunkFilePath()).size(), 5845u);
}

TEST_F(ChunkFixture, AStoredChunkLoadsInsteadOfGenerating) {
  auto first = makeChunk(kSurfaceChunk);
  first->carveSphere(Vector4d(18, 2.5, 2, 0), *mesher, 1.2);
  // Sample (2, 3, 2) lies at (17.5, 2.5, 1.5), about 0.71 from the centre and so inside the radius
  // of 1.2. Generated terrain would hold 2.5 - 3.3 = -0.8 there, so the value 1.0 can only come
  // from the carve.
  const double carved = first->getDensityGrid()->at(2, 3, 2).w;
  ASSERT_EQ(carved, 1.0);
  ASSERT_FALSE(first->isDirty());

  // Reset because the first chunk was generated. A count of 0 afterwards shows that the second
  // chunk took its densities from the file.
  world->island->generated = 0;
  auto second = makeChunk(kSurfaceChunk);
  EXPECT_EQ(world->island->generated, 0);
  ASSERT_TRUE(second->getDensityGrid());
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    ASSERT_EQ((*second->getDensityGrid())[i], (*first->getDensityGrid())[i]) << i;
  }
  EXPECT_TRUE(second->isChunkReady());
}

TEST_F(ChunkFixture, ADamagedChunkFileIsKeptAsideAndTheTerrainGenerated) {
  // Passing false leaves the chunk uninitialised. The probe only supplies the path, reads no file
  // and does not add to the island's generation count.
  auto probe = makeChunk(kSurfaceChunk, false);
  const std::string path = probe->getChunkFilePath();
  worldtest::writeBytes(path, {0x2A, 8, 8, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});  // cut inside the layer
  worldtest::LogCapture log;
  auto chunk = makeChunk(kSurfaceChunk);
  EXPECT_EQ(world->island->generated, 1);
  ASSERT_TRUE(chunk->getDensityGrid());
  // The value matches fresh terrain, so nothing of the three bytes that remained of the layer got
  // into the densities.
  EXPECT_EQ(chunk->getDensityGrid()->at(0, 0, 0).w, -3.8);
  EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
  EXPECT_TRUE(log.contains("[error] Damaged chunk file"));
}

// A chunk created while the game was paused never read its files; saving it
// must not replace or delete them.
TEST_F(ChunkFixture, AChunkThatNeverLoadedLeavesTheStoredFilesAlone) {
  auto writer = makeChunk(kSurfaceChunk);
  writer->fillSphere(Vector4d(19, 5, 3, 0), *mesher, 1.5);
  const auto stored = worldtest::readBytes(writer->getChunkFilePath());
  worldtest::writeBytes(writer->getEntityFilePath(), {'E'});

  world->paused = true;
  auto paused = makeChunk(kSurfaceChunk);
  EXPECT_FALSE(paused->getDensityGrid());
  // Saving a loaded chunk with no entities deletes its entity file. This chunk never loaded, so an
  // empty list says nothing about what is stored, and both files must survive.
  EXPECT_FALSE(paused->saveChunk({}));
  EXPECT_EQ(worldtest::readBytes(writer->getChunkFilePath()), stored);
  EXPECT_TRUE(std::filesystem::exists(writer->getEntityFilePath()));
}

TEST_F(ChunkFixture, CarveAndCraterEdgeCases) {
  auto chunk = makeChunk(kSurfaceChunk);
  Counter<framework::messages::TerrainDugMessage> notices;
  notices.connection = processing->getDispatcher().connect<framework::messages::TerrainDugMessage>(
      [&](const framework::messages::TerrainDugMessage& m) { notices.seen.push_back(m); });

  // Carving what is already carved (1.0) changes nothing, rebuilds
  // nothing, says nothing.
  EXPECT_TRUE(chunk->carveSphere(Vector4d(19, 7, 3, 0), *mesher, 0.9));
  ASSERT_EQ(notices.seen.size(), 1u);
  std::filesystem::remove(chunk->getChunkFilePath());
  const int updates = world->chunkUpdates;
  notices.seen.clear();
  // True here means that the chunk has terrain to carve, not that something changed. The notice,
  // file and update checks below show that nothing did.
  EXPECT_TRUE(chunk->carveSphere(Vector4d(19, 7, 3, 0), *mesher, 0.9));
  EXPECT_TRUE(notices.seen.empty());
  EXPECT_FALSE(std::filesystem::exists(chunk->getChunkFilePath()));
  EXPECT_EQ(world->chunkUpdates, updates);

  // A crater of radius 0 changes nothing but is announced.
  EXPECT_TRUE(chunk->dig(Vector4d(19, 2, 3, 0), *mesher, 0.0));
  ASSERT_EQ(notices.seen.size(), 1u);
  EXPECT_EQ(notices.seen[0].getChunkPosition(), Vector4d(16, 0, 0, 0));
  EXPECT_EQ(world->aroundPlayerUpdates, 0);
  EXPECT_FALSE(std::filesystem::exists(chunk->getChunkFilePath()));
  EXPECT_EQ(world->chunkUpdates, updates);

  // A real crater raises the densities by the depth and refreshes around
  // the player.
  const double before = chunk->getDensityGrid()->at(3, 2, 3).w;  // at (18.5, 1.5, 2.5)
  EXPECT_TRUE(chunk->dig(Vector4d(18.5, 1.5, 2.5, 0), *mesher, 2.0));
  EXPECT_DOUBLE_EQ(chunk->getDensityGrid()->at(3, 2, 3).w, before + 2.0);
  EXPECT_EQ(world->aroundPlayerUpdates, 1);
  EXPECT_EQ(notices.seen.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(chunk->getChunkFilePath()));

  auto air = makeChunk(kAirChunk);
  // Without a terrain layer there is nothing to remove, so carving and digging refuse, while
  // filling creates the layer first.
  EXPECT_FALSE(air->carveSphere(Vector4d(19, 10, 3, 0), *mesher, 2.0));
  EXPECT_FALSE(air->dig(Vector4d(19, 10, 3, 0), *mesher, 2.0));
  // A fill into air first makes the terrain layer from the island.
  EXPECT_TRUE(air->fillSphere(Vector4d(19, 10, 3, 0), *mesher, 1.0));
  ASSERT_TRUE(air->getDensityGrid());
  EXPECT_EQ(air->getDensityGrid()->at(3, 3, 3).w, grelk::kFilledDensity);  // at (18.5, 10.5, 2.5)
  // This corner sample is outside the filled sphere. Its 4.2 shows that the new layer was
  // generated from the island and not left at zero.
  EXPECT_NEAR(air->getDensityGrid()->at(0, 0, 0).w, 7.5 - 3.3, 1e-12) << "the island's own value";
  notices.connection.disconnect();
}

TEST_F(ChunkFixture, MeshingMakesFourNodesABodyAndHandsTheChunkToItsIsland) {
  auto chunk = makeChunk(kSurfaceChunk);
  Counter<framework::messages::ChunkIsReadyMessage> ready;
  ready.connection = processing->getDispatcher().connect<framework::messages::ChunkIsReadyMessage>(
      [&](const framework::messages::ChunkIsReadyMessage& m) { ready.seen.push_back(m); });
  processing->send(framework::messages::IsChunkReadyMessage(kSurfaceChunk));
  EXPECT_TRUE(ready.seen.empty()) << "no collision before the chunk is meshed";

  Counter<framework::messages::GraphicsAddRemoveMessage> parts;
  parts.connection = processing->getDispatcher().connect<framework::messages::GraphicsAddRemoveMessage>(
      [&](const framework::messages::GraphicsAddRemoveMessage& m) { parts.seen.push_back(m); });
  // The first pass makes the nodes and the body. A second call has nothing to do and returns
  // false, so the counts below come from a single pass.
  ASSERT_TRUE(chunk->buildMesh(*mesher));
  EXPECT_FALSE(chunk->buildMesh(*mesher)) << "already meshed";
  EXPECT_EQ(world->chunkUpdates, 1);
  const auto& nodes = chunk->getLodNodes();
  for (const auto& node : nodes) ASSERT_TRUE(node);
  auto* full = static_cast<FakeNode*>(nodes[0].get());
  EXPECT_TRUE(full->visible);
  EXPECT_TRUE(full->isReady());
  EXPECT_EQ(full->shadowCalls, 1);
  EXPECT_EQ(full->bufferCount, 11);
  // Only the full-detail node starts visible and ready. The coarser ones are made in the same pass
  // but stay hidden until a level is chosen.
  for (int slot = 1; slot < 4; ++slot) {
    EXPECT_FALSE(static_cast<FakeNode*>(nodes[slot].get())->visible);
    EXPECT_FALSE(nodes[slot]->isReady());
  }
  EXPECT_EQ(static_cast<FakeNode*>(nodes[3].get())->bufferCount, 1);
  ASSERT_EQ(parts.seen.size(), 1u);
  EXPECT_EQ(parts.seen[0].getNodes().size(), 4u);
  EXPECT_EQ(parts.seen[0].getOwner(), chunk);
  ASSERT_TRUE(chunk->getPhysicsComponent());
  // The flat surface crosses 8 x 8 cells with two triangles in each, which makes 128.
  EXPECT_EQ(static_cast<worldtest::FakeBody*>(chunk->getPhysicsComponent().get())->triangles, 128);
  EXPECT_EQ(world->island->meshedChunks, 1);
  EXPECT_TRUE(chunk->isGivenToIsland());
  parts.connection.disconnect();

  // Once its body has started, the chunk answers the readiness question.
  EXPECT_TRUE(chunk->isPhysicsReady());
  processing->send(framework::messages::IsChunkReadyMessage(ChunkIndex(2, 0, 1, 0)));
  EXPECT_TRUE(ready.seen.empty()) << "another chunk's question";
  processing->send(framework::messages::IsChunkReadyMessage(kSurfaceChunk));
  ASSERT_EQ(ready.seen.size(), 1u);
  EXPECT_EQ(ready.seen[0].getIndex(), kSurfaceChunk);
  ready.connection.disconnect();
}

// Once the World begins to stop, the scene factory makes no more nodes. A
// meshing pass then hands the chunk only the nodes that were made, and no
// message at all when none was: an empty part would reach the chunk as an
// empty component.
TEST_F(ChunkFixture, NodesTheFactoryRefusesAreNotHandedOn) {
  // Refuses the node of every slot named (0 to 3, in the order asked).
  class RefusingScenes : public worldtest::FakeSceneFactory {
   public:
    explicit RefusingScenes(std::vector<int> refused) : m_Refused(std::move(refused)) {}
    std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d& corner,
                                                                        const grelk::Meshbuilder& builder,
                                                                        bool rebuilding) override {
      // Relies on a pass asking for the four nodes in slot order. A refused request still advances
      // the counter, otherwise the later slots would shift.
      const int slot = m_Asked++ % 4;
      if (std::find(m_Refused.begin(), m_Refused.end(), slot) != m_Refused.end()) return nullptr;
      return FakeSceneFactory::createMeshNode(corner, builder, rebuilding);
    }

   private:
    std::vector<int> m_Refused;
    int m_Asked = 0;
  };
  struct Case {
    const char* name;
    std::vector<int> refused;
    std::size_t messages;
    std::size_t nodes;
  };
  for (const Case& c : {Case{"all refused", {0, 1, 2, 3}, 0, 0}, Case{"coarse levels refused", {2, 3}, 1, 2}}) {
    SCOPED_TRACE(c.name);
    Counter<framework::messages::GraphicsAddRemoveMessage> parts;
    parts.connection = processing->getDispatcher().connect<framework::messages::GraphicsAddRemoveMessage>(
        [&](const framework::messages::GraphicsAddRemoveMessage& m) { parts.seen.push_back(m); });
    auto chunk = makeChunk(kSurfaceChunk);
    // A new factory for each case starts counting at slot 0 again.
    grelk::MakeChunkMesh refusing(std::make_shared<RefusingScenes>(c.refused));
    chunk->buildMesh(refusing);
    // Disconnected before the assertions, because a failing ASSERT returns at once and would leave
    // the handler pointing at a dead counter.
    parts.connection.disconnect();
    ASSERT_EQ(c.messages, parts.seen.size());
    for (const auto& message : parts.seen) {
      EXPECT_EQ(c.nodes, message.getNodes().size());
      for (const auto& node : message.getNodes()) EXPECT_NE(nullptr, node);
    }
  }
}

TEST_F(ChunkFixture, AStartedChunkThatMeshesToNothingTellsItsComponents) {
  auto chunk = makeChunk(kSurfaceChunk);
  chunk->start();
  std::vector<int> ids;
  // Both handlers add to one list, so the order is tested too: the node removal must come before
  // the body's.
  chunk->connect<framework::messages::RemoveNodeMessage>([&](const auto&) { ids.push_back(144); });
  chunk->connect<framework::messages::UnregisterBodyMessage>([&](const auto&) { ids.push_back(123); });
  // Carve everything away: the edit's rebuild meshes to nothing.
  chunk->carveSphere(Vector4d(20, 4, 4, 0), *mesher, 20.0);
  EXPECT_EQ(ids, (std::vector<int>{144, 123}));
  for (const auto& node : chunk->getLodNodes()) EXPECT_FALSE(node);
}

TEST_F(ChunkFixture, ShowLayersActivatesTheChosenLevels) {
  auto chunk = makeChunk(kSurfaceChunk);
  chunk->showLayers(2, 1);
  EXPECT_EQ(chunk->getShownLayer(), 1) << "nothing happens before the chunk has nodes";
  ASSERT_TRUE(chunk->buildMesh(*mesher));
  const auto& nodes = chunk->getLodNodes();
  // The codes 1, 2 and 4 stand for nodes 0, 1 and 2. Both named nodes become active, as needed
  // while two levels overlap, and the first code picks the current node.
  chunk->showLayers(2, 1);
  EXPECT_TRUE(nodes[0]->isActive());
  EXPECT_TRUE(nodes[1]->isActive());
  EXPECT_FALSE(nodes[2]->isActive());
  EXPECT_EQ(chunk->getCurrentNode(), nodes[1]);
  chunk->showLayers(4, 4);
  EXPECT_FALSE(nodes[0]->isActive());
  EXPECT_FALSE(nodes[1]->isActive());
  EXPECT_TRUE(nodes[2]->isActive());
  EXPECT_EQ(chunk->getCurrentNode(), nodes[2]);
  // The code 3 is still stored as the shown layer, although it selects no node. Callers cannot
  // turn the stored code into a node without checking it.
  chunk->showLayers(3, 0);  // no such code: the current node stays and is shown
  EXPECT_TRUE(nodes[2]->isActive());
  EXPECT_EQ(chunk->getShownLayer(), 3);
}

TEST_F(ChunkFixture, SurfaceSearchesWalkTheNearestColumnDownward) {
  auto chunk = makeChunk(kSurfaceChunk);
  Vector4d top;
  // The nearest column follows from 18.2 - 16 + 0.5 = 2.7, rounded to 3, and 3.1 + 0.5 = 3.6,
  // rounded to 4. The result is the chunk corner plus the sample index, (16 + 3, 3, 4), not the
  // sample's own position (18.5, 2.5, 3.5).
  ASSERT_TRUE(chunk->findTopSurface(Vector4d(18.2, 6, 3.1, 0), top));
  EXPECT_EQ(top, Vector4d(19, 3, 4, 0)) << "sample (3, 3, 4): air above, solid there";

  double previous = -1.0;
  Vector4d below;
  ASSERT_TRUE(chunk->findSurfaceBelow(Vector4d(18.2, 6, 3.1, 0), below, previous));
  // The same walk stops one step earlier: sample 4 has density 0.2 and is air, sample 3 has -0.8
  // and is solid.
  EXPECT_EQ(below, Vector4d(19, 4, 4, 0)) << "the last air sample above the surface";
  EXPECT_FALSE(chunk->findTopSurface(Vector4d(-50, 6, 3, 0), top)) << "a position outside the chunk";

  // A column solid from y 8 down has no top surface.
  for (int j = 0; j < 9; ++j) chunk->getDensityGrid()->at(3, j, 4).w = -1.0;
  EXPECT_FALSE(chunk->findTopSurface(Vector4d(18.2, 6, 3.1, 0), top));
}

TEST_F(ChunkFixture, BlocksNeedABlockLayerAndKeepPermanentBlocks) {
  auto chunk = makeChunk(kSurfaceChunk);
  EXPECT_FALSE(chunk->placeBlock(Vector4d(18, 5, 2, 0), *mesher, 1));
  // Give the chunk a block layer through its file.
  grelk::BlockStructure blocks(kSurfaceChunk);
  // Block (2, 5, 2) is the world cell (18, 5, 2), because the chunk's corner is at x 16. The file
  // must be written before the next makeChunk, which reads it.
  blocks.at(2, 5, 2).type = 7;
  grelk::writeChunkFile(chunk->getChunkFilePath(),
                        grelk::encodeChunkFile(true, chunk->getDensityGrid().get(), nullptr, &blocks, nullptr));
  auto loaded = makeChunk(kSurfaceChunk);
  ASSERT_TRUE(loaded->getBlockGrid());
  EXPECT_FALSE(loaded->removeBlock(Vector4d(18, 5, 2, 0), *mesher)) << "type 7 stays";
  EXPECT_EQ(loaded->getBlockGrid()->at(2, 5, 2).type, 7);
  EXPECT_FALSE(loaded->placeBlock(Vector4d(18, 5, 2, 0), *mesher, 1)) << "occupied";
  world->hasPlayer = true;
  world->player = Vector4d(19.2, 6.1, 3.3, 0);
  // The cell itself is free. It is refused because the player's position (19.2, 6.1, 3.3) falls
  // inside it, while the neighbouring cell at x 20 is accepted below.
  EXPECT_FALSE(loaded->placeBlock(Vector4d(19, 6, 3, 0), *mesher, 1)) << "the player stands there";
  EXPECT_TRUE(loaded->placeBlock(Vector4d(20, 6, 3, 0), *mesher, 200));
  EXPECT_TRUE(loaded->removeBlock(Vector4d(20, 6, 3, 0), *mesher));
  EXPECT_FALSE(loaded->placeBlock(Vector4d(99, 6, 3, 0), *mesher, 1)) << "outside the chunk";
}

// A loading chunk does not wait for the processing's answer about its area:
// however late it comes, the chunk-owned entity that stayed in the world is
// woken and the file's other entities join.
TEST_F(ChunkFixture, LoadingRestoresEntitiesButNotChunkOwnedOnesStillThere) {
  struct Case {
    const char* name;
    bool processingBusy;  // longer than any time-out would wait
    ChunkIndex chunk;
  };
  // The cases use different chunks because entities from the first stay in the processing. In a
  // shared chunk they would be found again and spoil the count of two.
  for (const Case& c : {Case{"answered at once", false, kSurfaceChunk}, Case{"answered late", true, kSurfaceChunk2}}) {
    SCOPED_TRACE(c.name);
    const Vector4d inside = framework::math::chunkCorner(c.chunk) + Vector4d(2, 2, 2, 0);
    // An entity that stayed in the world, chunk-owned, disabled.
    auto buddy = std::make_shared<framework::Entity>(inside, processing);
    buddy->setChunkOwned();
    processing->addEntityWithCallback(buddy, {}, true);
    buddy->setDisabled(true);
    // The buddy stays in the processing after this round ends, and its handlers with it. They
    // share ownership of the list, so a late message cannot write to a destroyed one.
    auto buddyMessages = std::make_shared<std::vector<int>>();
    buddy->connect<framework::messages::ReleasedMessage>([buddyMessages](const auto&) { buddyMessages->push_back(119); });
    buddy->connect<framework::messages::ActivateNodeMessage>([buddyMessages](const auto&) { buddyMessages->push_back(148); });

    // This is the stored copy of the buddy, at the same place and also chunk-owned. Adding it
    // would leave two of the same entity in the world, so it has to be dropped, while the plain
    // stone is added.
    auto storedBuddy = std::make_shared<framework::Entity>(inside, processing);
    storedBuddy->setChunkOwned();
    auto storedStone = std::make_shared<framework::Entity>(inside + Vector4d(1, 0, 0, 0), processing);
    world->storedEntities = {storedBuddy, storedStone};

    std::promise<void> release;
    if (c.processingBusy) {
      std::shared_future<void> released = release.get_future().share();
      // The job holds the processing worker until the promise is set, so the area query queued
      // behind it cannot be answered while the chunk loads. If makeChunk waited for the answer,
      // the test would hang here.
      processing->getWorker()->post([released] { released.wait(); });
    }
    auto chunk = makeChunk(c.chunk);  // returns without the answer
    release.set_value();
    // The answers are handled after makeChunk has returned, so they must be drained before the
    // entities are checked.
    drainAnswers();
    EXPECT_FALSE(buddy->isDisabled());
    EXPECT_EQ(*buddyMessages, (std::vector<int>{119, 148}));
    bool stoneAdded = false, storedBuddyAdded = false;
    for (const auto& e : processing->getEntityList()) {
      stoneAdded = stoneAdded || e == storedStone;
      storedBuddyAdded = storedBuddyAdded || e == storedBuddy;
    }
    EXPECT_TRUE(stoneAdded);
    EXPECT_FALSE(storedBuddyAdded);

    grelk::ChunkWorld::EntityList inChunk;
    ASSERT_TRUE(chunk->collectEntities(inChunk));
    EXPECT_EQ(inChunk.size(), 2u) << "the buddy and the stone; never the chunk itself";
  }
}

// The loading pass may add a chunk on the processing worker itself; its
// entity query must not wait for that same worker.
TEST_F(ChunkFixture, AChunkInitialisedOnTheProcessingWorkerStillFindsItsEntities) {
  auto buddy = std::make_shared<framework::Entity>(Vector4d(18, 2, 2, 0), processing);
  buddy->setChunkOwned();
  processing->addEntityWithCallback(buddy, {}, true);
  buddy->setDisabled(true);
  // Left uninitialised so that init can run inside the worker's own job below. A blocking query
  // there would wait for a job queued behind the one that is running.
  auto chunk = makeChunk(kSurfaceChunk, false);
  worldtest::LogCapture log;
  ASSERT_TRUE(processing->getWorker()->invokeAndWait([&] { chunk->init(); }));
  // The query's answer can only run once the init job has ended, so the buddy is checked after
  // draining.
  drainAnswers();
  EXPECT_FALSE(buddy->isDisabled()) << "the chunk-owned entity is back";
  EXPECT_FALSE(log.contains("no answer to the entity query"));
  EXPECT_TRUE(chunk->getDensityGrid());
}

}  // namespace
