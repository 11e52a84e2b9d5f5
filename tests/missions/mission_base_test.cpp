// The mission base: the placement record's rules and
// its keys byte for byte, damaged keys, several records in one mission, and
// a mission's handler on "ProcessingWorker".
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "framework/Worker.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/EnemyPlaced.h"
#include "game/missions/EnemyRecords.h"
#include "support/LogCapture.h"
#include "support/ProcessingFixture.h"
#include "support/WaitFor.h"

namespace {

using framework::Vector4d;
using framework::data::DataMap;
using grelk::EnemyPlaced;
using grelk::EnemyPlacedEntry;
using MapPtr = std::shared_ptr<DataMap>;

// One step of a placement record's life and what it must answer.
struct Step {
  // Only CanPlace has its answer checked and only SetLimit uses the value; other steps fill these
  // with false and 0.
  enum Kind { CanPlace, Placed, SetLimit, MarkDone } kind;
  int island;
  int value;     // SetLimit: the maximum
  bool answer;   // CanPlace: expected
};

// After the steps, the entry of this island is compared with the expected one; nullopt means that
// the record must hold no entry for it, so asking alone must not create one.
struct RecordCase {
  const char* name;
  std::vector<Step> steps;
  int island;
  std::optional<EnemyPlacedEntry> expected;
};

void run(EnemyPlaced& record, const Step& step, const char* name, std::size_t at) {
  switch (step.kind) {
    case Step::CanPlace:
      EXPECT_EQ(record.canPlace(step.island), step.answer) << name << " step " << at;
      break;
    case Step::Placed:
      record.placed(step.island);
      break;
    case Step::SetLimit:
      record.setLimit(step.island, step.value);
      break;
    case Step::MarkDone:
      record.markDone(step.island);
      break;
  }
}

TEST(EnemyPlaced, LimitsCountsAndDoneFlags) {
  // An entry's values are done, limited, island number, maximum and count. With maximum 3,
  // canPlace still says yes at counts 1 and 2, and the third placement sets done. Marking done
  // wins over room that is left: 0 of 5 placed, yet the answer is no. An entry made by a placement
  // alone has maximum 1 and is done at once.
  const RecordCase cases[] = {
      {"never limited: no, and no entry", {{Step::CanPlace, 3, 0, false}}, 3, std::nullopt},
      {"placed without limit", {{Step::Placed, 3, 0, false}, {Step::CanPlace, 3, 0, false}}, 3,
       EnemyPlacedEntry{true, false, 0, 1, 1}},
      {"maximum 1",
       {{Step::SetLimit, 2, 1, false}, {Step::CanPlace, 2, 0, true}, {Step::Placed, 2, 0, false},
        {Step::CanPlace, 2, 0, false}},
       2, EnemyPlacedEntry{true, true, 2, 1, 1}},
      {"maximum 3 takes three",
       {{Step::SetLimit, 4, 3, false}, {Step::Placed, 4, 0, false}, {Step::CanPlace, 4, 0, true},
        {Step::Placed, 4, 0, false}, {Step::CanPlace, 4, 0, true}, {Step::Placed, 4, 0, false},
        {Step::CanPlace, 4, 0, false}},
       4, EnemyPlacedEntry{true, true, 4, 3, 3}},
      {"count at maximum found by canPlace",
       {{Step::Placed, 6, 0, false}, {Step::Placed, 6, 0, false}, {Step::SetLimit, 6, 2, false}},
       6, EnemyPlacedEntry{true, true, 6, 2, 2}},
      {"marked done", {{Step::SetLimit, 1, 5, false}, {Step::MarkDone, 1, 0, false}, {Step::CanPlace, 1, 0, false}},
       1, EnemyPlacedEntry{true, true, 1, 5, 0}},
      {"other islands untouched", {{Step::SetLimit, 1, 5, false}, {Step::CanPlace, 2, 0, false}}, 2, std::nullopt},
  };
  for (const RecordCase& c : cases) {
    EnemyPlaced record;
    for (std::size_t i = 0; i < c.steps.size(); ++i) run(record, c.steps[i], c.name, i);
    const std::optional<EnemyPlacedEntry> got = record.entry(c.island);
    // Presence is asserted first, because the comparisons below dereference both optionals. When
    // both are empty the case is finished.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->done, c.expected->done) << c.name;
    EXPECT_EQ(got->limited, c.expected->limited) << c.name;
    EXPECT_EQ(got->islandNumber, c.expected->islandNumber) << c.name;
    EXPECT_EQ(got->maximum, c.expected->maximum) << c.name;
    EXPECT_EQ(got->count, c.expected->count) << c.name;
  }
}

// Island 3 is limited before island 1, yet island 1 gets index 0: the indices follow the island
// numbers, not the order of the calls.
TEST(EnemyPlaced, WritesTheKeysOfItsFormatByteForByte) {
  EnemyPlaced record;
  record.setLimit(3, 20);
  record.placed(3);
  record.placed(3);
  record.setLimit(1, 1);
  auto map = std::make_shared<DataMap>();
  record.save("MineGrelkMission", map);

  using Value = DataMap::Entries::mapped_type;
  // The types are part of the format: the overall NumEnemies is unsigned, while the indexed
  // NumEnemies_0 is signed. Loading treats a key of another type as damaged, so changing one here
  // would lose values from existing saves.
  const std::map<std::string, Value> expected = {
      {"MineGrelkMission/NumEnemies", Value(std::uint32_t{2})},
      {"MineGrelkMission/EnemyPlaced_0", Value(false)},
      {"MineGrelkMission/ShouldPlaceEnemy_0", Value(true)},
      {"MineGrelkMission/EnemyIslandNumber_0", Value(std::int32_t{1})},
      {"MineGrelkMission/NumEnemies_0", Value(std::int32_t{0})},
      {"MineGrelkMission/MaxNumEnemies_0", Value(std::int32_t{1})},
      {"MineGrelkMission/EnemyPlaced_1", Value(false)},
      {"MineGrelkMission/ShouldPlaceEnemy_1", Value(true)},
      {"MineGrelkMission/EnemyIslandNumber_1", Value(std::int32_t{3})},
      {"MineGrelkMission/NumEnemies_1", Value(std::int32_t{2})},
      {"MineGrelkMission/MaxNumEnemies_1", Value(std::int32_t{20})},
  };
  // Two islands with five keys each and the overall count make 11. Equal sizes, together with
  // every expected key being found, rule out extra keys.
  ASSERT_EQ(map->size(), expected.size());
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(map->contains(key)) << key;
    const Value& got = map->getEntries().at(key);
    EXPECT_EQ(got.which(), value.which()) << key;
    EXPECT_TRUE(got == value) << key;
  }

