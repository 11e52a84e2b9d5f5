// Starting, saving and continuing a game in a headless World (null driver):
// the chunks around the start are made, the world's files are written at
// the stop, and a "--continue" run brings its entities and level back.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/WorldTestSupport.h"
#include "framework/Entity.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/InventoryFamilies.h"
#include "game/app/GameStart.h"
#include "game/app/GameStartStandIns.h"
#include "game/world/ChunkCoordinates.h"
#include "game/world/EntityRecordClasses.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/SkyDome.h"
#include "game/world/TerraGen.h"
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

class GameStartTest : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    grelk::installEntityRecordClasses(classes);
    prepareStart();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    start.reset();
    grelk::installEntityRecordClasses(nullptr);
  }

  // A fresh game start (a small loaded region: the 27 chunks around the
  // player; the x extent counts the player's own column) in the
  // World parts.
  void prepareStart() {
    players = std::make_shared<NotingPlayers>();
    start = std::make_shared<grelk::GameStart>(players);
    start->setGridHook([](grelk::Grid& grid) {
      grid.getChunkHelper()->overrideLoadingExtent(grelk::LoadingExtent{2, 1, 1});
    });
    start->installInto(parts);
  }

  // Ends this run as the program would, so that a second World can start.
  void endRun() {
    stopWorld();
    world.reset();
    grelk::Gamestate::shutdown();
    started = stopped = false;
    options.reset();
    prepareStart();
  }

  bool waitForStarts(int n) {
    return waitFor([&] { return start->getCompletedStarts() >= n; }, std::chrono::milliseconds(60000));
  }

  std::vector<std::shared_ptr<framework::Entity>> entitiesOfType(unsigned type) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& e : bus()->getEntityList()) {
      if (e->getSceneType() == type) found.push_back(e);
    }
    return found;
  }

  std::shared_ptr<recordtest::FakeClasses> classes = std::make_shared<recordtest::FakeClasses>();
  std::shared_ptr<NotingPlayers> players;
  std::shared_ptr<grelk::GameStart> start;
};

// The chunks within one of the start chunk: all there, meshed, and the
// number of them that got a collision body.
struct StartRegion {
  int loaded = 0;
  int meshed = 0;
  int withBodies = 0;
};

StartRegion inspectStartRegion(grelk::GridChunkHelper& helper) {
  StartRegion region;
  const ChunkIndex centre = grelk::worldToChunkIndex(grelk::GameStart::kStartPosition);
  helper.getWorker()->invokeAndWait([&] {
    for (int x = -1; x <= 1; ++x) {
      for (int y = -1; y <= 1; ++y) {
        for (int z = -1; z <= 1; ++z) {
          const auto chunk = helper.findChunk(ChunkIndex(centre.x + x, centre.y + y, centre.z + z, 0));
          if (!chunk) continue;
          ++region.loaded;
          if (chunk->isMeshed()) ++region.meshed;
          if (chunk->getPhysicsComponent()) ++region.withBodies;
        }
      }
    }
  });
  return region;
}

TEST_F(GameStartTest, ANewWorldIsBuiltAroundTheStartAndComesBackOnContinue) {
  startWorld();
  bus()->send(grelk::NewGameMessage("Alpha"));
  ASSERT_TRUE(waitForStarts(1));

  std::shared_ptr<grelk::Grid> grid = start->getGrid();
  ASSERT_NE(nullptr, grid);
  StartRegion region;
  ASSERT_TRUE(waitFor(
      [&] {
        region = inspectStartRegion(*grid->getChunkHelper());
        return region.meshed == 27;
      },
      std::chrono::milliseconds(60000)))
      << "loaded " << region.loaded << ", meshed " << region.meshed;
  EXPECT_GT(region.withBodies, 0) << "the terrain around the start has collision meshes";

  // One entity marked for the world file, one standing in a chunk.
  auto marked = std::make_shared<recordtest::SavedEntity>(12, Vector4d(14.0, -1.0, 1.0, 0.0));
  marked->setSaveMarked();
  auto inChunk = std::make_shared<recordtest::SavedEntity>(202, Vector4d(12.0, -1.0, -1.0, 0.0));
  world->addEntity(marked);
  world->addEntity(inChunk);
  ASSERT_TRUE(waitFor([&] { return entitiesOfType(12).size() == 1 && entitiesOfType(202).size() == 1; }));
  const std::shared_ptr<grelk::TerraGen> firstTerrain = start->getTerrainGenerator();
  const std::string worldFolder = folder / "saves/Alpha";
  endRun();

  for (const char* file : {"world.dat", "level.dat", "player.dat", "islands.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(worldFolder + "/" + file)) << file;
  }
  const auto levelBytes = apptest::readFile(worldFolder + "/level.dat");

  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  ASSERT_TRUE(waitFor([&] { return entitiesOfType(12).size() == 1; })) << "the world file's entity is back";
  EXPECT_EQ(Vector4d(14.0, -1.0, 1.0, 0.0), entitiesOfType(12).front()->getPosition());
  ASSERT_TRUE(waitFor([&] { return entitiesOfType(202).size() == 1; }, std::chrono::milliseconds(60000)))
      << "the chunk's entity is back";
  EXPECT_EQ(Vector4d(12.0, -1.0, -1.0, 0.0), entitiesOfType(202).front()->getPosition());

  EXPECT_EQ(levelBytes, apptest::readFile(worldFolder + "/level.dat"));
  const std::shared_ptr<grelk::TerraGen> secondTerrain = start->getTerrainGenerator();
  for (const Vector4d& p : {Vector4d(13, -1.5, 0, 0), Vector4d(-40, 3, 17, 0), Vector4d(250, -8, -90, 0)}) {
    EXPECT_EQ(firstTerrain->getDensity(p), secondTerrain->getDensity(p)) << "the level's terrain is the same";
  }
  EXPECT_EQ("Alpha", grelk::Gamestate::get().getGameData()->getWorldName());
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
  EXPECT_EQ(1u, entitiesOfType(grelk::StandInPlayers::kPlayerSceneType).size()) << "one player after the swap";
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
      waitTicks(3);
      EXPECT_FALSE(inProcessing());
      EXPECT_EQ(nullptr, dome->getDomeNode());
    }
    endRun();
  }
}

}  // namespace
