// Starting, saving and continuing a game in a headless World (null driver):
// the chunks around the start are made, the world's files are written at
// the stop, and a "--continue" run brings its entities and level back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "app/GameRunTestSupport.h"
#include "framework/Entity.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/InventoryFamilies.h"
#include "framework/physics/BodyCreation.h"
#include "framework/physics/BulletShape.h"
#include "game/app/GameStart.h"
#include "game/app/GameStartLinks.h"
#include "game/app/GameStartStandIns.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/saving/EntityKinds.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/Island.h"
#include "game/world/SkyDome.h"
#include "game/world/TerraGen.h"
#include "tests/support/WaitFor.h"
#include "world/RecordTestSupport.h"

namespace {

using framework::Vector4d;
using grelk::ChunkIndex;

// Stand-in players that also note what happened to them, in order.
class NotingPlayers : public grelk::StandInPlayers {
 public:
  EntityPtr createStartingItem(std::uint32_t itemType) override {
    note("item " + std::to_string(itemType));
    auto item = std::make_shared<framework::Entity>(Vector4d(), nullptr);
    return item;
  }
  bool loadPlayerFile(const EntityPtr& player, const std::string& path) override {
    note("player file");
    return StandInPlayers::loadPlayerFile(player, path);
  }
  std::vector<std::string> notes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Notes;
  }

 private:
  void note(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Notes.push_back(what);
  }
  mutable std::mutex m_Lock;
  std::vector<std::string> m_Notes;
};

class GameStartTest : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    installed.emplace(kinds);
    prepareStart();
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    installed.reset();
  }

  void prepareStart() {
    players = std::make_shared<NotingPlayers>();
    GameRunFixture::prepareStart(players);
  }

  void endRun() {
    GameRunFixture::endRun();
    prepareStart();
  }

  // The islands in the world: each middle with its shape, which is drawn at
  // random when an island is made and read back when it is loaded.
  using IslandShapes = std::map<Vector4d, std::tuple<double, double, double>>;
  IslandShapes islandShapes() {
    IslandShapes shapes;
    for (const auto& entity : entitiesOfType(grelk::Island::kSceneType)) {
      if (const auto* island = dynamic_cast<const grelk::Island*>(entity.get())) {
        shapes[island->getMiddlePosition()] = {island->getRandomOctaves(), island->getPersistence(), island->getScale()};
      }
    }
    return shapes;
  }

  std::shared_ptr<recordtest::FakeKinds> kinds = std::make_shared<recordtest::FakeKinds>();
  std::optional<grelk::InstalledEntityKinds> installed;
  std::shared_ptr<NotingPlayers> players;
};

// The chunks within one of the start chunk: all there, meshed, and the
// number of them that got a collision body.
struct StartRegion {
  int loaded = 0;
  int meshed = 0;
  int withBodies = 0;
};

// Visits the loaded chunks within one of the start chunk, on the chunk
// helper's worker.
void forEachStartChunk(grelk::GridChunkHelper& helper,
                       const std::function<void(const grelk::GridChunkMarchingCubes&)>& visit) {
  const ChunkIndex centre = framework::math::worldToChunkIndex(grelk::GameStart::kStartPosition);
  helper.getWorker()->invokeAndWait([&] {
    for (int x = -1; x <= 1; ++x) {
      for (int y = -1; y <= 1; ++y) {
        for (int z = -1; z <= 1; ++z) {
          const auto chunk = helper.findChunk(ChunkIndex(centre.x + x, centre.y + y, centre.z + z, 0));
          if (chunk) visit(*chunk);
        }
      }
    }
  });
}

StartRegion inspectStartRegion(grelk::GridChunkHelper& helper) {
  StartRegion region;
  forEachStartChunk(helper, [&](const grelk::GridChunkMarchingCubes& chunk) {
    ++region.loaded;
    if (chunk.isMeshed()) ++region.meshed;
    if (chunk.getPhysicsComponent()) ++region.withBodies;
  });
  return region;
}