  // An empty record still writes its count. The fallback 9 differs from the expected 0, so a
  // missing key could not pass for a stored zero.
  EnemyPlaced empty;
  auto plain = std::make_shared<DataMap>();
  empty.save("X", plain);
  ASSERT_EQ(plain->size(), 1u);
  EXPECT_EQ(plain->getOr<std::uint32_t>("X/NumEnemies", 9u), 0u);
}

// The saved entry has 4 of 10 placed. Setting the limit to 6 after loading replaces the 10 but
// keeps the 4, so the loop places two more and stops.
TEST(EnemyPlaced, LoadKeepsCountsUnderNewLimitsAndLeavesOtherEntries) {
  EnemyPlaced saved;
  saved.setLimit(7, 10);
  for (int i = 0; i < 4; ++i) saved.placed(7);
  auto map = std::make_shared<DataMap>();
  saved.save("M", map);

  EnemyPlaced loaded;
  // Loading adds to what the record already holds; the entry for island 2 is in neither the saved
  // record nor its keys and must survive.
  loaded.setLimit(2, 1);
  loaded.load("M", map);
  loaded.setLimit(7, 6);
  EXPECT_TRUE(loaded.contains(2));
  int placements = 0;
  while (loaded.canPlace(7)) {
    loaded.placed(7);
    ++placements;
  }
  EXPECT_EQ(placements, 2);

  // Without any keys in the map, loading must leave the record as it was rather than clear it.
  EnemyPlaced untouched;
  untouched.setLimit(1, 3);
  auto empty = std::make_shared<DataMap>();
  untouched.load("M", empty);
  EXPECT_EQ(untouched.size(), 1u);
}

