// A world's files through whole game runs: each case is built from files
// (damaged, empty, missing, left over), a headless game continues the world
// and stops, and the files afterwards show that nothing was lost and the
// log said what happened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameData.h"
#include "game/graphics/Graphics.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/saving/EntityRecord.h"
#include "world/RecordTestSupport.h"
#include "tests/support/ProcessIds.h"

namespace {

namespace fs = std::filesystem;
using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;

// Bytes that no data-map reader takes: a record longer than the file.
const std::string kDamagedMap("\x07\x00\x00\x00garbage", 11);
const Vector3d kSavedPlayer(8, 16, -40, 0);

std::string randomBytes(std::size_t count) {
  std::mt19937 generator(4096);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

class SavedFilesTest : public worldtest::GameRunFixture {
 protected:
  void SetUp() override { prepareStart(); }

  std::string worldPath(const std::string& name, const std::string& file = "") const {
    return folder / ("saves/" + name + "/" + file);
  }
  void makeWorld(const std::string& name) const { fs::create_directories(worldPath(name)); }
  void remember(const std::string& name) const {
    grelk::GameData data(folder / "gamedata.dat", folder / "saves");
    ASSERT_TRUE(data.setWorldName(name));
    ASSERT_TRUE(data.save());
  }
  void writePlayer(const std::string& name, const Vector3d& position) const {
    DataMap player(worldPath(name, "player.dat"));
    player.set("Position", position);
    ASSERT_TRUE(player.save());
  }
  std::optional<Vector3d> savedPlayer(const std::string& name) const {
    DataMap player(worldPath(name, "player.dat"));
    if (player.getLoadResult() != DataMap::LoadResult::Loaded || !player.contains("Position")) return std::nullopt;
    return player.getOr<Vector3d>("Position", Vector3d());
  }
  // The entity file of the chunk the player stands in at the start.
  std::string startChunkEntityFile(const std::string& name) const {
    const auto index = framework::math::worldToChunkIndex(grelk::GameStart::kStartPosition);
    return worldPath(name, std::to_string(index.x) + "_" + std::to_string(index.y) + "_" + std::to_string(index.z) +
                           ".chunk.dm");
  }

  // A "--continue" run until the player has arrived and the world's files
  // were read.
  void continueRun() {
    makeOptions({"--continue"});
    startWorld();
    ASSERT_TRUE(waitForStarts(1));
  }
  // The stop of the run (which saves), ready for the next one.
  void stopRun() {
    endRun();
    prepareStart();
  }
  bool playerStandsAt(const Vector3d& position) {
    return waitFor([&] {
      const auto player = grelk::Gamestate::get().getPlayer();
      return player && Vector3d(player->getPosition()) == position;
    });
  }
};

// The player file is the player's own: a damaged, empty or missing world
// file neither keeps it from being read nor gets it replaced by a player at
// the start position.
TEST_F(SavedFilesTest, ThePlayerFileIsReadWhateverBecameOfTheWorldFile) {
  struct Case {
    const char* name;
    std::optional<std::string> worldFile;  // none: no "world.dat"
    const char* line;                      // what the log says of it
  };
  const Case cases[] = {
      {"random bytes", randomBytes(4096), "is damaged"},
      {"empty", std::string(), "is empty"},
      {"missing", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "saves");
    makeWorld("W1");
    remember("W1");
    writePlayer("W1", kSavedPlayer);
    if (c.worldFile) apptest::writeFile(worldPath("W1", "world.dat"), *c.worldFile);

    apptest::LogCapture log;
    continueRun();
    EXPECT_TRUE(playerStandsAt(kSavedPlayer));
    stopRun();

    EXPECT_EQ(std::optional<Vector3d>(kSavedPlayer), savedPlayer("W1"));
    if (c.line) {
      EXPECT_EQ(1u, log.count({"[error] The world file " + worldPath("W1", "world.dat"), c.line}));
      EXPECT_EQ(*c.worldFile, apptest::readFile(worldPath("W1", "world.dat.bad")));
    }
    EXPECT_EQ(DataMap::LoadResult::Loaded, DataMap(worldPath("W1", "world.dat")).getLoadResult())
        << "the stop wrote a whole world file";
  }
}

// A player file that is there but cannot be read is said, left as it is,
// and not written over by the player of this run.
TEST_F(SavedFilesTest, APlayerFileThatCannotBeReadIsNeverReplaced) {
  makeWorld("W1");
  remember("W1");
  fs::create_directories(worldPath("W1", "player.dat/kept"));
  apptest::LogCapture log;
  continueRun();
  stopRun();
  EXPECT_EQ(1u, log.count({"[error] The player file " + worldPath("W1", "player.dat"), "cannot be read"}));
  EXPECT_EQ(1u, log.count({"[warn ] The player is not saved", "was there but could not be read"}));
  EXPECT_TRUE(fs::is_directory(worldPath("W1", "player.dat/kept")));
}

// Stopped (or replaced) before its player arrived, a start has not read its
// world's files yet: the save leaves them as they are.
TEST_F(SavedFilesTest, AStopBeforeThePlayerArrivesLeavesTheWorldsFiles) {
  makeWorld("W1");
  writePlayer("W1", kSavedPlayer);
  {
    DataMap file(worldPath("W1", "world.dat"));
    file.set("Gametime", 12.5f);
    file.set("NumEntities", std::uint32_t{1});
    file.setKey("Entity_0", "Type", std::uint32_t{9999});
    ASSERT_TRUE(file.save());
  }
  const std::string worldBytes = apptest::readFile(worldPath("W1", "world.dat"));
  const std::string playerBytes = apptest::readFile(worldPath("W1", "player.dat"));

  startWorld();
  apptest::LogCapture log;
  // The player's arrival is handled on the World thread, so it cannot come
  // between these two steps.
  onWorld([&] {
    world->startGame(grelk::NewGameData("W1", false));
    world->saveWorld();
  });
  EXPECT_EQ(worldBytes, apptest::readFile(worldPath("W1", "world.dat")));
  EXPECT_EQ(playerBytes, apptest::readFile(worldPath("W1", "player.dat")));
  EXPECT_EQ(1u, log.count("[info ] The world's player had not arrived"));

  ASSERT_TRUE(waitForStarts(1));
  EXPECT_TRUE(playerStandsAt(kSavedPlayer));
  stopRun();
  EXPECT_EQ(std::optional<Vector3d>(kSavedPlayer), savedPlayer("W1"));
  // The record that made nothing follows the running game's entities.
  const DataMap after(worldPath("W1", "world.dat"));
  const std::uint32_t count = after.getOr<std::uint32_t>("NumEntities", 0);
  ASSERT_GE(count, 1u);
  EXPECT_EQ(9999u, after.getOr<std::uint32_t>(grelk::entityRecordPrefix(count - 1) + "/Type", 0));
}

// The list of worlds lost (damaged, empty or missing "gamedata.dat") loses
// no world: "--continue" opens the one saved last and says which.
TEST_F(SavedFilesTest, ContinueWithoutARememberedWorldOpensTheOneSavedLast) {
  struct Case {
    const char* name;
    std::optional<std::string> gameData;  // none: no "gamedata.dat"
  };
  for (const Case& c : {Case{"damaged", kDamagedMap}, Case{"empty", std::string()}, Case{"missing", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "saves");
    fs::remove(folder / "gamedata.dat");
    fs::remove(folder / "gamedata.dat.bad");
    makeWorld("Older");
    writePlayer("Older", Vector3d(1, 2, 3, 0));
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, worldPath("Older").c_str(), longAgo, 0));
    makeWorld("W1");
    writePlayer("W1", kSavedPlayer);
    if (c.gameData) apptest::writeFile(folder / "gamedata.dat", *c.gameData);

    apptest::LogCapture log;
    continueRun();
    EXPECT_EQ("W1", grelk::Gamestate::get().getGameData()->getWorldName());
    EXPECT_TRUE(playerStandsAt(kSavedPlayer));
    EXPECT_EQ(1u, log.count({"[info ] ", "continuing \"W1\", the one saved last"}));
    stopRun();
    if (c.gameData) {
      EXPECT_EQ(*c.gameData, apptest::readFile(folder / "gamedata.dat.bad"));
    }
    EXPECT_EQ("W1", DataMap(folder / "gamedata.dat").getOr<std::string>("WorldName", ""));
  }
}

// Nothing to continue, or a remembered world whose folder is gone: said,
// and no world is made in its place.
TEST_F(SavedFilesTest, ContinueSaysWhenThereIsNoWorldToOpen) {
  struct Case {
    const char* name;
    const char* remembered;  // nullptr: no "gamedata.dat"
    std::vector<std::string> line;
  };
  const Case cases[] = {
      {"no world at all", nullptr, {"[warn ] Nothing to continue"}},
      {"the remembered world is gone", "Gone", {"[warn ] Nothing to continue: that world is gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "saves");
    fs::remove(folder / "gamedata.dat");
    if (c.remembered) remember(c.remembered);

    apptest::LogCapture log;
    makeOptions({"--continue"});
    startWorld();
    ASSERT_TRUE(waitFor([&] { return log.count(c.line) == 1; }));
    onWorld([] {});  // whatever the World had queued has run
    EXPECT_FALSE(grelk::Gamestate::get().getGameData()->isWorldActive());
    EXPECT_EQ(nullptr, start->getGrid());
    if (c.remembered) {
      EXPECT_FALSE(fs::exists(worldPath(c.remembered)));
    }
    stopRun();
  }
}

// One rule for every saved file: an empty file is a damaged one; each is
// said in one line that names it (its bytes decoded once), kept aside, and
// the world goes on with defaults or fresh data, written at the stop.
TEST_F(SavedFilesTest, EveryEmptyOrDamagedFileIsSaidOnceAndKeptAside) {
  const std::vector<std::string> dataMaps = {
      folder / "settings.cfg",          folder / "gamedata.dat",      worldPath("W1", "world.dat"),
      worldPath("W1", "player.dat"),        worldPath("W1", "islands.dat"),   worldPath("W1", "graphics.dm"),
      startChunkEntityFile("W1"),
  };
  const std::string level = worldPath("W1", "level.dat");
  struct Case {
    const char* name;
    std::string mapBytes, levelBytes;
    const char* words;  // in each data map's line
    std::size_t decodeLines;
  };
  for (const Case& c : {Case{"empty", "", "", "is empty", 0},
                        Case{"damaged", kDamagedMap, "short", "is damaged", dataMaps.size()}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "saves");
    makeWorld("W1");
    for (const std::string& path : dataMaps) {
      fs::remove(path + ".bad");
      apptest::writeFile(path, c.mapBytes);
    }
    apptest::writeFile(level, c.levelBytes);

    apptest::LogCapture log;
    continueRun();
    // The start chunk reads its entity file once it is loaded.
    const std::string chunkLine = startChunkEntityFile("W1") + " " + c.words;
    EXPECT_TRUE(waitFor([&] { return log.count({"[error] ", chunkLine}) == 1; }));
    stopRun();
    for (const std::string& path : dataMaps) {
      SCOPED_TRACE(path);
      EXPECT_EQ(1u, log.count({"[error] ", path + " " + c.words}));
      EXPECT_EQ(c.mapBytes, apptest::readFile(path + ".bad"));
    }
    EXPECT_EQ(1u, log.count({"[error] Damaged level file " + level}));
    EXPECT_EQ(c.levelBytes, apptest::readFile(level + ".bad"));
    EXPECT_EQ(c.decodeLines, log.count("[error] Error loading DataMap: "));
    // Without its file the field of view starts at its reset value, which
    // the stop writes back.
    EXPECT_FLOAT_EQ(static_cast<float>(grelk::Graphics::kResetFieldOfView),
                    DataMap(worldPath("W1", "graphics.dm")).getOr<float>("FOV", 0.0f));
  }
}

// A newer damaged file never replaces an older copy, and the temporary
// files of a save that was cut off are gone at the next start (those of a
// writer still running stay).
TEST_F(SavedFilesTest, OlderCopiesStayAndLeftoverTemporariesGo) {
  makeWorld("W1");
  remember("W1");
  apptest::writeFile(worldPath("W1", "world.dat.bad"), "an older damaged copy");
  apptest::writeFile(worldPath("W1", "world.dat"), kDamagedMap);
  const std::string leftover =
      worldPath("W1", "world.dat.tmp." + std::to_string(testsupport::processIdOfNoProcess()) + ".0");
  const std::string running = worldPath("W1", "level.dat.tmp.1.4");  // process 1 always runs
  apptest::writeFile(leftover, "half a file");
  apptest::writeFile(running, "being written");

  apptest::LogCapture log;
  continueRun();
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_EQ(1u, log.count({"[info ] Removed " + leftover}));
  stopRun();
  EXPECT_EQ("an older damaged copy", apptest::readFile(worldPath("W1", "world.dat.bad")));
  EXPECT_EQ(kDamagedMap, apptest::readFile(worldPath("W1", "world.dat.bad.1")));
}

// Records of kinds this build makes nothing of (items not built yet, a
// later build's kinds) survive the world being opened and saved, in
// "world.dat" and in a chunk's entity file alike; each was said.
TEST_F(SavedFilesTest, RecordsThisBuildCannotMakeSurviveAGame) {
  makeWorld("W1");
  remember("W1");
  const std::string worldFile = worldPath("W1", "world.dat");
  const std::string chunkFile = startChunkEntityFile("W1");
  {
    DataMap file(worldFile);
    file.set("Gametime", 3.0f);
    file.set("NumEntities", std::uint32_t{2});
    file.setKey("Entity_0", "Type", std::uint32_t{4});
    file.setKey("Entity_0", "InventoryType", std::uint32_t{16});
    file.setKey("Entity_1", "Type", std::uint32_t{9999});
    file.setKey("Entity_1", "Position", Vector3d(1, 2, 3, 0));
    ASSERT_TRUE(file.save());
    DataMap chunk(chunkFile);
    chunk.set("NumEntities", std::int32_t{2});
    chunk.setKey("Entity_0", "Type", std::uint32_t{27});
    chunk.setKey("Entity_1", "Type", std::uint32_t{5000});
    chunk.setKey("Entity_1", "Wings", std::string("folded"));
    ASSERT_TRUE(chunk.save());
  }
  const DataMap worldBefore(worldFile), chunkBefore(chunkFile);

  apptest::LogCapture log;
  continueRun();
  // The start chunk reads its entity file once it is loaded.
  EXPECT_TRUE(waitFor([&] { return log.count("[warn ] Skipping entity") == 4; })) << "every skipped record is said";
  stopRun();

  const DataMap worldAfter(worldFile), chunkAfter(chunkFile);
  ASSERT_EQ(DataMap::LoadResult::Loaded, chunkAfter.getLoadResult()) << "the chunk's entity file is still there";
  EXPECT_EQ(2, chunkAfter.getOr<std::int32_t>("NumEntities", 0));
  for (const char* prefix : {"Entity_0", "Entity_1"}) {
    EXPECT_EQ(recordtest::groupOf(chunkBefore, prefix), recordtest::groupOf(chunkAfter, prefix)) << prefix;
  }
  // The world file's records follow the indices of the entities of the
  // running game, which it counts.
  const std::uint32_t count = worldAfter.getOr<std::uint32_t>("NumEntities", 0);
  ASSERT_GE(count, 2u);
  EXPECT_EQ(recordtest::groupOf(worldBefore, "Entity_0"),
            recordtest::groupOf(worldAfter, grelk::entityRecordPrefix(count - 2)));
  EXPECT_EQ(recordtest::groupOf(worldBefore, "Entity_1"),
            recordtest::groupOf(worldAfter, grelk::entityRecordPrefix(count - 1)));
}

}  // namespace