// Waits until the 27 chunks around the start are loaded and meshed; when
// they are not, says what there was and what still waited to be loaded.
testing::AssertionResult waitForStartRegion(grelk::GridChunkHelper& helper, StartRegion& region) {
  if (testsupport::waitFor([&] {
        region = inspectStartRegion(helper);
        return region.meshed == 27;
      })) {
    return testing::AssertionSuccess();
  }
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "loaded " << region.loaded << ", meshed " << region.meshed << "; pending:";
  for (const ChunkIndex& index : helper.getPendingIndices()) failure << " " << index;
  return failure;
}

testing::AssertionResult waitForStartRegion(grelk::GridChunkHelper& helper) {
  StartRegion region;
  return waitForStartRegion(helper, region);
}

// The terrain samples of the chunks around the start, by their whole-unit
// positions (samples lie one unit apart at the finest level of detail).
class StartSamples {
 public:
  // Ordered by column first, so that a column's samples lie together.
  using Key = std::tuple<long, long, long>;  // x, z, y

  static StartSamples read(grelk::GridChunkHelper& helper) {
    StartSamples samples;
    forEachStartChunk(helper, [&](const grelk::GridChunkMarchingCubes& chunk) {
      const auto layer = chunk.getDensityGrid();
      if (!layer) return;
      for (int i = 0; i < grelk::kSampleCount; ++i) samples.m_Density[keyOf((*layer)[i])] = (*layer)[i].w;
    });
    return samples;
  }

  static Key keyOf(const Vector4d& p) { return Key(std::lround(p.x), std::lround(p.z), std::lround(p.y)); }

  std::optional<double> at(const Vector4d& p) const {
    const auto found = m_Density.find(keyOf(p));
    if (found == m_Density.end()) return std::nullopt;
    return found->second;
  }

  // Whether the four neighbouring columns have their surface at the same
  // height.
  bool isLevelAround(const Vector4d& surface) const {
    const long x = std::lround(surface.x), z = std::lround(surface.z);
    for (const auto& [dx, dz] : {std::pair{1L, 0L}, std::pair{-1L, 0L}, std::pair{0L, 1L}, std::pair{0L, -1L}}) {
      const auto next = surfaceOf(x + dx, z + dz);
      if (!next || next->y != surface.y) return false;
    }
    return true;
  }

  // The highest solid sample of a column with two samples of air above it.
  std::optional<Vector4d> surfaceOf(long x, long z) const {
    const auto first = m_Density.lower_bound(Key(x, z, std::numeric_limits<long>::min()));
    const auto last = m_Density.upper_bound(Key(x, z, std::numeric_limits<long>::max()));
    // From the top of the column down: the first solid sample with air above.
    for (auto it = std::make_reverse_iterator(last); it != std::make_reverse_iterator(first); ++it) {
      if (it->second >= 0.0) continue;
      const Vector4d p(double(x), double(std::get<2>(it->first)), double(z), 0.0);
      const auto above = at(p + Vector4d(0, 1, 0, 0)), twoAbove = at(p + Vector4d(0, 2, 0, 0));
      if (above && twoAbove && *above > 0.0 && *twoAbove > 0.0) return p;
    }
    return std::nullopt;
  }

 private:
  std::map<Key, double> m_Density;
};