TEST(EnemyPlaced, DamagedKeysReadAsDefaultsWithAWarning) {
  testsupport::LogCapture log;
  // The count of the wrong type: nothing is read.
  {
    // The count is stored signed instead of unsigned, so it reads as zero entries and the valid
    // island key beside it is not used.
    auto map = std::make_shared<DataMap>();
    map->set("M/NumEnemies", std::int32_t{1});
    map->set("M/EnemyIslandNumber_0", std::int32_t{4});
    EnemyPlaced record;
    record.load("M", map);
    EXPECT_EQ(record.size(), 0u);
    EXPECT_EQ(log.count({"[warn ] ", "M/NumEnemies"}), 1u);
  }
  // An indexed key of the wrong type: that value's default, the rest read.
  {
    // Two keys have the wrong type: EnemyPlaced_0 is an integer instead of a bool and reads as
    // false, and NumEnemies_0 is unsigned instead of signed and reads as 0, not 3. Island 4 keeps
    // its limit of 9, and each bad key is warned about once.
    auto map = std::make_shared<DataMap>();
    map->set("M/NumEnemies", std::uint32_t{1});
    map->set("M/EnemyPlaced_0", std::int32_t{1});
    map->set("M/ShouldPlaceEnemy_0", true);
    map->set("M/EnemyIslandNumber_0", std::int32_t{4});
    map->set("M/NumEnemies_0", std::uint32_t{3});
    map->set("M/MaxNumEnemies_0", std::int32_t{9});
    EnemyPlaced record;
    record.load("M", map);
    const auto entry = record.entry(4);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->done);
    EXPECT_TRUE(entry->limited);
    EXPECT_EQ(entry->count, 0);
    EXPECT_EQ(entry->maximum, 9);
    EXPECT_EQ(log.count({"[warn ] ", "M/EnemyPlaced_0"}), 1u);
    EXPECT_EQ(log.count({"[warn ] ", "M/NumEnemies_0"}), 1u);
  }
  // A count beyond the file: the entries there, no invented island 0.
  {
    auto map = std::make_shared<DataMap>();
    EnemyPlaced two;
    two.setLimit(1, 2);
    two.setLimit(5, 3);
    two.save("M", map);
    // Two entries were saved, but the count now claims four billion. Loading has to stop where the
    // keys end, since filling the gaps with defaults would add an entry for island 0.
    map->set("M/NumEnemies", std::uint32_t{4000000000u});
    EnemyPlaced record;
    record.load("M", map);
    EXPECT_EQ(record.size(), 2u);
    EXPECT_FALSE(record.contains(0));
  }
}

TEST(EnemyRecords, EachRecordUnderItsOwnSubPrefixAndOldFilesToTheLast) {
  EnemyPlaced palms, logs, fences;
  palms.setLimit(2, 4);
  palms.placed(2);
  logs.setLimit(3, 4);
  fences.setLimit(6, 1);
  fences.placed(6);
  auto map = std::make_shared<DataMap>();
  // The list holds pointers to the records, which therefore have to outlive it. The order counts
  // too, as the last one receives an old file.
  const grelk::EnemyRecordList records = {{"Palms", &palms}, {"Logs", &logs}, {"Fences", &fences}};
  grelk::saveEnemyRecords("DrovenItemsMission", map, records);
  EXPECT_EQ(map->getOr<std::int32_t>("DrovenItemsMission/Palms/EnemyIslandNumber_0", 0), 2);
  EXPECT_EQ(map->getOr<std::int32_t>("DrovenItemsMission/Logs/EnemyIslandNumber_0", 0), 3);
  EXPECT_EQ(map->getOr<std::int32_t>("DrovenItemsMission/Fences/EnemyIslandNumber_0", 0), 6);
  // A set of keys directly under the mission's name is the old layout, so saving several records
  // must not produce one.
  EXPECT_FALSE(map->contains("DrovenItemsMission/NumEnemies"));

  // Each record holds a different island, so one that read its neighbour's keys would show up as
  // containing a wrong number.
  EnemyPlaced palms2, logs2, fences2;
  grelk::loadEnemyRecords("DrovenItemsMission", map, {{"Palms", &palms2}, {"Logs", &logs2}, {"Fences", &fences2}});
  EXPECT_EQ(palms2.getCount(2), 1);
  EXPECT_FALSE(palms2.contains(6));
  EXPECT_TRUE(logs2.contains(3));
  EXPECT_FALSE(logs2.contains(2));
  EXPECT_TRUE(fences2.entry(6)->done);

  // A file of the old layout: one set under the mission's name.
  auto old = std::make_shared<DataMap>();
  // Saving one record straight under the mission's name reproduces the old layout. Only the last
  // record in the list takes it over; moving another to the end would hand these entries to that
  // one.
  fences.save("DrovenItemsMission", old);
  EnemyPlaced palms3, logs3, fences3;
  grelk::loadEnemyRecords("DrovenItemsMission", old, {{"Palms", &palms3}, {"Logs", &logs3}, {"Fences", &fences3}});
  EXPECT_EQ(palms3.size(), 0u);
  EXPECT_EQ(logs3.size(), 0u);
  ASSERT_TRUE(fences3.entry(6));
  EXPECT_TRUE(fences3.entry(6)->done);
}

