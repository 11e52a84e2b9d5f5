/*
 * Checks which island a chunk column belongs to, and that the manager keeps one island per middle
 * while chunks are generated again, from several threads, or during a save. The row and the noise
 * are tested without a manager. The other tests ask a manager for islands, which join or leave the
 * shared processing when frame() runs, so frame() comes before entities are counted or island
 * numbers are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "framework/Component.h"
#include "framework/data/DataMap.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "tests/world/IslandTestSupport.h"
#include "tests/world/TempFolder.h"

namespace {

using framework::ChunkIndex;
using framework::Vector4d;
using grelk::IslandManager;
using worldtest::IslandFixture;

class IslandManagerTest : public IslandFixture {
 protected:
  void SetUp() override {
    IslandFixture::SetUp();
    folder = std::make_unique<worldtest::TempFolder>(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    manager = std::make_unique<IslandManager>(folder->path("islands.dat"), processing, links);
  }
  void TearDown() override {
    manager.reset();
    IslandFixture::TearDown();
  }

  // A chunk index outside the fixed zones that holds a random island.
  ChunkIndex randomIslandColumn() {
    // The noise decides where random islands lie, so a column is searched for instead of written
    // down. The result has level 0, which lets callers vary y from -2 to 2 around it.
    for (std::int32_t z = 5; z < 400; ++z) {
      for (std::int32_t x = 0; x < 40; ++x) {
        const ChunkIndex index(x, 0, z, 0);
        if (grelk::isOutsideIslandZone(index) && grelk::hasRandomIslandAt(index)) return index;
      }
    }
    // A fatal assertion cannot be used in a function that returns a value. This marks the test as
    // failed and goes on, and the index returned next is only a filler.
    ADD_FAILURE() << "no random island found";
    return ChunkIndex(0, 0, 9, 0);
  }

  std::unique_ptr<worldtest::TempFolder> folder;
  std::unique_ptr<IslandManager> manager;
};

TEST(IslandRowTest, ColumnsBelongToTheirNumberedIslands) {
  struct Case {
    std::int32_t column;
    double middleX;
    int size;
    std::int32_t number;  // of the island's first column
  };
  // Columns in the gap after an island still belong to it: island 1 covers x 0 to 32, which is
  // columns 0 to 3, yet column 4 is its own too and island 2 begins at 5. Columns beyond either
  // end go to the first or last island. The extreme values also catch arithmetic that overflows,
  // as INT32_MAX * 8 does not fit 32 bits.
  const Case cases[] = {
      {-7, 16, 32, 1},      {0, 16, 32, 1},       {4, 16, 32, 1},       {5, 56, 32, 2},
      {9, 56, 32, 2},       {10, 96, 32, 3},      {17, 96, 32, 3},      {18, 160, 32, 4},
      {27, 160, 32, 4},     {28, 248, 48, 5},     {38, 328, 48, 6},     {51, 328, 48, 6},
      {52, 448, 64, 7},     {68, 576, 64, 8},     {84, 704, 64, 9},     {100, 832, 64, 10},
      {120, 1008, 96, 11},  {144, 1200, 96, 12},  {167, 1200, 96, 12},  {168, 1392, 96, 13},
      {192, 1584, 96, 14},  {216, 1792, 128, 15}, {243, 1792, 128, 15}, {244, 2016, 128, 16},
      {300, 2016, 128, 16}, {INT32_MAX, 2016, 128, 16}, {INT32_MIN, 16, 32, 1},
  };
  const grelk::IslandNumberTable table = IslandManager::buildIslandTable();
  for (const Case& c : cases) {
    const auto found = IslandManager::islandMiddleFor(c.column);
    EXPECT_EQ(found.middle, Vector4d(c.middleX, 0, 0, 0)) << c.column;
    EXPECT_EQ(found.size, c.size) << c.column;
    // The number table finds the island by its first column.
    const auto first = static_cast<std::int32_t>((found.middle.x - found.size / 2) / 8);
    // Column 9 gives middle 56 and size 32, so the first column is (56 - 16) / 8 = 5, and the
    // table holds number 2 there.
    EXPECT_EQ(table.at(first), c.number) << c.column;
  }
  EXPECT_EQ(table.size(), 16u);
}

TEST(IslandRowTest, RandomIslandsLieInTheMiddleLevelsOnly) {
  // Find a column with a random island by the noise, then check the levels.
  ChunkIndex column(0, 0, 0, 0);
  bool found = false;
  for (std::int32_t z = 5; z < 400 && !found; ++z) {
    for (std::int32_t x = 0; x < 40 && !found; ++x) {
      if (grelk::hasRandomIslandAt(ChunkIndex(x, 0, z, 0))) {
        column = ChunkIndex(x, 0, z, 0);
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  for (std::int32_t y = -4; y <= 4; ++y) {
    EXPECT_EQ(grelk::hasRandomIslandAt(ChunkIndex(column.x, y, column.z, 0)), y >= -2 && y <= 2) << y;
  }
  // -3 * 8 + 3.5 = -20.5 and 7 * 8 + 3.5 = 59.5, while level 1 leaves y at 0. That is why chunks
  // of different levels share one random island.
  EXPECT_EQ(grelk::randomIslandCentre(ChunkIndex(-3, 1, 7, 0)), Vector4d(-20.5, 0, 59.5, 0));
}

TEST_F(IslandManagerTest, ChunksOfOneIslandShareIt) {
  auto first = manager->getIslandForChunk(ChunkIndex(18, 0, 0, 0), false);
  // Column 25 lies in the gap behind the island, which covers columns 18 to 21, and neither its
  // level nor its z changes the answer.
  auto second = manager->getIslandForChunk(ChunkIndex(25, -3, 2, 0), false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->getMiddlePosition(), Vector4d(160, 0, 0, 0));
  EXPECT_EQ(first->getSize(), 32);
  EXPECT_EQ(manager->findIsland(Vector4d(160, 0, 0, 0)), first);
  EXPECT_FALSE(manager->getIslandForChunk(std::shared_ptr<grelk::GridChunkMarchingCubes>()));

  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
  EXPECT_EQ(first->getIslandNumber(), 4) << "numbered on joining the world";
  // Two chunks asked for the island, but its sound component is made once.
  EXPECT_EQ(links->soundComponentsMade.load(), 1);
}

// A component of an island that keeps one number in the islands file.
class LoudnessComponent : public framework::component::Component {
 public:
  explicit LoudnessComponent(std::int32_t loudness) : loudness(loudness) {}
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override {
    map->setKey(prefix, "Loudness", loudness.load());
    return true;
  }
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override {
    // A missing entry leaves -1, which differs from both the saved 7 and the 0 a new component
    // starts with.
    std::int32_t value = -1;
    map->readOrDefault(prefix, "Loudness", value, -1);
    loudness.store(value);
    return true;
  }
  // Atomic because load() writes it on the processing thread, the saving thread may read it
  // meanwhile, and the test reads it at the end.
  std::atomic<std::int32_t> loudness;
};

// The components of a loaded island read their entries when the island
// joins the world, on the processing thread, while the World thread may be
// saving the same islands file.
TEST_F(IslandManagerTest, AnIslandsComponentsComeBackFromTheIslandsFileWhileItIsSaved) {
  links->soundComponentMaker = [] { return std::make_shared<LoudnessComponent>(7); };
  ASSERT_TRUE(manager->getIslandForChunk(ChunkIndex(18, 0, 0, 0), false));
  frame();
  ASSERT_TRUE(manager->save());

  std::vector<std::shared_ptr<LoudnessComponent>> made;
  std::mutex madeLock;
  links->soundComponentMaker = [&] {
    // Starts at 0, so the 7 expected at the end can only have come from the file.
    auto component = std::make_shared<LoudnessComponent>(0);
    std::lock_guard<std::mutex> lock(madeLock);
    made.push_back(component);
    return component;
  };
  auto loaded = std::make_unique<IslandManager>(folder->path("islands.dat"), processing, links);
  ASSERT_TRUE(loaded->load());
  std::atomic<bool> saving{true};
  std::atomic<int> saves{0};
  std::thread saver([&] {
    while (saving.load()) {
      loaded->save();
      ++saves;
    }
  });
  const auto savesReach = [&](int n) {
    while (saves.load() < n) std::this_thread::yield();
  };
  // One finished save proves that the saver is running before the island starts to join.
  savesReach(1);
  frame();
  // The save under way when the counter is read may have begun before the joining ended, but the
  // second one surely starts after it.
  savesReach(saves.load() + 2);  // saves that overlap the joining, and follow it
  saving.store(false);
  // No ASSERT stands between the thread's start and this join: returning early would destroy a
  // joinable thread, which ends the program.
  saver.join();

  std::lock_guard<std::mutex> lock(madeLock);
  // The island of the first manager joined before the maker was replaced, so this counts the
  // loaded island alone.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front()->loudness.load(), 7);
}

// A chunk generated again (after it was dropped, or at another level of the
// same random island) must find the island that exists: a second entity for
// one middle would stay in the world with nothing that ever removes it.
TEST_F(IslandManagerTest, RegeneratingChunksAddsNoSecondIsland) {
  const ChunkIndex column = randomIslandColumn();
  std::set<std::shared_ptr<grelk::Island>> seen;
  for (int round = 0; round < 3; ++round) {
    for (std::int32_t y = -2; y <= 2; ++y) {
      seen.insert(manager->getIslandForChunk(ChunkIndex(column.x, y, column.z, 0), true));
    }
    seen.insert(manager->getIslandForChunk(ChunkIndex(3, 0, 0, 0), false));
    // createIsland() on a taken middle hands back the island that is there.
    seen.insert(manager->createIsland(32, false, Vector4d(16, 0, 0, 0)));
  }
  // Three rounds of five levels and two further requests make 21 answers, which come down to the
  // random island and island 1.
  EXPECT_EQ(seen.size(), 2u);
  frame();
  EXPECT_EQ(islandsInProcessing(), 2);
  EXPECT_EQ(manager->getIslands().size(), 2u);

  auto random = manager->findRandomIslandAt(ChunkIndex(column.x, 0, column.z, 0));
  ASSERT_TRUE(random);
  EXPECT_TRUE(random->isRandomIsland());
  EXPECT_EQ(random->getSize(), 8);
  EXPECT_EQ(random->getMiddlePosition(), grelk::randomIslandCentre(column));
  EXPECT_EQ(random->getIslandNumber(), -1);
  EXPECT_EQ(manager->findRandomIslandAt(ChunkIndex(column.x, 2, column.z, 0)), random);
  EXPECT_FALSE(manager->findRandomIslandAt(ChunkIndex(column.x, 3, column.z, 0)));
  // Finding does not create: a column whose island was never asked for answers null.
  EXPECT_FALSE(manager->findRandomIslandAt(ChunkIndex(column.x + 1000, 0, column.z, 0)));

  // The index-only entry decides by the zones and the noise.
  EXPECT_EQ(manager->getIslandForChunkIndex(ChunkIndex(column.x, 1, column.z, 0)), random);
  EXPECT_EQ(manager->getIslandForChunkIndex(ChunkIndex(2, 0, 1, 0))->getMiddlePosition(), Vector4d(16, 0, 0, 0));
}

TEST_F(IslandManagerTest, ConcurrentChunkGenerationMakesOneIslandPerMiddle) {
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<grelk::Island>> results(8);
  for (int t = 0; t < 8; ++t) {
    // Columns 52 to 59 all belong to the island with middle 448. The vector has its full size
    // beforehand, so each thread writes its own slot without a lock, and t is copied because the
    // loop goes on changing it.
    threads.emplace_back([&, t] { results[t] = manager->getIslandForChunk(ChunkIndex(52 + t, t % 3, 0, 0), false); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& island : results) EXPECT_EQ(island, results[0]);
  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
}

TEST_F(IslandManagerTest, RemovedIslandsLeaveTheWorldAndTheManager) {
  auto one = manager->createIsland(32, false, Vector4d(16, 0, 0, 0));
  auto two = manager->createIsland(32, false, Vector4d(56, 0, 0, 0));
  auto three = manager->createIsland(8, true, Vector4d(3.5, 0, 83.5, 0));
  frame();
  ASSERT_EQ(islandsInProcessing(), 3);

  EXPECT_TRUE(manager->removeIsland(Vector4d(56, 0, 0, 0)));
  EXPECT_FALSE(manager->removeIsland(Vector4d(56, 0, 0, 0)));
  EXPECT_FALSE(manager->findIsland(Vector4d(56, 0, 0, 0)));
  frame();
  EXPECT_EQ(islandsInProcessing(), 2);
  // The pointer held by the test keeps the island alive after the manager has let go of it, so its
  // state can still be asked.
  EXPECT_TRUE(two->hasLeftProcessing());

  // An island that already left (all its chunks dropped) is not removed twice.
  one->leaveProcessing();
  manager->removeAllIslands();
  frame();
  EXPECT_EQ(islandsInProcessing(), 0);
  EXPECT_TRUE(manager->getIslands().empty());
  EXPECT_TRUE(three->hasLeftProcessing());

  // The next chunk there makes a new island.
  auto again = manager->getIslandForChunk(ChunkIndex(1, 0, 0, 0), false);
  // The test still holds the old island, so the new one cannot sit at the same address and the
  // comparison is reliable.
  EXPECT_NE(again, one);
  frame();
  EXPECT_EQ(islandsInProcessing(), 1);
}

TEST_F(IslandManagerTest, TheNumberTableAnswersZeroForOtherColumns) {
  EXPECT_EQ(manager->getNumberForColumn(52), 7);
  // Column 53 lies within island 7, but the table is keyed by first columns only: (448 - 32) / 8 =
  // 52.
  EXPECT_EQ(manager->getNumberForColumn(53), 0);
  EXPECT_EQ(manager->getNumberTable().size(), 16u) << "asking inserts nothing";
}

}  // namespace