TEST_F(GameStartTest, ANewWorldIsBuiltAroundTheStartAndComesBackOnContinue) {
  startWorld();
  bus()->send(grelk::NewGameMessage("Alpha"));
  ASSERT_TRUE(waitForStarts(1));

  std::shared_ptr<grelk::Grid> grid = start->getGrid();
  ASSERT_NE(nullptr, grid);
  StartRegion region;
  ASSERT_TRUE(waitForStartRegion(*grid->getChunkHelper(), region));
  EXPECT_GT(region.withBodies, 0) << "the terrain around the start has collision meshes";

  // One entity marked for the world file, one standing in a chunk.
  auto marked = std::make_shared<recordtest::SavedEntity>(12, Vector4d(14.0, -1.0, 1.0, 0.0));
  marked->setSaveMarked();
  auto inChunk = std::make_shared<recordtest::SavedEntity>(202, Vector4d(12.0, -1.0, -1.0, 0.0));
  world->addEntity(marked);
  world->addEntity(inChunk);
  // The start mission puts a storehouse (also of type 12) on the island:
  // the test's own entities are the ones at their places.
  const Vector4d markedAt(14.0, -1.0, 1.0, 0.0), inChunkAt(12.0, -1.0, -1.0, 0.0);
  const auto savedOfType = [this, markedAt, inChunkAt](unsigned type) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& e : entitiesOfType(type)) {
      if (e->getPosition() == markedAt || e->getPosition() == inChunkAt) found.push_back(e);
    }
    return found;
  };
  ASSERT_TRUE(waitFor([&] { return savedOfType(12).size() == 1 && savedOfType(202).size() == 1; }));
  const std::shared_ptr<grelk::TerraGen> firstTerrain = start->getTerrainGenerator();
  const IslandShapes firstIslands = islandShapes();
  ASSERT_FALSE(firstIslands.empty()) << "the start area lies on islands";
  const std::string worldFolder = folder / "saves/Alpha";
  endRun();

  for (const char* file : {"world.dat", "level.dat", "player.dat", "islands.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(worldFolder + "/" + file)) << file;
  }
  const auto levelBytes = apptest::readFile(worldFolder + "/level.dat");

  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  ASSERT_TRUE(waitFor([&] { return savedOfType(12).size() == 1; })) << "the world file's entity is back";
  EXPECT_EQ(Vector4d(14.0, -1.0, 1.0, 0.0), savedOfType(12).front()->getPosition());
  ASSERT_TRUE(waitFor([&] { return savedOfType(202).size() == 1; }))
      << "the chunk's entity is back";
  EXPECT_EQ(Vector4d(12.0, -1.0, -1.0, 0.0), savedOfType(202).front()->getPosition());

  EXPECT_EQ(levelBytes, apptest::readFile(worldFolder + "/level.dat"));
  const std::shared_ptr<grelk::TerraGen> secondTerrain = start->getTerrainGenerator();
  const IslandShapes secondIslands = islandShapes();
  for (const auto& [middle, shape] : firstIslands) {
    const auto found = secondIslands.find(middle);
    ASSERT_NE(found, secondIslands.end()) << "the island at " << middle << " is back";
    EXPECT_EQ(found->second, shape) << "the island at " << middle << " keeps its shape";
  }
  for (const Vector4d& p : {Vector4d(13, -1.5, 0, 0), Vector4d(-40, 3, 17, 0), Vector4d(250, -8, -90, 0)}) {
    EXPECT_EQ(firstTerrain->getDensity(p), secondTerrain->getDensity(p)) << "the level's terrain is the same";
  }
  EXPECT_EQ("Alpha", grelk::Gamestate::get().getGameData()->getWorldName());
}