// A mission that counts the island messages it hears and the thread.
class CountingMission : public grelk::BaseMission {
 public:
  // The handler is registered when the mission is initialised, not on construction, so the test
  // checks isInitialised before it sends anything.
  CountingMission() : BaseMission("CountingMission") {
    getHooks().addInitHook([this] { listen(&CountingMission::onIsland); });
  }
  bool saveMission(const std::string& prefix, MapPtr& map) override {
    map->setKey(prefix, "Heard", heard.load());
    return true;
  }
  bool loadMission(const std::string& prefix, MapPtr& map) override {
    heard = map->getOr<std::int32_t>(framework::data::makeKey(prefix, "Heard"), 0);
    return true;
  }
  // The thread flag is set before the count goes up, so a test that has seen the third message
  // also sees a wrong thread reported for any of the three.
  void onIsland(const framework::messages::IslandPlacedMessage&) {
    const auto worker = getProcessing()->getWorker();
    if (!worker->isCurrentThread()) wrongThread = true;
    ++heard;
  }
  // Both are atomic because the handler writes them on the worker while the test thread reads
  // them.
  std::atomic<std::int32_t> heard{0};
  std::atomic<bool> wrongThread{false};
};

TEST(BaseMission, SavesUnderItsNameIsExcludedAndHearsOnProcessingWorker) {
  auto processing = testsupport::makeProcessing();
  auto mission = std::make_shared<CountingMission>();
  EXPECT_TRUE(mission->isExcluded());
  EXPECT_TRUE(grelk::isMission(*mission));
  processing->addEntityWithCallback(mission, framework::Processing::AddedCallback(), true);
  ASSERT_TRUE(mission->isInitialised());
  // The island may be null because the handler never looks into the message. Handling happens on
  // the worker, so the test waits for the count instead of reading it straight after sending.
  for (int i = 0; i < 3; ++i) processing->send(framework::messages::IslandPlacedMessage(nullptr));
  ASSERT_TRUE(testsupport::waitFor([&] { return mission->heard.load() == 3; }));
  EXPECT_FALSE(mission->wrongThread.load());

  auto map = std::make_shared<DataMap>();
  // The prefix passed to save is ignored in favour of the mission's own name: the single key is
  // CountingMission/Heard.
  EXPECT_TRUE(mission->save("not used", map));
  EXPECT_EQ(map->getOr<std::int32_t>("CountingMission/Heard", 0), 3);
  EXPECT_EQ(map->size(), 1u);

  // Gone from the processing, it hears nothing more, and nothing holds it.
  std::weak_ptr<CountingMission> watch = mission;
  processing->removeEntity(mission);
  mission.reset();
  // Waits until work queued on the worker before this point has run, so a handler call still
  // pending is done before the next message is sent.
  processing->getWorker()->invokeAndWait([] {});
  processing->send(framework::messages::IslandPlacedMessage(nullptr));
  EXPECT_TRUE(testsupport::endProcessing(processing));
  // Checked only after the processing has ended, so neither it nor its worker can still be holding
  // the mission for a moment.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
