// Terrain edits, neighbour remeshing and bridges through the grid: each
// edit must reach every chunk whose samples it touches (density, meshes,
// collision mesh, chunk file) and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "game/world/ChunkFile.h"
#include "tests/world/GridTestSupport.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using worldtest::GridFixture;

// Records where meshes and collision bodies are made.
class RecordingScenes : public worldtest::FakeSceneFactory {
 public:
  // Notes the corner before handing over to the fake factory, so every node request counts,
  // whatever its mesh holds. The set keeps one entry per corner, so several nodes for one chunk
  // still read as one rebuilt chunk.
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d& corner,
                                                                      const grelk::Meshbuilder& builder,
                                                                      bool rebuilding) override {
    nodeCorners.insert(corner);
    return FakeSceneFactory::createMeshNode(corner, builder, rebuilding);
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) override {
    // Empty collision meshes are left out, so a corner listed here has at least one triangle to
    // collide with. The look at the mesh has to come before the move below, which gives up
    // ownership.
    if (mesh && mesh->getNumTriangles() > 0) bodyCorners.insert(corner);
    return FakeSceneFactory::createTriangleMeshShape(corner, vector, std::move(mesh));
  }
  // Loading makes nodes and bodies too, so tests call this between loading and the edit to see
  // only what the edit made.
  void clear() {
    nodeCorners.clear();
    bodyCorners.clear();
  }
  std::set<Vector4d> nodeCorners;
  std::set<Vector4d> bodyCorners;
};

// Where the corners of chunks (4, 0, 0), (5, 0, 0), (4, 0, 1) and (5, 0, 1)
// meet, just at the island's surface (y 3.3).
const Vector4d kCorner(40.0, 3.3, 8.0, 0.0);

// Copies the density (w) of each sample, so the result stays as it was when the layer is edited
// later. A null layer gives an empty vector, which never equals that of a chunk with a layer.
std::vector<double> densities(const grelk::DensityLayer* layer) {
  std::vector<double> out;
  if (!layer) return out;
  for (int i = 0; i < grelk::kSampleCount; ++i) out.push_back((*layer)[i].w);
  return out;
}

// Leaves w out: in a sample it is the density, not a coordinate.
double distance(const Vector4d& a, const Vector4d& b) {
  return Vector4d(a.x - b.x, a.y - b.y, a.z - b.z, 0).length();
}

class EditTest : public GridFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the grid used below is its work. The factory is swapped
    // before a test loads any chunk, so no mesh escapes the recording.
    GridFixture::SetUp();
    scenes = recording = std::make_shared<RecordingScenes>();
    grid->setSceneFactory(recording);
  }

  // Chunks x 3..6, y -1..0, z -1..2: enough for the lookups around an edit
  // to walk the neighbourhood cube.
  std::vector<ChunkIndex> block() const { return indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0)); }

  struct Before {
    std::vector<double> terrain;
  };
  // Takes the old densities of all the given chunks by value. Chunks without terrain get an empty
  // vector, which checkSamples reads as air.
  std::map<ChunkIndex, Before> snapshot(const std::vector<ChunkIndex>& indices) {
    std::map<ChunkIndex, Before> out;
    for (const auto& index : indices) out[index] = {densities(chunkAt(index)->getDensityGrid().get())};
    return out;
  }

  // Every sample within the radius holds what `edit` makes of its old value;
  // every other sample is unchanged. Returns whether anything changed.
  bool checkSamples(const ChunkIndex& index, const std::vector<double>& before, const Vector4d& centre,
                    double radius, double (*edit)(double old, double depth)) {
    const auto chunk = chunkAt(index);
    const auto layer = chunk->getDensityGrid();
    // A chunk with no layer after the edit counts as unchanged.
    if (!layer) return false;
    bool changed = false;
    for (int i = 0; i < grelk::kSampleCount; ++i) {
      // Depth is how far the sample lies inside the sphere: positive inside, zero on its surface,
      // negative outside. With radius 2.0, a sample 0.5 from the centre has depth 1.5, so a crater
      // turns its -1.0 into 0.5.
      const double depth = radius - distance((*layer)[i], centre);
      // An empty snapshot means the chunk had no layer before, so its old samples count as air,
      // 1.0.
      const double old = before.empty() ? 1.0 : before[std::size_t(i)];
      const double expected = depth > 0.0 ? edit(old, depth) : old;
      EXPECT_DOUBLE_EQ((*layer)[i].w, expected) << index << " sample " << i;
      // A change is one of value, not of reach: carving a sample that already holds 1.0 lies
      // within the radius but does not count.
      if (expected != old) changed = true;
    }
    return changed;
  }

  // The chunk file holds the chunk's terrain as it is now.
  void checkChunkFile(const ChunkIndex& index) {
    const auto chunk = chunkAt(index);
    grelk::ChunkFileContents contents;
    // A failed ASSERT leaves only this helper, not the test that called it. The size check further
    // down must hold before the loop indexes both vectors.
    ASSERT_EQ(grelk::loadChunkFile(chunk->getChunkFilePath(), contents), grelk::ChunkFileLoad::Loaded) << index;
    ASSERT_TRUE(contents.hasTerrain);
    const auto now = densities(chunk->getDensityGrid().get());
    ASSERT_EQ(contents.terrain.size(), now.size());
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(contents.terrain[i], now[i], 1e-6) << index;
  }

  std::shared_ptr<RecordingScenes> recording;
};

