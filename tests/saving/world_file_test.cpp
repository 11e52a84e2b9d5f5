// The world file: its exact bytes after a save, what a save keeps and drops,
// what a load gives back, and damaged or unwritable files.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <list>
#include <map>

#include "framework/Clock.h"
#include "framework/data/DataMap.h"
#include "game/app/GameData.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/WorldFile.h"
#include "game/saving/WorldFileValues.h"
#include "tests/world/LogCapture.h"
#include "tests/world/RecordTestSupport.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::Vector3d;
using framework::Vector4d;
using framework::data::DataMap;
using recordtest::FakeKinds;
using recordtest::FileBytes;
using recordtest::SavedEntity;

// Missions are told apart by this scene type in these tests.
constexpr unsigned kMissionType = 7777;

class Mission : public SavedEntity {
 public:
  explicit Mission(const std::string& name) : SavedEntity(kMissionType, Vector4d()), m_Name(name) {}
  // Replaces the save of SavedEntity without calling it, so a mission leaves none of that class's
  // own keys.
  bool save(const std::string& prefix, std::shared_ptr<DataMap>& map) override {
    savedWithPrefix = prefix;
    map->setKey(m_Name, "Stage", std::int32_t{2});
    return true;
  }
  std::string savedWithPrefix;

 private:
  std::string m_Name;
};

// Handed to each save, as the world file leaves it to its caller to say which entities are
// missions.
bool isMission(const framework::Entity& e) { return e.getSceneType() == kMissionType; }

// Gives each test a world file bound to a path where nothing exists yet. That matters for saving:
// a file found at open has to be loaded before a save may replace it, while a new one can be saved
// at once.
class WorldFileTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so path is ready. A test that writes the file by hand must
  // call open again, since this call came too early to see it.
  void SetUp() override { file.open(path); }
  // Named after the running test, so that tests do not share a folder. It must stay above path,
  // which is made from it.
  worldtest::TempFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string path = folder.path("world.dat");
  std::shared_ptr<FakeKinds> kinds = std::make_shared<FakeKinds>();
  grelk::WorldFile file{kinds};
  std::shared_ptr<framework::Processing> processing;
};

// These four values are written in every save, even for an empty world. The count is unsigned
// here, and only three parts of the player's position are stored.
TEST_F(WorldFileTest, AnEmptyWorldSavesExactlyItsFourValues) {
  ASSERT_TRUE(file.save({}, isMission, true, 0.75f, Vector4d(13.0, -1.5, 0.0, 0.0)));
  const auto expected = FileBytes()
                            .boolean("FogEnabled", true)
                            .f32("Gametime", 0.75f)
                            .u32("NumEntities", 0)
                            .vector3("PlayerPosition", 13.0, -1.5, 0.0)
                            .bytes();
  EXPECT_EQ(expected, worldtest::readBytes(path));
}

// Numbers are given by place in the list with missions left out: plain is 0, marked is 1 and other
// is 2, so the count is 3 while only Entity_1 has keys. A loader therefore has to accept gaps.
TEST_F(WorldFileTest, TheCountCoversEveryEntityButOnlyMarkedOnesGetARecord) {
  auto mission = std::make_shared<Mission>("BarrelsMission");
  auto plain = std::make_shared<SavedEntity>(3, Vector4d());
  auto marked = std::make_shared<SavedEntity>(12, Vector4d(2, 0, 0, 0));
  marked->setSaveMarked();
  auto other = std::make_shared<SavedEntity>(3, Vector4d());
  ASSERT_TRUE(file.save({plain, mission, marked, other}, isMission, false, 1.0f, Vector4d()));

  DataMap written(path);
  EXPECT_EQ(3u, written.get<std::uint32_t>("NumEntities"));
  EXPECT_FALSE(written.containsKey("Entity_0", "Type"));
  EXPECT_EQ(12u, written.get<std::uint32_t>("Entity_1/Type")) << "the index counts the unmarked entity before it";
  EXPECT_FALSE(written.containsKey("Entity_2", "Type"));
  EXPECT_EQ(2, written.get<std::int32_t>("BarrelsMission/Stage"));
  // Missions are handed one fixed prefix, not a numbered one, which fits their being left out of
  // the count.
  EXPECT_EQ(grelk::kMissionPrefix, mission->savedWithPrefix);
}