TEST_F(GameStartTest, ABodyDroppedOnTheIslandRestsOnItsTerrainAndACarvedHoleIsBackOnContinue) {
  startWorld();
  bus()->send(grelk::NewGameMessage("Delta"));
  ASSERT_TRUE(waitForStarts(1));
  std::shared_ptr<grelk::GridChunkHelper> helper = start->getGrid()->getChunkHelper();
  ASSERT_TRUE(waitForStartRegion(*helper));

  // Two level places on the start island: one to drop a crate on, one to
  // carve.
  const StartSamples samples = StartSamples::read(*helper);
  std::vector<Vector4d> surfaces;
  for (long x = 2; x <= 22 && surfaces.size() < 2; ++x) {
    for (long z = -6; z <= 14 && surfaces.size() < 2; ++z) {
      const auto surface = samples.surfaceOf(x, z);
      if (surface && samples.isLevelAround(*surface) &&
          (surfaces.empty() || std::abs(surfaces.front().x - x) + std::abs(surfaces.front().z - z) >= 4)) {
        surfaces.push_back(*surface);
      }
    }
  }
  ASSERT_EQ(2u, surfaces.size()) << "the start island has terrain near the start";
  const Vector4d ground = surfaces[0], hole = surfaces[1];

  // A crate dropped from four units up falls, and comes to rest on the
  // terrain's collision mesh: between the last solid sample and the first
  // two of air. (A ball would roll down the island's slopes.)
  const Vector4d drop = ground + Vector4d(0, 4, 0, 0);
  auto crate = std::make_shared<framework::Entity>(drop, nullptr);
  crate->setSceneType(3);
  const PhysicsComponentPtr body = createBoxPhysics(drop, Vector4d(1, 1, 1, 0), 1.0, 1, 1);
  ASSERT_NE(nullptr, body);
  // Rough enough not to slide on what is left of the slope (the body is not
  // in the physics world yet).
  static_cast<framework::bullet::BulletShape&>(*body).get()->setFriction(2.0f);
  crate->addComponent(body);
  world->addEntity(crate);
  const auto speed = [&] {
    double length = 0.0;
    onWorld([&] { length = static_cast<framework::bullet::BulletShape&>(*body).get()->getLinearVelocity().length(); });
    return length;
  };
  ASSERT_TRUE(waitFor([&] { return crate->getPosition().y < drop.y - 1.0; })) << "the crate falls";
  ASSERT_TRUE(waitFor([&] { return speed() < 0.01 && crate->getPosition().y < drop.y - 1.0; }))
      << "the crate comes to rest, at " << crate->getPosition().y;
  EXPECT_GT(crate->getPosition().y, ground.y) << "the crate lies on the terrain, not in it";
  EXPECT_LT(crate->getPosition().y, ground.y + 2.0) << "the crate lies on the terrain";
  // It may tip over as it lands, but stays where it fell.
  EXPECT_NEAR(crate->getPosition().x, ground.x, 2.5);
  EXPECT_NEAR(crate->getPosition().z, ground.z, 2.5);

  // Carving at the other column's surface empties its samples, and the
  // chunk keeps the hole through a save and a "--continue" start.
  ASSERT_LT(*samples.at(hole), 0.0) << "generated terrain is solid there; only the saved chunk has the hole";
  bus()->send(framework::messages::CarveTerrainMessage(1.5, hole));
  ASSERT_TRUE(waitFor([&] { return StartSamples::read(*helper).at(hole) == 1.0; })) << "the carve reached the chunk";
  helper.reset();
  endRun();

  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  helper = start->getGrid()->getChunkHelper();
  ASSERT_TRUE(waitForStartRegion(*helper));
  const StartSamples after = StartSamples::read(*helper);
  EXPECT_EQ(std::optional<double>(1.0), after.at(hole)) << "the carved hole is back";
  EXPECT_EQ(samples.at(ground), after.at(ground)) << "untouched terrain is as it was";
}

// Chunk nodes and bodies made slowly, as on a machine too busy to keep up:
// the chunk helper's worker takes its time over every chunk.
class SlowChunkScenes : public grelk::ChunkSceneFactory {
 public:
  explicit SlowChunkScenes(std::shared_ptr<grelk::ChunkSceneFactory> inner) : m_Inner(std::move(inner)) {}
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d& corner,
                                                                      const grelk::Meshbuilder& builder,
                                                                      bool rebuilding) override {
    slowDown();
    return m_Inner->createMeshNode(corner, builder, rebuilding);
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) override {
    slowDown();
    return m_Inner->createTriangleMeshShape(corner, vector, std::move(mesh));
  }
  std::shared_ptr<const grelk::GameAssetHandles> getAssetHandles() const override { return m_Inner->getAssetHandles(); }

 private:
  static void slowDown() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  const std::shared_ptr<grelk::ChunkSceneFactory> m_Inner;
};