TEST_F(EditTest, EachEditMessageReachesEveryChunkItTouches) {
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  const std::set<ChunkIndex> touched = {ChunkIndex(4, 0, 0, 0), ChunkIndex(5, 0, 0, 0), ChunkIndex(4, 0, 1, 0),
                                        ChunkIndex(5, 0, 1, 0)};

  // The send step captures the fixture and so needs std::function, while the edit rule captures
  // nothing and fits the plain function pointer that checkSamples takes.
  struct Case {
    const char* name;
    std::function<void()> send;
    double radius;
    double (*edit)(double old, double depth);
  };
  // The cases build on each other, as the chunks are loaded only once: the fill works on carved
  // ground and the crater on filled ground. A sample filled to -0.5 that lies 0.8 from the centre
  // ends at -0.5 + 1.2 = 0.7 after the crater.
  const Case cases[] = {
      {"carve", [&] { processing->send(framework::messages::CarveTerrainMessage(1.5, kCorner)); }, 1.5,
       [](double, double) { return 1.0; }},
      {"fill", [&] { processing->send(framework::messages::FillTerrainMessage(1.2, kCorner)); }, 1.2,
       [](double, double) { return -0.5; }},
      {"crater", [&] { processing->send(framework::messages::DigCraterMessage(2.0, kCorner)); }, 2.0,
       [](double old, double depth) { return old + depth; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With the files gone first, one that exists afterwards must have been written by this edit.
    // Removing a file that is not there is no error.
    for (const auto& index : indices) std::filesystem::remove(chunkAt(index)->getChunkFilePath());
    // Taken anew for each case, since the case before has already changed the terrain.
    const auto before = snapshot(indices);
    recording->clear();
    c.send();
    // The edits are carried out by queued jobs, so nothing may be read before these are done.
    ASSERT_TRUE(helper->waitForQueuedJobs());

    std::set<Vector4d> expectedCorners;
    for (const auto& index : indices) {
      const bool changed = checkSamples(index, before.at(index).terrain, kCorner, c.radius, c.edit);
      // Compared in both directions: a touched chunk that stayed the same fails just as an
      // untouched one that changed.
      EXPECT_EQ(changed, touched.count(index) != 0) << index;
      if (changed) {
        expectedCorners.insert(framework::math::chunkCorner(index));
        checkChunkFile(index);
      } else {
        EXPECT_FALSE(std::filesystem::exists(chunkAt(index)->getChunkFilePath())) << index;
      }
    }
    EXPECT_EQ(recording->nodeCorners, expectedCorners) << "meshes rebuilt exactly where the terrain changed";
    EXPECT_EQ(recording->bodyCorners, expectedCorners) << "collision meshes likewise";
  }
}

// The grid hears edits on the processing it was made with, even when the
// game state publishes another one: what was handed in wins.
TEST_F(EditTest, EditsAreHeardOnTheGridsOwnProcessingNotTheGameStates) {
  std::shared_ptr<framework::Processing> published = testsupport::makeProcessing();
  // Published before the grid is initialised, so a grid that took its processing from the game
  // state would pick this one and fail the test.
  grelk::Gamestate::get().setProcessing(published);
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  const ChunkIndex aimed(5, 0, 1, 0);  // the chunk holding kCorner
  published->send(framework::messages::DigCraterMessage(2.0, kCorner));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_EQ(chunkAt(aimed)->digs.load(), 0) << "an edit on a processing the grid was not given";
  // The same message on the grid's own processing shows that the zero above came from where it was
  // sent and not from a crater that digs nothing.
  processing->send(framework::messages::DigCraterMessage(2.0, kCorner));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_GT(chunkAt(aimed)->digs.load(), 0) << "the grid did not hear its own processing";
  // The game state outlives this test, so the fixture's processing goes back in before the other
  // one is ended.
  grelk::Gamestate::get().setProcessing(processing);
  testsupport::endProcessing(published);
}

TEST_F(EditTest, EditsAimedAtAChunkThatIsNotReadyChangeNothing) {
  {
    std::lock_guard<std::mutex> lock(unreadyIndices->mutex);
    // Has to be entered before the chunks are loaded, as the assertion after loading relies on it.
    unreadyIndices->indices.insert(ChunkIndex(5, 0, 1, 0));  // the chunk holding kCorner
  }
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  ASSERT_FALSE(chunkAt(ChunkIndex(5, 0, 1, 0))->isChunkReady());
  const auto before = snapshot(indices);
  recording->clear();
  // The same three edits that reach four chunks in the first test. Here the chunk holding their
  // centre is not ready, and the three ready ones around it must stay as they are too: the edit is
  // dropped whole, not applied in part.
  processing->send(framework::messages::CarveTerrainMessage(1.5, kCorner));
  processing->send(framework::messages::FillTerrainMessage(1.2, kCorner));
  processing->send(framework::messages::DigCraterMessage(2.0, kCorner));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  for (const auto& index : indices) {
    // Chunks without a layer compare as two empty vectors, so a layer that appeared by mistake
    // would show up as well.
    EXPECT_EQ(densities(chunkAt(index)->getDensityGrid().get()), before.at(index).terrain) << index;
    EXPECT_EQ(chunkAt(index)->digs.load(), 0) << index;
  }
  EXPECT_TRUE(recording->nodeCorners.empty());
}

TEST_F(EditTest, FillGivesAChunkWithoutTerrainALayer) {
  initGrid();
  const ChunkIndex air(4, 1, 0, 0);
  loadChunks({air});
  ASSERT_TRUE(chunkAt(air)->isChunkReady());
  ASSERT_FALSE(chunkAt(air)->getDensityGrid()) << "all air above the island";
  // With chunks 8 units wide this lies in (4, 1, 0): 35.5 / 8 gives 4, 11.5 / 8 gives 1 and 3.5 /
  // 8 gives 0. The sphere of 1.2 spans y 10.3 to 12.7 and stays within that chunk.
  const Vector4d centre(35.5, 11.5, 3.5, 0);
  processing->send(framework::messages::FillTerrainMessage(1.2, centre));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  const auto layer = chunkAt(air)->getDensityGrid();
  ASSERT_TRUE(layer);
  int filled = 0;
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    if (distance((*layer)[i], centre) < 1.2) {
      EXPECT_EQ((*layer)[i].w, -0.5) << "sample " << i;
      ++filled;
    } else {
      EXPECT_GT((*layer)[i].w, 0.0) << "the rest is the island's air: sample " << i;
    }
  }
  // Without this the loop would also pass if the sphere had missed every sample.
  EXPECT_GT(filled, 0);
  checkChunkFile(air);
}

// Counts dig calls per chunk, not changed samples, and the reach in chunks is wider than the
// sphere. At 2.0 the sphere ends at x 37.5, still inside chunk 4, yet chunks 5 and 6 are dug as
// well; 9.0 adds chunk 7 and 18.0 adds chunk 8.
TEST_F(EditTest, CraterReachGrowsWithItsRadius) {
  initGrid();
  std::vector<ChunkIndex> row;
  // The row runs two chunks past the furthest expected one, x 8, so a reach that is too long is
  // noticed.
  for (int x = 4; x <= 10; ++x) row.emplace_back(x, 0, 0, 0);
  loadChunks(row);
  const Vector4d centre(35.5, 3.3, 3.5, 0);  // in chunk (4, 0, 0)
  struct Case {
    double factor;
    int lastReached;  // chunks x = 4 .. lastReached are dug
  };
  for (const Case& c : {Case{2.0, 6}, Case{9.0, 7}, Case{18.0, 8}}) {
    std::vector<int> before;
    // The dig counters keep growing from case to case, so only the difference is compared.
    for (const auto& index : row) before.push_back(chunkAt(index)->digs.load());
    processing->send(framework::messages::DigCraterMessage(c.factor, centre));
    ASSERT_TRUE(helper->waitForQueuedJobs());
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int dug = chunkAt(row[i])->digs.load() - before[i];
      EXPECT_EQ(dug, row[i].x <= c.lastReached ? 1 : 0) << "factor " << c.factor << " chunk " << row[i];
    }
  }
}