// Both saves use the same WorldFile, so this fails if keys stay in its memory from one save to the
// next, and not only if they stay on disk.
TEST_F(WorldFileTest, ASaveDropsWhatAnOlderSaveWrote) {
  auto marked = std::make_shared<SavedEntity>(12, Vector4d());
  marked->setSaveMarked();
  auto mission = std::make_shared<Mission>("GoneMission");
  ASSERT_TRUE(file.save({marked, mission}, isMission, false, 1.0f, Vector4d()));
  ASSERT_TRUE(file.save({}, isMission, false, 2.0f, Vector4d()));

  DataMap written(path);
  // The four fixed values and nothing else. The size also catches leftovers not asked for by name
  // below.
  EXPECT_EQ(4u, written.size());
  EXPECT_FALSE(written.containsKey("Entity_0", "Type"));
  EXPECT_FALSE(written.containsKey("GoneMission", "Stage"));
}

TEST_F(WorldFileTest, LoadGivesBackValuesAndMarkedEntities) {
  auto marked = std::make_shared<SavedEntity>(12, Vector4d(5, 6, 7, 0));
  marked->setSaveMarked();
  ASSERT_TRUE(file.save({marked}, isMission, true, 3.5f, Vector4d(1, 2, 3, 0)));

  // A second WorldFile does the loading, so the values must come from the disk and not from what
  // the first still holds.
  grelk::WorldFile again(kinds);
  again.open(path);
  const grelk::WorldFile::Loaded loaded = again.load(processing);
  EXPECT_TRUE(loaded.read);
  EXPECT_EQ(std::optional<bool>(true), loaded.fogEnabled);
  EXPECT_FLOAT_EQ(3.5f, loaded.gameKiloseconds);
  ASSERT_EQ(1u, loaded.entities.size());
  EXPECT_EQ(Vector4d(5, 6, 7, 0), loaded.entities.front()->getPosition());
}

// The read flag is what tells the two cases apart. The values come out the same: no fog setting at
// all, rather than fog off, and a game time of 0.
TEST_F(WorldFileTest, MissingValuesLoadAsTheirDefaults) {
  struct Case {
    const char* name;
    bool writeFile;
    bool read;
  };
  for (const Case c : {Case{"no file", false, false}, Case{"file without the values", true, true}}) {
    SCOPED_TRACE(c.name);
    // A missing file is no error for remove, so this also works in the first case, where nothing
    // was written.
    std::filesystem::remove(path);
    if (c.writeFile) {
      DataMap only(path);
      only.set("SomeMission/Stage", std::int32_t{1});
      ASSERT_TRUE(only.save());
    }
    grelk::WorldFile fresh(kinds);
    fresh.open(path);
    const auto loaded = fresh.load(processing);
    EXPECT_EQ(c.read, loaded.read);
    EXPECT_FALSE(loaded.fogEnabled.has_value());
    EXPECT_EQ(0.0f, loaded.gameKiloseconds);
    EXPECT_TRUE(loaded.entities.empty());
  }
}

// 4000000000 is above the signed 32-bit range but below the count of 4294967295, so it must load;
// 99999999999 is not below the count. Sorted as text, "4000000000" would come before "9"; by
// number it comes last.
TEST_F(WorldFileTest, AHugeEntityCountLoadsOnlyTheRecordsPresentInNumberOrder) {
  DataMap written(path);
  written.set("NumEntities", std::numeric_limits<std::uint32_t>::max());
  written.setKey("Entity_4000000000", "Type", std::uint32_t{12});
  written.setKey("Entity_9", "Type", std::uint32_t{202});
  written.setKey("Entity_99999999999", "Type", std::uint32_t{12});  // past any index the saver writes
  ASSERT_TRUE(written.save());
  // Opened again because SetUp opened the path before this file was there.
  file.open(path);
  std::vector<unsigned> types;
  for (const auto& e : file.load(processing).entities) types.push_back(e->getSceneType());
  EXPECT_EQ((std::vector<unsigned>{202u, 12u}), types);
}