// Every wait of another thread on the chunk helper gives up at once, and the
// helper is slow: whatever those waits miss, no chunk of the start is lost.
TEST_F(GameStartTest, ASlowChunkWorkerStillBuildsEveryChunkOfTheStart) {
  start->setSceneFactoryMaker(
      [](const std::shared_ptr<const grelk::GameAssetHandles>& assets) {
        return std::make_shared<SlowChunkScenes>(std::make_shared<grelk::EngineChunkSceneFactory>(assets));
      });
  start->setGridHook([](grelk::Grid& grid) {
    const std::shared_ptr<grelk::GridChunkHelper> helper = grid.getChunkHelper();
    helper->overrideLoadingExtent(grelk::LoadingExtent{2, 1, 1});
    const std::chrono::milliseconds impatient(1);
    helper->setWaitTimeouts(impatient, impatient, impatient);
  });
  startWorld();
  bus()->send(grelk::NewGameMessage("Slow"));
  ASSERT_TRUE(waitForStarts(1));
  const std::shared_ptr<grelk::Grid> grid = start->getGrid();
  ASSERT_NE(nullptr, grid);
  Vector4d surface;
  grid->findSurface(grelk::GameStart::kStartPosition, surface);  // may give up; changes nothing
  StartRegion region;
  ASSERT_TRUE(waitForStartRegion(*grid->getChunkHelper(), region));
  EXPECT_GT(region.withBodies, 0);
}

TEST_F(GameStartTest, EveryStartRecordsTheWorldGivesStartingItemsThenReadsThePlayerFile) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  startWorld();
  bus()->send(grelk::NewGameMessage("Beta"));
  ASSERT_TRUE(waitForStarts(1));

  EXPECT_EQ((std::vector<std::string>{"item 16", "item 22", "item 22"}), players->notes())
      << "a new world has no world file, so no player file is read";
  grelk::GameData written(folder / "gamedata.dat", folder / "saves");
  written.load();
  EXPECT_EQ("Beta", written.getWorldName());
  EXPECT_GE(written.getLastPlayed("Beta"), before);

  // Loading the running world saves it and builds it again from its files.
  bus()->send(grelk::LoadGameMessage("Beta"));
  ASSERT_TRUE(waitForStarts(2));
  EXPECT_EQ((std::vector<std::string>{"item 16", "item 22", "item 22", "item 16", "item 22", "item 22",
                                      "player file"}),
            players->notes());
  EXPECT_EQ(1u, entitiesOfType(grelk::PLAYER).size()) << "one player after the swap";
}

TEST_F(GameStartTest, ABadWorldNameStartsNothing) {
  startWorld();
  apptest::LogCapture log;
  bus()->send(grelk::NewGameMessage("../outside"));
  onWorld([] {});  // the posted start has run
  EXPECT_EQ(nullptr, start->getGrid());
  EXPECT_FALSE(grelk::Gamestate::get().getGameData()->isWorldActive());
  EXPECT_FALSE(log.matching({"[error] ", "outside"}).empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "outside"));
}

TEST_F(GameStartTest, TheSkyDomeJoinsTheWorldUnlessTheOptionSaysNo) {
  struct Case {
    std::vector<std::string> arguments;
    bool inWorld;
  };
  for (const Case& c : {Case{{}, true}, Case{{"--noskybox"}, false}}) {
    SCOPED_TRACE(c.inWorld);
    makeOptions(c.arguments);
    startWorld();
    bus()->send(grelk::NewGameMessage("Gamma"));
    ASSERT_TRUE(waitForStarts(1));
    const std::shared_ptr<grelk::SkyDome> dome = start->getSkyDome();
    ASSERT_NE(nullptr, dome);
    const auto inProcessing = [&] {
      for (const auto& e : bus()->getEntityList()) {
        if (e == dome) return true;
      }
      return false;
    };
    if (c.inWorld) {
      EXPECT_TRUE(waitFor([&] { return inProcessing() && dome->getDomeNode() != nullptr; }));
    } else {
      // Added, the dome would have been initialised, and made its node, in
      // the frame that took in the player queued after it: the start is
      // complete only once that has happened.
      EXPECT_FALSE(dome->isInitialised());
      EXPECT_EQ(nullptr, dome->getDomeNode());
      EXPECT_FALSE(inProcessing());
    }
    endRun();
  }
}

}  // namespace