TEST_F(EditTest, AnEntityNoticeRecordsARenewPointAndRemeshesTheNeighbours) {
  const ChunkIndex noIsland(6, 0, 2, 0);
  // A null entry leaves this chunk without an island. It must be set before loading, and the chunk
  // lies outside the palm's neighbourhood, so it plays no part until the stray entity below.
  islands->perChunk[noIsland] = nullptr;
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  recording->clear();

  auto palm = std::make_shared<framework::Entity>(Vector4d(35.5, 3.5, 3.5, 0), processing);
  processing->send(framework::messages::GridEntityMessage(palm));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  {
    std::lock_guard<std::mutex> lock(islands->mutex);
    ASSERT_EQ(islands->renewed.size(), 1u);
    EXPECT_EQ(islands->renewed[0].island, islands->island.get());
    EXPECT_EQ(islands->renewed[0].position, palm->getPosition());
  }
  // The ready chunks within one of (4, 0, 0) that have a surface to show.
  std::set<Vector4d> expected;
  for (const auto& index : indices) {
    // The palm at (35.5, 3.5, 3.5) stands in chunk (4, 0, 0), so x 3 to 5 and z -1 to 1 qualify,
    // nine chunks at y 0. The block's x 6 and z 2 are there to catch remeshing that goes too far.
    const bool near = std::abs(index.x - 4) <= 1 && std::abs(index.z) <= 1;
    if (index.y == 0 && near) expected.insert(framework::math::chunkCorner(index));
  }
  EXPECT_EQ(recording->nodeCorners, expected);

  recording->clear();
  // Two entities that must be ignored: this one stands in a loaded chunk that has no island, the
  // next at x 500, where no chunk is loaded.
  auto stray = std::make_shared<framework::Entity>(framework::math::chunkCorner(noIsland) + Vector4d(2, 3, 2, 0), processing);
  processing->send(framework::messages::GridEntityMessage(stray));
  auto outside = std::make_shared<framework::Entity>(Vector4d(500, 3, 3, 0), processing);
  processing->send(framework::messages::GridEntityMessage(outside));
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_TRUE(recording->nodeCorners.empty()) << "no island, or no chunk: nothing to do";
  std::lock_guard<std::mutex> lock(islands->mutex);
  // Still just the palm's renew point from the first half.
  EXPECT_EQ(islands->renewed.size(), 1u);
}