// A world saved by a later build, or holding kinds not built yet, keeps
// those records through being opened and saved here.
TEST_F(WorldFileTest, RecordsThisBuildCannotMakeSurviveTheNextSave) {
  const auto bytes = FileBytes()
                         .boolean("FogEnabled", true)
                         .f32("Gametime", 2.5f)
                         .vector3("PlayerPosition", 8, 16, -40)
                         .u32("NumEntities", 2)
                         .u32("Entity_0/Type", 999)
                         .vector3("Entity_0/Position", 1, 2, 3)
                         .i32("Entity_0/Wings", 4)
                         .u32("Entity_1/Type", 201)  // a moving robot without its flag
                         .vector3("Entity_1/Position", 4, 5, 6)
                         .bytes();
  struct Case {
    const char* name;
    std::size_t others;  // entities of the world at the save (one marked)
  };
  // With nothing else the two records are numbered 0 and 1 and the count is 2. With three entities
  // they move to 3 and 4 and the count is 5.
  for (const Case& c : {Case{"nothing else", 0}, Case{"three entities", 3}}) {
    SCOPED_TRACE(c.name);
    worldtest::writeBytes(path, bytes);
    // Read before the save replaces the file, to have the old groups for the comparison below.
    const DataMap original(path);
    grelk::WorldFile reopened(kinds);
    reopened.open(path);
    worldtest::LogCapture log;
    // The load must come before the save: it is where the records that make nothing are found and
    // kept.
    EXPECT_TRUE(reopened.load(processing).entities.empty());
    EXPECT_EQ(2u, log.count("[warn ] Skipping entity")) << "each skipped record is said";

    std::list<std::shared_ptr<framework::Entity>> entities;
    for (std::size_t i = 0; i < c.others; ++i) entities.push_back(std::make_shared<SavedEntity>(12, Vector4d()));
    // Only the first is marked, so numbers 1 and 2 are counted without a group. The kept records
    // must still go after them, not into the gap.
    if (c.others > 0) entities.front()->setSaveMarked();
    ASSERT_TRUE(reopened.save(entities, isMission, true, 3.0f, Vector4d()));

    const DataMap written(path);
    EXPECT_EQ(c.others + 2, written.getOr<std::uint32_t>("NumEntities", 0));
    EXPECT_EQ(recordtest::groupOf(original, "Entity_0"), recordtest::groupOf(written, grelk::entityRecordPrefix(c.others)));
    EXPECT_EQ(recordtest::groupOf(original, "Entity_1"), recordtest::groupOf(written, grelk::entityRecordPrefix(c.others + 1)));
    if (c.others > 0) {
      EXPECT_EQ(12u, written.getOr<std::uint32_t>("Entity_0/Type", 0)) << "the marked entity";
    }
  }
}

// Opened but not yet loaded (the player has not arrived), a found world
// file is not written over: its records are not known yet.
TEST_F(WorldFileTest, AFoundFileIsNotReplacedBeforeItWasLoaded) {
  const auto bytes = FileBytes().u32("NumEntities", 1).u32("Entity_0/Type", 999).bytes();
  worldtest::writeBytes(path, bytes);
  grelk::WorldFile reopened(kinds);
  reopened.open(path);
  worldtest::LogCapture log;
  // Refused even though there is nothing to write: saving now would replace a record that this
  // object has not yet seen.
  EXPECT_FALSE(reopened.save({}, isMission, false, 1.0f, Vector4d()));
  EXPECT_TRUE(log.contains("was not loaded yet"));
  EXPECT_EQ(bytes, worldtest::readBytes(path));
  // The result is not needed; having loaded is what allows the save that follows.
  reopened.load(processing);
  EXPECT_TRUE(reopened.save({}, isMission, false, 1.0f, Vector4d()));
}

// The damage is found by open, not by load: the error is logged and the ".bad" copy is there
// before load is called. From then on the world counts as one without a file.
TEST_F(WorldFileTest, ADamagedWorldFileIsSetAsideAndTheWorldGoesOn) {
  auto bytes = FileBytes().boolean("FogEnabled", true).f32("Gametime", 9.0f).bytes();
  bytes.resize(bytes.size() - 2);
  worldtest::writeBytes(path, bytes);
  worldtest::LogCapture log;
  grelk::WorldFile damaged(kinds);
  damaged.open(path);
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_EQ(bytes, worldtest::readBytes(path + ".bad"));
  EXPECT_FALSE(damaged.load(processing).read);
  EXPECT_TRUE(damaged.save({}, isMission, false, 0.0f, Vector4d())) << "the next save writes a whole file";
  EXPECT_EQ(4u, DataMap(path).size());
}

