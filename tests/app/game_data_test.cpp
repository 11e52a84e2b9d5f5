/*
 * Checks how the game's small data file and the folder of saved worlds work together: the
 * remembered world, the last-played times, the list of worlds, free names, and the choice of the
 * world to continue. Most tests prepare the disk first, by creating world folders and writing the
 * file through GameData or key by key through DataMap. They then load a fresh GameData and compare
 * its getters and the log with what was prepared. Writing raw keys lets a test store names, types
 * and counts that the setters would refuse or never produce. A log capture hears only what happens
 * after it is created, so it is placed just before the step under test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppTestSupport.h"
#include "framework/Clock.h"
#include "framework/data/DataMap.h"
#include "game/app/ContinueWorld.h"
#include "game/app/GameData.h"

namespace {

using framework::data::DataMap;
namespace fs = std::filesystem;

// Gives each test its own temporary folder, so nothing carries over between tests. The saves
// folder is not created up front; it appears with the first world folder, and tests that make none
// run without it.
class GameDataFile : public testing::Test {
 protected:
  std::string file() const { return m_Folder / "gamedata.dat"; }
  std::string saves() const { return m_Folder / "saves"; }
  void makeWorldFolder(const std::string& name) { fs::create_directories(saves() + "/" + name); }
  // Builds a new object and reads the file again, as a restart of the game would. Values seen
  // through it must therefore have come from the disk, not from the memory of an earlier object.
  std::unique_ptr<grelk::GameData> loaded() {
    auto data = std::make_unique<grelk::GameData>(file(), saves());
    data->load();
    return data;
  }

  apptest::TempFolder m_Folder;
};

// A folder alone makes a world: "Alpha" is listed though no file mentions it. The last-played map
// stays empty, because listing adds no entries to it.
TEST_F(GameDataFile, NoFileGivesTheDefaultsAndListsTheFoldersAsNeverPlayed) {
  makeWorldFolder("Alpha");
  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "");
  EXPECT_TRUE(data->isFullscreen());
  EXPECT_TRUE(data->getLastPlayedMap().empty());
  const auto worlds = data->listWorlds();
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_EQ(worlds.front().m_Name, "Alpha");
  EXPECT_EQ(worlds.front().m_Label, "Alpha - (Last played: never)");
}

TEST_F(GameDataFile, SavesInNameOrderAndReadsBack) {
  {
    grelk::GameData data(file(), saves());
    // "b" is stored before "a" and has the older time, yet "a" must get index 0 in the file. That
    // rules out the order of the calls; the names alone decide here.
    ASSERT_TRUE(data.setWorldName("a"));
    ASSERT_TRUE(data.setLastPlayed("b", 100));
    ASSERT_TRUE(data.setLastPlayed("a", 200));
    data.setFullscreen(false);
    ASSERT_TRUE(data.save());
  }
  DataMap written(file());
  EXPECT_EQ(written.getOr<std::string>("WorldLastPlayed_0", ""), "a");
  EXPECT_EQ(written.getOr<std::string>("WorldLastPlayed_1", ""), "b");
  // The types matter as much as the values: times are read as signed 64-bit and the count as
  // unsigned 32-bit, and a key of another type would give the fallback.
  EXPECT_EQ(written.getOr<std::int64_t>("Timestamp_0", 0), 200);
  EXPECT_EQ(written.getOr<std::int64_t>("Timestamp_1", 0), 100);
  EXPECT_EQ(written.getOr<std::uint32_t>("NumberWorlds", 0), 2u);

  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "a");
  EXPECT_FALSE(data->isFullscreen());
  EXPECT_EQ(data->getLastPlayed("a"), 200);
  EXPECT_EQ(data->getLastPlayed("b"), 100);
  // A world without an entry reads as 0, the same value as one recorded at time 0.
  EXPECT_EQ(data->getLastPlayed("c"), 0);
}

TEST_F(GameDataFile, FreeWorldNameIsTheFirstNumberWithNothingThere) {
  grelk::GameData data(file(), saves());
  EXPECT_EQ(data.findFreeWorldName(), "World 1");
  makeWorldFolder("World 1");
  makeWorldFolder("World 2");
  EXPECT_EQ(data.findFreeWorldName(), "World 3");
  // "World 2" is still there, so this opens a gap at 1, and the lowest free number wins over the
  // next one after the highest. Once a plain file fills the gap, 1 and 2 are taken and the answer
  // is 3.
  fs::remove(saves() + "/World 1");
  EXPECT_EQ(data.findFreeWorldName(), "World 1");
  apptest::writeFile(saves() + "/World 1", "a file takes the name too");
  EXPECT_EQ(data.findFreeWorldName(), "World 3");
}

TEST_F(GameDataFile, WithEveryNumberTakenTheLastResortIsProposedOnlyWhileItIsFree) {
  // Fills the whole range that the search tries, 1 to 9999, since one gap would be found before
  // the last resort is considered. That is shown at the end, where removing number 5000 brings
  // back a numbered name.
  for (int i = 1; i <= 9999; ++i) fs::create_directories(saves() + "/World " + std::to_string(i));
  grelk::GameData data(file(), saves());
  EXPECT_EQ(data.findFreeWorldName(), "Vault 101");
  makeWorldFolder("Vault 101");
  // An existing world's folder is never offered for a new game.
  EXPECT_EQ(data.findFreeWorldName(), "");
  fs::remove_all(saves() + "/World 5000");
  EXPECT_EQ(data.findFreeWorldName(), "World 5000");
}

TEST_F(GameDataFile, ListIsMostRecentFirstAndNeverPlayedLast) {
  makeWorldFolder("Old");
  makeWorldFolder("Never");
  makeWorldFolder("Recent");
  makeWorldFolder("Zero");
  // A plain file among the world folders must not be listed. Of the entries below, "Gone" has the
  // newest time but no folder, so four worlds remain out of six names.
  apptest::writeFile(saves() + "/not a world", "");
  grelk::GameData data(file(), saves());
  data.setLastPlayed("Old", 100);
  data.setLastPlayed("Recent", 200);
  data.setLastPlayed("Zero", 0);
  data.setLastPlayed("Gone", 300);  // its folder is gone: not listed

  const auto worlds = data.listWorlds();
  std::vector<std::string> names;
  for (const auto& w : worlds) names.push_back(w.m_Name);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "Recent");
  EXPECT_EQ(names[1], "Old");
  // Never played and played at time 0 are both "never" and come last.
  EXPECT_TRUE((names[2] == "Never" && names[3] == "Zero") ||
              (names[2] == "Zero" && names[3] == "Never"));
  EXPECT_EQ(worlds.front().m_Label,
            "Recent - (Last played: " + framework::timeToString(200) + ")");
  EXPECT_EQ(worlds.back().m_Label, worlds.back().m_Name + " - (Last played: never)");
  const std::int64_t now = std::time(nullptr);
  // The list reads the clock itself a moment before this test does, so the two differences may be
  // a little apart; five seconds of slack allow for a slow machine.
  EXPECT_NEAR(static_cast<double>(worlds.front().m_SecondsSincePlayed), double(now - 200), 5.0);
}

TEST_F(GameDataFile, WorldPathsLieInTheWorldFolder) {
  // A relative saves folder makes the expected paths short enough to write out. They are only put
  // together as text here, and nothing is created on the disk.
  grelk::GameData data(file(), "saves");
  ASSERT_TRUE(data.setWorldName("World 1"));
  EXPECT_EQ(data.getWorldFolder(), "saves/World 1/");
  EXPECT_EQ(data.getWorldFilePath("world.dat"), "saves/World 1/world.dat");
  // The three coordinates are joined with underscores and keep their minus signs, so 0, -3, 12
  // becomes "0_-3_12.chunk".
  EXPECT_EQ(data.getChunkFilePath(0, -3, 12), "saves/World 1/0_-3_12.chunk");
  EXPECT_EQ(data.getChunkFilePath(-1, 0, 2), "saves/World 1/-1_0_2.chunk");
}

TEST_F(GameDataFile, BadWorldNamesAreRefused) {
  grelk::GameData data(file(), saves());
  apptest::LogCapture log;
  // A name becomes part of a path, so one that climbs out of the saves folder is refused, as is
  // one that starts with a dot. Letters outside ASCII are accepted, as the Cyrillic name further
  // down shows.
  EXPECT_FALSE(data.setWorldName("../../etc"));
  EXPECT_FALSE(data.setLastPlayed(".hidden", 5));
  EXPECT_EQ(log.count({"[error] ", "../../etc"}), 1u);
  EXPECT_TRUE(data.getLastPlayedMap().empty());
  // With no usable name there is no world folder, so no world file path.
  EXPECT_EQ(data.getWorldFolder(), "");
  EXPECT_EQ(data.getWorldFilePath("world.dat"), "");
  EXPECT_FALSE(data.createWorldFolder());
  ASSERT_TRUE(data.setWorldName("Мир"));
  EXPECT_TRUE(data.createWorldFolder());
  EXPECT_TRUE(fs::is_directory(saves() + "/Мир"));
}

TEST_F(GameDataFile, BadNamesInTheFileAreSkippedWithALine) {
  {
    DataMap map(file());
    // Written as raw keys because the setters refuse such names. With a count of 4, indexes 0 to 3
    // are visited: 0 is kept, 1 and 2 have bad names, and 3 has no keys. A bad entry does not stop
    // the reading of the others, and each one skipped gets its own warning.
    map.set("WorldName", std::string("../../outside"));
    map.set("NumberWorlds", std::uint32_t{4});
    map.set("WorldLastPlayed_0", std::string("Good"));
    map.set("Timestamp_0", std::int64_t{10});
    map.set("WorldLastPlayed_1", std::string("a/b"));
    map.set("Timestamp_1", std::int64_t{20});
    map.set("WorldLastPlayed_2", std::string(".."));
    map.set("Timestamp_2", std::int64_t{30});
    // entry 3 has no keys at all
    ASSERT_TRUE(map.save());
  }
  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "");
  EXPECT_EQ(data->getLastPlayedMap(), (std::map<std::string, std::int64_t>{{"Good", 10}}));
  EXPECT_EQ(log.count({"[warn ] ", "../../outside"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "entry 1"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "entry 2"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "entry 3"}), 1u);
}

// The game writes an empty "WorldName" before any world was played: that
// means no world, and is nothing to warn about at every start.
TEST_F(GameDataFile, AnEmptyWorldNameIsNoWorldWithoutAWarning) {
  ASSERT_TRUE(grelk::GameData(file(), saves()).save());
  // Makes sure the key really is in the file, so that the test covers an empty name and not a
  // missing key.
  ASSERT_TRUE(DataMap(file()).contains("WorldName"));
  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "");
  EXPECT_TRUE(log.lines().empty());
}

// A remembered world whose folder is gone is not loaded (that would leave
// an empty window): the world saved last is continued, or none.
TEST_F(GameDataFile, ARememberedWorldThatIsGoneGivesWayToTheOneSavedLast) {
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "another world" : "no other world");
    // Both the folders and the file are cleared, or the "Kept" folder of the first pass would
    // still be there in the second, which needs no world at all.
    fs::remove_all(saves());
    fs::remove(file());
    {
      grelk::GameData written(file(), saves());
      ASSERT_TRUE(written.setWorldName("Gone"));
      ASSERT_TRUE(written.save());
    }
    fs::create_directories(saves());
    if (another) makeWorldFolder("Kept");
    auto data = loaded();
    ASSERT_EQ(data->getWorldName(), "Gone");
    apptest::LogCapture log;
    EXPECT_EQ(grelk::chooseWorldToContinue(*data), another ? "Kept" : "");
    EXPECT_EQ(1u, log.count({"[warn ] ", "\"Gone\"", "is gone"}));
    if (another) EXPECT_EQ(1u, log.count({"[info ] ", "continuing \"Kept\""}));
    else EXPECT_EQ(1u, log.count({"[warn ] Nothing to continue"}));
  }
  // Still there, it is continued without a word.
  makeWorldFolder("Gone");
  // The file from the loop's second pass still names "Gone", so only the folder had to be made
  // again for the remembered name to count.
  auto data = loaded();
  apptest::LogCapture log;
  EXPECT_EQ(grelk::chooseWorldToContinue(*data), "Gone");
  EXPECT_TRUE(log.lines().empty());
}

// Without a remembered world, "Continue" opens the world saved last:
// worlds are their folders, and a save renames files into its folder.
TEST_F(GameDataFile, TheWorldSavedLastIsFoundFromItsFolder) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::time_t>> folders;  // name, last change
    std::map<std::string, std::int64_t> played;                // in the file
    std::string expected;
  };
  // A world's time is the later of its folder's last change and its recorded play time. In the
  // fourth row "Old" has 1000 and 9000, which beats the 5000 of "New". The folder ".hidden" would
  // win with 9000, but its name is not a valid world name, so "W1" is chosen.
  const std::vector<Case> cases = {
      {"no world", {}, {}, ""},
      {"one world", {{"W1", 1000}}, {}, "W1"},
      {"the newer folder", {{"Old", 1000}, {"New", 5000}, {"Middle", 3000}}, {}, "New"},
      {"a later play time counts", {{"Old", 1000}, {"New", 5000}}, {{"Old", 9000}}, "Old"},
      {"a bad name is passed over", {{".hidden", 9000}, {"W1", 1000}}, {}, "W1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(saves());
    fs::remove(file());
    grelk::GameData written(file(), saves());
    for (const auto& [name, time] : c.played) ASSERT_TRUE(written.setLastPlayed(name, time));
    ASSERT_TRUE(written.save());
    for (const auto& [name, changed] : c.folders) {
      makeWorldFolder(name);
      // Access and modification time are both set, in whole seconds. This has to follow the
      // creation of the folder, which stamps it with the present time, and nothing may be put into
      // the folder afterwards.
      const timespec times[2] = {{changed, 0}, {changed, 0}};
      ASSERT_EQ(0, ::utimensat(AT_FDCWD, (saves() + "/" + name).c_str(), times, 0));
    }
    auto data = loaded();
    EXPECT_EQ(c.expected, grelk::findLatestSavedWorld(*data));
    apptest::LogCapture log;
    EXPECT_EQ(c.expected, grelk::chooseWorldToContinue(*data));
    if (c.expected.empty()) {
      EXPECT_EQ(1u, log.count({"[warn ] Nothing to continue"}));
    } else {
      EXPECT_EQ(1u, log.count({"[info ] ", "continuing \"" + c.expected + "\""}));
    }
  }
}

TEST_F(GameDataFile, KeysOfTheWrongTypeReadAsMissing) {
  {
    DataMap map(file());
    map.set("WorldName", std::int32_t{3});
    map.set("Fullscreen", std::string("yes"));
    // With the count read as zero, entry 0 is not looked at, so its bad timestamp has no effect in
    // this first half of the test.
    map.set("NumberWorlds", std::int32_t{1});  // signed: reads as no worlds
    map.set("WorldLastPlayed_0", std::string("Kept"));
    map.set("Timestamp_0", std::string("soon"));
    ASSERT_TRUE(map.save());
  }
  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "");
  EXPECT_TRUE(data->isFullscreen());
  EXPECT_TRUE(data->getLastPlayedMap().empty());
  EXPECT_EQ(log.count({"[warn ] ", "WorldName"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "Fullscreen"}), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "NumberWorlds"}), 1u);

  // A wrong-typed timestamp alone keeps the entry, played "never".
  {
    // Opening the existing file keeps its other keys, so only the count changes, now with the
    // right type. Entry 0 is read this time: "Kept" comes from the first half, and its text
    // timestamp falls back to 0.
    DataMap map(file());
    map.set("NumberWorlds", std::uint32_t{1});
    ASSERT_TRUE(map.save());
  }
  data = loaded();
  EXPECT_EQ(data->getLastPlayedMap(), (std::map<std::string, std::int64_t>{{"Kept", 0}}));
}

TEST_F(GameDataFile, AnImpossibleCountIsCutToWhatTheFileHolds) {
  {
    DataMap map(file());
    // Trusting this number would mean four thousand million lookups and as many warnings. The
    // count is limited by what the file holds, so the one real entry is read and a single warning
    // names the count.
    map.set("NumberWorlds", std::uint32_t{4000000000u});
    map.set("WorldLastPlayed_0", std::string("Only"));
    map.set("Timestamp_0", std::int64_t{5});
    ASSERT_TRUE(map.save());
  }
  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getLastPlayedMap(), (std::map<std::string, std::int64_t>{{"Only", 5}}));
  EXPECT_EQ(log.count({"[warn ] ", "NumberWorlds"}), 1u);
}

// A time near the ends of 64 bits overflowed the list's "seconds since" and
// the year of its label: times are clamped to 1970 .. the end of 9999.
TEST_F(GameDataFile, LastPlayedTimesOutOfRangeAreClampedWithALine) {
  struct Case {
    const char* name;
    std::int64_t saved;
    std::int64_t kept;
  };
  // The first four rows lie outside the range and the last sits exactly on its upper end. That is
  // why four warnings are expected below, and why "Last" must come through unchanged and without
  // one.
  const Case cases[] = {{"Max", std::numeric_limits<std::int64_t>::max(), grelk::kLatestLastPlayed},
                        {"Min", std::numeric_limits<std::int64_t>::min(), 0},
                        {"Before", -1, 0},
                        {"After", grelk::kLatestLastPlayed + 1, grelk::kLatestLastPlayed},
                        {"Last", grelk::kLatestLastPlayed, grelk::kLatestLastPlayed}};
  std::map<std::string, std::int64_t> expected;
  {
    DataMap map(file());
    map.set("NumberWorlds", static_cast<std::uint32_t>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const int index = static_cast<int>(i);
      map.setIndexedKey("", "WorldLastPlayed", index, std::string(cases[i].name));
      map.setIndexedKey("", "Timestamp", index, cases[i].saved);
      makeWorldFolder(cases[i].name);
      expected[cases[i].name] = cases[i].kept;
    }
    ASSERT_TRUE(map.save());
  }
  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getLastPlayedMap(), expected);
  EXPECT_EQ(log.count({"[warn ] ", "was last played at", "out of range"}), 4u);

  const std::int64_t now = std::time(nullptr);
  for (const auto& world : data->listWorlds()) {
    SCOPED_TRACE(world.m_Name);
    const std::int64_t kept = expected.at(world.m_Name);
    // For worlds kept at the upper limit the difference is negative, since that time lies far in
    // the future; the list passes it on as it is.
    EXPECT_NEAR(static_cast<double>(world.m_SecondsSincePlayed), static_cast<double>(now - kept), 5.0);
    EXPECT_EQ(world.m_Label, world.m_Name + " - (Last played: " +
                                 (kept == 0 ? std::string("never") : framework::timeToString(kept)) + ")");
  }
  // The setter clamps in the same way as loading does and still reports success, unlike a bad
  // name, which it refuses.
  EXPECT_TRUE(data->setLastPlayed("Later", std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(data->getLastPlayed("Later"), grelk::kLatestLastPlayed);
}

TEST(WorldListEntry, SecondsSincePlayedStayInRangeWhateverTheClockSays) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t lastPlayed, now, seconds;
  };
  // Last-played times are first brought into range: the largest value becomes the limit, giving 0
  // minus the limit, and the smallest becomes 0, giving 50 - 0 = 50. In the third row the clock is
  // at the smallest value, so the subtraction would overflow, and the result stays at that
  // smallest value.
  const Case cases[] = {{200, 1000, 800},
                        {0, kMax, kMax},
                        {grelk::kLatestLastPlayed, kMin, kMin},
                        {kMax, 0, -grelk::kLatestLastPlayed},
                        {kMin, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lastPlayed) + " at " + std::to_string(c.now));
    const grelk::WorldListEntry entry = grelk::makeWorldListEntry("W", c.lastPlayed, c.now);
    EXPECT_EQ(entry.m_SecondsSincePlayed, c.seconds);
    EXPECT_EQ(entry.m_Name, "W");
  }
}

TEST_F(GameDataFile, AFileCutShortIsKeptAsideAndTheDefaultsApply) {
  {
    grelk::GameData data(file(), saves());
    data.setWorldName("Lost");
    data.setLastPlayed("Lost", 42);
    data.setFullscreen(false);
    ASSERT_TRUE(data.save());
  }
  const std::string whole = apptest::readFile(file());
  // Half of a file that was really saved stands for a write that was interrupted. The exact bytes
  // matter, because the copy kept under ".bad" is compared with them.
  apptest::writeFile(file(), whole.substr(0, whole.size() / 2));

  apptest::LogCapture log;
  auto data = loaded();
  EXPECT_EQ(data->getWorldName(), "");
  EXPECT_TRUE(data->isFullscreen());
  EXPECT_TRUE(data->getLastPlayedMap().empty());
  EXPECT_EQ(apptest::readFile(file() + ".bad"), whole.substr(0, whole.size() / 2));
  EXPECT_GE(log.count({"gamedata.dat.bad"}), 1u);

  // The next save writes a sound file holding only what this run knows.
  ASSERT_TRUE(data->setWorldName("New"));
  ASSERT_TRUE(data->save());
  EXPECT_EQ(loaded()->getWorldName(), "New");
  EXPECT_EQ(loaded()->getLastPlayed("Lost"), 0);
}

TEST_F(GameDataFile, AFailedSaveSaysSoAndKeepsTheOldFile) {
  {
    grelk::GameData data(file(), saves());
    data.setWorldName("Kept");
    ASSERT_TRUE(data.save());
  }
  const std::string before = apptest::readFile(file());
  // A folder where the temporary file would go makes every write fail.
  grelk::GameData data(m_Folder / "missing-folder/gamedata.dat", saves());
  data.setWorldName("Other");
  apptest::LogCapture log;
  // The object's own path lies in a folder that was not made, so there is nowhere to write. The
  // failure comes back as false and in the log, not as an exception.
  EXPECT_FALSE(data.save());
  EXPECT_GE(log.count({"[error] ", "gamedata.dat"}), 1u);
  EXPECT_EQ(apptest::readFile(file()), before);
}

TEST_F(GameDataFile, EntriesBeyondTheCountAreWrittenBackButNotRead) {
  {
    DataMap map(file());
    // The count of 1 limits reading to index 0, so "Beyond" at index 1 stays out of the map. Its
    // key must still survive a load and a save, because saving keeps keys it did not read.
    map.set("NumberWorlds", std::uint32_t{1});
    map.set("WorldLastPlayed_0", std::string("In"));
    map.set("WorldLastPlayed_1", std::string("Beyond"));
    map.set("Timestamp_1", std::int64_t{9});
    ASSERT_TRUE(map.save());
  }
  auto data = loaded();
  EXPECT_EQ(data->getLastPlayedMap().count("Beyond"), 0u);
  ASSERT_TRUE(data->save());
  DataMap written(file());
  EXPECT_EQ(written.getOr<std::string>("WorldLastPlayed_1", ""), "Beyond");
}

// The World thread saves while the load-game window lists the worlds.
TEST_F(GameDataFile, ASaveAndAListingMayRunAtOnce) {
  makeWorldFolder("Shared");
  grelk::GameData data(file(), saves());
  // Set before the thread starts, because without a name the world folder is an empty string and
  // the prefix check in the loop would fail.
  ASSERT_TRUE(data.setWorldName("Shared"));
  std::thread saver([&] {
    for (int i = 1; i <= 50; ++i) {
      data.setLastPlayed("Shared", i);
      // Switches between two names, so a reader meets both while they change. "Other" never gets a
      // folder, which keeps the list at one world, and either name gives a path that starts with
      // the saves folder.
      data.setWorldName(i % 2 ? "Shared" : "Other");
      data.save();
    }
  });
  for (int i = 0; i < 50; ++i) {
    const auto worlds = data.listWorlds();
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(data.getWorldFolder().rfind(saves(), 0), 0u);
  }
  // Waits for all fifty rounds, so the final time is certain to be that of the last one, 50.
  saver.join();
  EXPECT_EQ(data.getLastPlayed("Shared"), 50);
}

}  // namespace