TEST_F(EditTest, BridgesFillTheLowerLayerOfEveryChunkInTheirBox) {
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  recording->clear();

  // Density everywhere above air: nothing to add, but the layer appears.
  grid->buildBridge(Vector4d(33, 2, 1, 0), Vector4d(38, 2, 1, 0),
                    [](const Vector4d&, const Vector4d&, const Vector4d&) { return 5.0; });
  ASSERT_TRUE(helper->waitForQueuedJobs());
  ChunkIndex low, high;
  // The box comes from the game's own function, so this part checks that layers appear exactly
  // inside that box, not how the box is worked out.
  ASSERT_TRUE(grelk::bridgeChunkBox(Vector4d(33, 2, 1, 0), Vector4d(38, 2, 1, 0), low, high));
  for (const auto& index : indices) {
    const bool inBox = index.x >= low.x && index.x <= high.x && index.y >= low.y && index.y <= high.y &&
                       index.z >= low.z && index.z <= high.z;
    const auto lower = chunkAt(index)->getLowerDensityGrid();
    EXPECT_EQ(bool(lower), inBox) << index;
    if (lower) {
      EXPECT_EQ(densities(lower.get()), std::vector<double>(grelk::kSampleCount, 1.0));
    }
  }
  EXPECT_TRUE(recording->nodeCorners.empty()) << "no change, no rebuild";

  // A slab at y 1.5 .. 2.5 from x 33 to 38: only the chunk (4, 0, 0) holds
  // samples inside it.
  const auto slab = [](const Vector4d& a, const Vector4d& b, const Vector4d& p) {
    const bool inside = p.x >= a.x && p.x <= b.x && std::abs(p.y - a.y) <= 0.5 && std::abs(p.z - a.z) <= 0.5;
    // Outside the slab 2.0 is above air, so those samples must keep their 1.0.
    return inside ? -1.0 : 2.0;
  };
  grid->buildBridge(Vector4d(33, 2, 1.5, 0), Vector4d(38, 2, 1.5, 0), slab);
  ASSERT_TRUE(helper->waitForQueuedJobs());
  const auto lower = chunkAt(ChunkIndex(4, 0, 0, 0))->getLowerDensityGrid();
  ASSERT_TRUE(lower);
  int solid = 0;
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    const Vector4d& s = (*lower)[i];
    // The slab again in plain numbers, with its edges included: x 33 to 38, y 1.5 to 2.5, z 1.0 to
    // 2.0.
    const bool inside = s.x >= 33 && s.x <= 38 && std::abs(s.y - 2) <= 0.5 && std::abs(s.z - 1.5) <= 0.5;
    EXPECT_EQ(s.w, inside ? -1.0 : 1.0) << "sample " << i;
    solid += inside;
  }
  EXPECT_GT(solid, 0);
  // Having a lower layer is no reason to rebuild: only the chunk whose samples changed gets new
  // nodes.
  EXPECT_EQ(recording->nodeCorners, (std::set<Vector4d>{framework::math::chunkCorner(ChunkIndex(4, 0, 0, 0))}));
}