// The old file must be whole after a write that broke off partway, so a save cannot simply empty
// the old file and write over it.
TEST_F(WorldFileTest, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  ASSERT_TRUE(file.save({}, isMission, true, 1.0f, Vector4d()));
  const auto before = worldtest::readBytes(path);
  auto big = std::make_shared<SavedEntity>(12, Vector4d());
  big->setSaveMarked();
  // A file size limit below the new file makes its write fail, even for root.
  rlimit old{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
  // Going over the size limit raises SIGXFSZ, which by default ends the process. When it is
  // ignored, the write returns an error instead, which is the failure this test wants.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again afterwards. Eight bytes above the
  // old size is too little for the record of the added entity.
  small.rlim_cur = before.size() + 8;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
  worldtest::LogCapture log;
  // The result is held until the limit and the signal handler are put back, so that a failing
  // check does not print its report under the limit.
  const bool saved = file.save({big}, isMission, false, 2.0f, Vector4d());
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.contains("[error] "));
  EXPECT_EQ(before, worldtest::readBytes(path));
}

// open was never called, so there is nowhere to write. The save must say so with false and an
// error, not pass as done.
TEST_F(WorldFileTest, AWorldFileWithNoPathIsNeverReportedSaved) {
  grelk::WorldFile unbound(kinds);
  worldtest::LogCapture log;
  EXPECT_FALSE(unbound.save({}, isMission, false, 0.0f, Vector4d()));
  EXPECT_TRUE(log.contains("[error] "));
}

// A game time no game reaches (no number, negative, beyond what a count of
// seconds holds) loads as 0 with a warning; the largest one kept loads as
// it is.
TEST_F(WorldFileTest, AGameTimeOutOfRangeLoadsAsZero) {
  struct Case {
    float stored;
    float loaded;
  };
  // The range includes its upper end: kMostGameKiloseconds comes back as it is. The largest float
  // is a proper number and still refused, so a check for infinity alone would not do.
  const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 0.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f},
                        {-0.5f, 0.0f},
                        {2.2e6f, 0.0f},  // 2.2e9 seconds: beyond a 32-bit count
                        {std::numeric_limits<float>::max(), 0.0f},
                        {grelk::kMostGameKiloseconds, grelk::kMostGameKiloseconds},
                        {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    DataMap written(path);
    written.set("Gametime", c.stored);
    ASSERT_TRUE(written.save());
    // Each row writes a new file, which the WorldFile sees only after another open.
    file.open(path);
    worldtest::LogCapture log;
    EXPECT_EQ(c.loaded, file.load(processing).gameKiloseconds);
    // A warning is expected exactly when the value was changed. NaN differs from everything, so
    // its row expects one too, while a stored 0 loads as 0 without a word.
    EXPECT_EQ(log.contains("[warn ] "), c.loaded != c.stored);
  }
}

// The label has to begin with the year and a dash. In the last row the calendar's year field is
// 2147481748, which fits an int; adding 1900 gives 2147483648, one more than an int holds.
TEST(LastPlayedLabel, TimesPastThe32BitRangeShowTheirOwnDate) {
  struct Case {
    std::int64_t seconds;
    const char* year;
  };
  // 2^32 + one day is in 2106; 2^33 is in 2242. Cut to 32 bits both would
  // show 1970. The last is in the year 2^31, which overflowed an int when
  // 1900 was added to the calendar's year.
  for (const Case c : {Case{(std::int64_t{1} << 32) + 86400, "2106-"}, Case{std::int64_t{1} << 33, "2242-"},
                       Case{67767976249257600, "2147483648-"}}) {
    SCOPED_TRACE(c.seconds);
    // The cast keeps the full value only where time_t has 64 bits.
    const std::string text = framework::timeToString(static_cast<std::time_t>(c.seconds));
    EXPECT_EQ(0u, text.find(c.year)) << text;
  }
}

}  // namespace