TEST_F(EditTest, TheLanHostsTerrainReplacesALoadedChunksAndRebuildsItOnly) {
  initGrid();
  const auto indices = block();
  loadChunks(indices);
  const ChunkIndex target(4, 0, 0, 0);
  const auto layerBefore = chunkAt(target)->getDensityGrid();
  ASSERT_TRUE(layerBefore);
  // A full copy, not another pointer to the layer, so the old positions survive even if the
  // terrain is replaced in place.
  const grelk::DensityLayer positions = *layerBefore;
  const auto before = snapshot(indices);
  recording->clear();

  // Solid where the host's samples alternate; the grid's sample positions stay.
  const auto hostTerrain = [](grelk::DensityLayer& layer) {
    // Writes only w, and in a pattern no generated terrain would match by chance, so a sample left
    // out or put in the wrong place is found.
    for (int i = 0; i < grelk::kSampleCount; ++i) layer[i].w = i % 2 == 0 ? -2.5 : 3.0;
  };
  grid->takeRemoteTerrain(target, hostTerrain);
  // A chunk this game has not loaded is left alone (and not made).
  grid->takeRemoteTerrain(ChunkIndex(40, 0, 0, 0), hostTerrain);
  ASSERT_TRUE(helper->waitForQueuedJobs());

  const auto layer = chunkAt(target)->getDensityGrid();
  ASSERT_TRUE(layer);
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    EXPECT_EQ((*layer)[i].w, i % 2 == 0 ? -2.5 : 3.0) << "sample " << i;
    // The densities are meant to differ, so w is set to 0 on both sides and only the positions
    // count.
    EXPECT_EQ(Vector4d((*layer)[i].x, (*layer)[i].y, (*layer)[i].z, 0),
              Vector4d(positions[i].x, positions[i].y, positions[i].z, 0))
        << "sample " << i;
  }
  EXPECT_TRUE(chunkAt(target)->isChunkReady());
  for (const auto& index : indices) {
    if (index == target) continue;
    EXPECT_EQ(densities(chunkAt(index)->getDensityGrid().get()), before.at(index).terrain) << index;
  }
  // The count would be one higher if the call for (40, 0, 0) had made a chunk.
  EXPECT_EQ(helper->getLoadedIndices().size(), indices.size());
  EXPECT_EQ(recording->nodeCorners, (std::set<Vector4d>{framework::math::chunkCorner(target)}));
}

// ---------------------------------------------------------------- one chunk

using worldtest::kAirChunk;
using worldtest::kSurfaceChunk;
// The tests on a chunk without terrain add 8 to y, one chunk height, to reach the same spot in
// kAirChunk.
const Vector4d kInSurfaceChunk(19.0, 2.0, 3.0, 0.0);

// Calls the edits directly on a single chunk, with no grid or messages between, so results are
// read as soon as the call returns.
class SphereEditTest : public worldtest::ChunkFixture {
 protected:
  // Edit notices (205) sent while the callable runs.
  int noticesDuring(const std::function<void()>& run) {
    int notices = 0;
    // The handler writes to a local variable, so the connection must be cut before this function
    // returns. Only notices that arrive while run is going on are counted.
    auto connection = processing->getDispatcher().connect<framework::messages::TerrainDugMessage>(
        [&](const framework::messages::TerrainDugMessage&) { ++notices; });
    run();
    connection.disconnect();
    return notices;
  }
  // A lower (bridge) layer, solid everywhere.
  void giveSolidLowerLayer(grelk::GridChunkMarchingCubes& chunk) {
    // Creates the layer first, since the loop writes through its pointer.
    chunk.createLowerGrid();
    for (int i = 0; i < grelk::kSampleCount; ++i) (*chunk.getLowerDensityGrid())[i].w = -1.0;
  }
};

// The three edits change the bridge layer exactly as the terrain.
TEST_F(SphereEditTest, EveryEditTreatsTheLowerLayerAsTheTerrain) {
  struct Case {
    const char* name;
    // The three edits share one signature, so a single member pointer can stand for each of them.
    bool (grelk::GridChunkMarchingCubes::*edit)(const Vector4d&, grelk::MakeChunkMesh&, double);
    double (*value)(double old, double depth);
  };
  const Case cases[] = {
      {"fill", &grelk::GridChunkMarchingCubes::fillSphere, [](double, double) { return -0.5; }},
      {"carve", &grelk::GridChunkMarchingCubes::carveSphere, [](double, double) { return 1.0; }},
      {"crater", &grelk::GridChunkMarchingCubes::dig, [](double old, double depth) { return old + depth; }},
  };
  const double radius = 1.2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chunk = makeChunk(kSurfaceChunk);
    giveSolidLowerLayer(*chunk);
    const std::vector<double> terrainBefore = densities(chunk->getDensityGrid().get());
    const std::vector<double> lowerBefore = densities(chunk->getLowerDensityGrid().get());
    ASSERT_TRUE(((*chunk).*c.edit)(kInSurfaceChunk, *mesher, radius));
    int inside = 0;
    for (const auto& [layer, before] : {std::make_pair(chunk->getDensityGrid(), terrainBefore),
                                        std::make_pair(chunk->getLowerDensityGrid(), lowerBefore)}) {
      for (int i = 0; i < grelk::kSampleCount; ++i) {
        // A sample half a unit off on each axis is about 0.87 away and has depth 0.33, so the
        // crater lifts a solid -1.0 in the lower layer to about -0.67.
        const double depth = radius - distance((*layer)[i], kInSurfaceChunk);
        const double old = before[std::size_t(i)];
        EXPECT_DOUBLE_EQ((*layer)[i].w, depth > 0.0 ? c.value(old, depth) : old) << "sample " << i;
        inside += depth > 0.0;
      }
    }
    EXPECT_EQ(inside, 2 * 8) << "the sphere holds the 8 samples around its centre in each layer";
    std::filesystem::remove(chunk->getChunkFilePath());
  }
}

// What each edit writes, rebuilds and announces when it changes nothing,
// reaches no sample, or finds only the bridge layer.
TEST_F(SphereEditTest, EachEditKeepsItsOwnRulesForNoticesAndRebuilds) {
  struct Case {
    const char* name;
    ChunkIndex index;
    bool lowerLayer;
    std::function<void(grelk::GridChunkMarchingCubes&, grelk::MakeChunkMesh&)> before;
    std::function<bool(grelk::GridChunkMarchingCubes&, grelk::MakeChunkMesh&)> edit;
    // In these cases the notice depends on the chunk having terrain, not on a change: both fills
    // and the crater that alter nothing still send one, while edits of the bridge layer alone send
    // none.
    int notices;
    // Stands for both the chunk update and the chunk file, which are expected together or not at
    // all.
    bool rebuilt;
    bool dirty;  // left to be written when the chunk is saved
    // Only the crater that really changes something updates the surroundings of the player; a
    // carve of the same layer does not.
    int aroundPlayer;
  };
  using Chunk = grelk::GridChunkMarchingCubes;
  using Mesher = grelk::MakeChunkMesh;
  const auto nothing = [](Chunk&, Mesher&) {};
  // Filling twice writes -0.5 over -0.5: no rebuild, but the chunk is left dirty. With radius 0.1
  // no sample is reached, so the chunk does not become dirty either.
  const Case cases[] = {
      {"fill over filled samples", kSurfaceChunk, false,
       [](Chunk& c, Mesher& m) { c.fillSphere(kInSurfaceChunk, m, 1.5); },
       [](Chunk& c, Mesher& m) { return c.fillSphere(kInSurfaceChunk, m, 1.5); }, 1, false, true, 0},
      {"fill reaching no sample", kSurfaceChunk, false, nothing,
       [](Chunk& c, Mesher& m) { return c.fillSphere(kInSurfaceChunk, m, 0.1); }, 1, false, false, 0},
      {"crater reaching no sample", kSurfaceChunk, false, nothing,
       [](Chunk& c, Mesher& m) { return c.dig(kInSurfaceChunk, m, 0.1); }, 1, false, false, 0},
      {"carve of the bridge layer alone", kAirChunk, true, nothing,
       [](Chunk& c, Mesher& m) { return c.carveSphere(kInSurfaceChunk + Vector4d(0, 8, 0, 0), m, 1.5); }, 0, true,
       false, 0},
      {"crater in the bridge layer alone", kAirChunk, true, nothing,
       [](Chunk& c, Mesher& m) { return c.dig(kInSurfaceChunk + Vector4d(0, 8, 0, 0), m, 1.5); }, 0, true, false,
       1},
      {"carve of carved bridge samples", kAirChunk, true,
       [](Chunk& c, Mesher& m) { c.carveSphere(kInSurfaceChunk + Vector4d(0, 8, 0, 0), m, 1.5); },
       [](Chunk& c, Mesher& m) { return c.carveSphere(kInSurfaceChunk + Vector4d(0, 8, 0, 0), m, 1.5); }, 0, false,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chunk = makeChunk(c.index);
    ASSERT_EQ(bool(chunk->getDensityGrid()), c.index == kSurfaceChunk);
    if (c.lowerLayer) giveSolidLowerLayer(*chunk);
    c.before(*chunk, *mesher);
    // Done after the preparing edit, which may have written a file of its own, and before the
    // counters are read, so only the edit under test is measured.
    std::filesystem::remove(chunk->getChunkFilePath());
    const int updates = world->chunkUpdates;
    const int aroundPlayer = world->aroundPlayerUpdates;
    bool result = false;
    EXPECT_EQ(noticesDuring([&] { result = c.edit(*chunk, *mesher); }), c.notices);
    // The edits report true even where nothing changed, so the result does not tell whether the
    // chunk was rebuilt.
    EXPECT_TRUE(result);
    EXPECT_EQ(world->chunkUpdates - updates, c.rebuilt ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(chunk->getChunkFilePath()), c.rebuilt) << "written with the rebuild";
    EXPECT_EQ(chunk->isDirty(), c.dirty);
    EXPECT_EQ(world->aroundPlayerUpdates - aroundPlayer, c.aroundPlayer);
    std::filesystem::remove(chunk->getChunkFilePath());
  }
}

// Every edit that changes a chunk's surface gives it new nodes, which show
// the layers the old ones showed: left as they came, none was active and
// the chunk vanished from the view after the edit (the start room lost its
// floor and walls to the tunnel dug through them).
TEST_F(SphereEditTest, AnEditedChunkShowsItsNewNodesAtTheLayersItShowed) {
  using Chunk = grelk::GridChunkMarchingCubes;
  using Mesher = grelk::MakeChunkMesh;
  struct Edit {
    const char* name;
    bool (Chunk::*edit)(const Vector4d&, Mesher&, double);
  };
  const Edit edits[] = {{"fill", &Chunk::fillSphere}, {"carve", &Chunk::carveSphere}, {"crater", &Chunk::dig}};
  // These are layer codes, not slot numbers: they go up to 4 while the slots end at 3, hence the
  // conversion below. The last pair shows two layers at once.
  const std::pair<int, int> layerChoices[] = {{1, 0}, {2, 0}, {4, 0}, {2, 1}};
  for (const Edit& e : edits) {
    for (const auto& [first, second] : layerChoices) {
      SCOPED_TRACE(std::string(e.name) + ", layers " + std::to_string(first) + " and " + std::to_string(second));
      auto chunk = makeChunk(kSurfaceChunk);
      // The chunk needs nodes and a choice of layers before the edit, or there would be nothing to
      // carry over.
      ASSERT_TRUE(chunk->applyMeshes(*mesher));
      chunk->showLayers(first, second);
      const auto before = chunk->getLodNodes();
      ASSERT_TRUE(((*chunk).*e.edit)(kInSurfaceChunk, *mesher, 1.5));
      const auto after = chunk->getLodNodes();
      const int shown = grelk::slotOfLayerCode(first);
      const int alsoShown = grelk::slotOfLayerCode(second);
      ASSERT_NE(after[shown], nullptr);
      // If the old node were still in place, the checks on active nodes would pass without proving
      // anything.
      ASSERT_NE(after[shown], before[shown]) << "the edit made new nodes";
      EXPECT_EQ(chunk->getCurrentNode(), after[shown]);
      for (int slot = 0; slot < 4; ++slot) {
        // A slot may have no node, so only filled ones are checked; the one that must be filled
        // was asserted above.
        if (after[slot]) {
          EXPECT_EQ(after[slot]->isActive(), slot == shown || slot == alsoShown) << "slot " << slot;
        }
      }
      std::filesystem::remove(chunk->getChunkFilePath());
    }
  }
}

}  // namespace
