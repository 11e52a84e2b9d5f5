// The robot missions on the real Processing, with islands that number
// themselves from a test table and meshed chunks from the chunk fixture:
// what each numbered island receives, counted from the live entities; the
// same again when an island is seen again or the missions are saved and
// loaded; their keys byte for byte. The program clock is set by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/data/DataMap.h"
#include "game/creatures/heads/RegisterHeads.h"
#include "game/creatures/heads/RobotMovingHead.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/missions/robots/Enemy2Mission.h"
#include "game/missions/robots/Robot1Mission.h"
#include "game/saving/EntityKinds.h"
#include "game/weapons/stations/BombGather.h"
#include "game/weapons/tools/RegisterTools.h"
#include "game/world/Island.h"
#include "tests/support/ManualClock.h"
#include "tests/world/ChunkTestSupport.h"
#include "tests/world/IslandTestSupport.h"

namespace robot_missions_test {

using framework::ChunkIndex;
using framework::Vector4d;

// A walking robot stand-in: it keeps the size its load was given.
class TestWalker : public framework::Entity {
 public:
  explicit TestWalker(const Vector4d& position) : framework::Entity(position, nullptr) { setSceneType(201); }
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override {
    map->readOrDefault(prefix, "Size", size, size);
    return true;
  }
  double size = 1.0;
};

void registerTestWalker(grelk::EntityKinds& kinds) {
  kinds.add(grelk::EntityKindEntry(grelk::ROBOT_MOVING).madeBy([](const Vector4d& p) {
    return std::make_shared<TestWalker>(p);
  }));
}

struct Counts {
  std::size_t heads = 0, walkers = 0, gathers = 0, eyes = 0;
  bool operator==(const Counts& o) const {
    return heads == o.heads && walkers == o.walkers && gathers == o.gathers && eyes == o.eyes;
  }
};
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{heads " << c.heads << ", walkers " << c.walkers << ", gathers " << c.gathers << ", eyes " << c.eyes
             << "}";
}

class RobotMissions : public worldtest::ChunkFixture {
 protected:
  void SetUp() override {
    ChunkFixture::SetUp();
    clock.set(kStart);
    grelk::InventoryFactory::registerItemTypes();
  }
  void TearDown() override {
    for (auto& links : allLinks) links->takeRequests();
    islands.clear();
    missions.clear();
    ChunkFixture::TearDown();
  }

  // An island of the number, size 32, its middle at (x, -10, 0): its slots
  // (17 below) lie in solid chunks, its eye point (10.5 above) in the
  // surface chunk of the chunk fixture's terrain.
  std::shared_ptr<grelk::Island> island(std::int32_t number, double x) {
    auto links = std::make_shared<worldtest::FakeIslandLinks>();
    links->numbers[static_cast<std::int32_t>(std::fabs(x - 16.0) * 0.125)] = number;
    allLinks.push_back(links);
    auto made = std::make_shared<grelk::Island>(Vector4d(x, -10.0, 0.0, 0.0), 32, processing, false, links);
    EXPECT_EQ(made->getIslandNumber(), number);
    islands.push_back(made);
    return made;
  }
  // The island's chunks around a point, meshed.
  void meshAround(grelk::Island& on, const Vector4d& point) {
    on.onChunkMeshed(*makeChunk(framework::math::worldToChunkIndex(point)));
  }
  void addMissions(const std::shared_ptr<framework::data::DataMap>& saved = nullptr) {
    missions = {grelk::makeRobot1Mission(), grelk::makeEnemy2Mission()};
    for (auto& mission : missions) {
      std::shared_ptr<framework::data::DataMap> map = saved;
      if (map) mission->load("not used", map);
      processing->addEntity(mission);
    }
    frame();
  }
  void frame() {
    drain();
    processing->requestFrame();
    drain();
    drain();
  }
  // Update passes far enough apart for both missions' retries.
  void passes(int count) {
    for (int i = 0; i < count; ++i) {
      seconds += 6.5;
      clock.set(kStart + seconds);
      frame();
    }
  }
  Counts counted() {
    Counts c;
    for (const auto& e : processing->getEntityList()) {
      if (std::dynamic_pointer_cast<grelk::RobotMovingHead>(e)) ++c.heads;
      if (auto walker = std::dynamic_pointer_cast<TestWalker>(e)) {
        ++c.walkers;
        EXPECT_DOUBLE_EQ(walker->size, 0.5);
      }
      if (std::dynamic_pointer_cast<grelk::BombGather>(e)) ++c.gathers;
      if (e->getSceneType() == grelk::WEAPON_BLUE_EYE) ++c.eyes;
    }
    return c;
  }

  static constexpr double kStart = 500.0;
  testsupport::ManualClock clock;
  double seconds = 0.0;
  grelk::InstalledEntityKinds kinds{
      grelk::makeEntityKinds({&grelk::registerHeadKinds, &grelk::registerToolKinds, &registerTestWalker})};
  std::vector<std::shared_ptr<worldtest::FakeIslandLinks>> allLinks;
  std::vector<std::shared_ptr<grelk::Island>> islands;
  std::vector<std::shared_ptr<grelk::BaseMission>> missions;
};

struct Row {
  const char* what;
  std::int32_t number;
  bool quarterSpawns;   // one spawn position in each quarter of the island
  bool spawnAt168;      // one at (168, 3, 0)
  bool slotChunks;      // the chunks under island 6's slots and island 3's eye point
  int messagesAfter;    // more spawn positions without anything new
  Counts expected;
};

TEST_F(RobotMissions, EachNumberedIslandReceivesWhatItsLimitsSayAndNothingMoreWhenSeenAgainOrSavedAndLoaded) {
  const Row rows[] = {
      {"island 2: four heads", 2, true, false, false, 3, {4, 0, 0, 0}},
      {"island 5: nothing", 5, true, true, true, 3, {0, 0, 0, 0}},
      {"island 4: four heads, one walker", 4, true, true, false, 3, {4, 1, 0, 0}},
      {"island 6: six walkers, six stations", 6, false, false, true, 8, {0, 6, 6, 0}},
      {"island 6 off its chunks: nothing yet", 6, false, false, false, 3, {0, 0, 0, 0}},
      {"island 3: four heads, the blue eye", 3, true, false, true, 3, {4, 0, 0, 1}},
  };
  double x = 200.0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    processing->removeAllEntities();
    drain();
    addMissions();
    x += 100.0;
    auto on = island(row.number, x);
    const Vector4d m = on->getMiddlePosition();
    if (row.slotChunks) {
      for (double dx : {4.0, 0.0, -4.0})
        for (double dz : {4.0, -4.0, 6.0, -6.0}) meshAround(*on, m + Vector4d(dx, -17.0, dz, 0.0));
      meshAround(*on, m + Vector4d(8.0, 10.5, 8.0, 0.0));
    }
    std::vector<Vector4d> spawns;
    if (row.spawnAt168) spawns.push_back(Vector4d(168.0, 3.0, 0.0, 0.0));
    if (row.quarterSpawns) {
      for (double sx : {5.0, -5.0})
        for (double sz : {5.0, -5.0}) spawns.push_back(m + Vector4d(sx, -2.0, sz, 0.0));
    }
    for (const auto& p : spawns) on->onSpawnPositionFound(p);
    // Island 6's slots are taken one per message: more messages than slots.
    for (int i = 0; i < row.messagesAfter; ++i) on->onSpawnPositionFound(m + Vector4d(1.0, -2.0, 0.5 + i, 0.0));
    drain();
    passes(4);
    EXPECT_EQ(counted(), row.expected);

    // Seen again: more positions, more passes, nothing new.
    for (int i = 0; i < 3; ++i) on->onSpawnPositionFound(m + Vector4d(-3.0, -2.0, 2.5 + i, 0.0));
    drain();
    passes(3);
    EXPECT_EQ(counted(), row.expected);

    // Saved and loaded into new missions: still nothing new.
    auto saved = std::make_shared<framework::data::DataMap>();
    for (auto& mission : missions) mission->save("not used", saved);
    for (auto& mission : missions) processing->removeEntity(mission);
    drain();
    addMissions(saved);
    for (int i = 0; i < 3; ++i) on->onSpawnPositionFound(m + Vector4d(3.0, -2.0, -2.5 - i, 0.0));
    drain();
    passes(3);
    EXPECT_EQ(counted(), row.expected);
  }
}

// The keys of both missions as a fresh world saves them (the limits set,
// nothing placed): Robot1Mission's four flags; Enemy2Mission's flag and its
// two records each under its own sub-prefix, in the single-record format.
TEST_F(RobotMissions, SaveTheirKeysByteForByteWithEachRecordUnderItsOwnSubPrefix) {
  addMissions();
  auto map = std::make_shared<framework::data::DataMap>();
  for (auto& mission : missions) EXPECT_TRUE(mission->save("not used", map));

  std::vector<std::string> expected = {"Robot1Mission/Robot1Created", "Robot1Mission/Robot2Created",
                                       "Robot1Mission/Robot3Created", "Robot1Mission/Robot4Created",
                                       "Enemy2Mission/BlueEyeCreated"};
  const std::int32_t islandsInOrder[] = {4, 6, 7, 12, 14};
  const std::int32_t maxima[] = {1, 6, 1, 2, 3};
  for (const std::string record : {"Robots", "Gathers"}) {
    const std::string prefix = "Enemy2Mission/" + record + "/";
    expected.push_back(prefix + "NumEnemies");
    for (int i = 0; i < 5; ++i) {
      const std::string n = std::to_string(i);
      for (const char* key : {"EnemyPlaced_", "ShouldPlaceEnemy_", "EnemyIslandNumber_", "NumEnemies_", "MaxNumEnemies_"})
        expected.push_back(prefix + key + n);
    }
  }
  std::vector<std::string> written;
  for (const auto& entry : map->getEntries()) written.push_back(entry.first);
  std::sort(expected.begin(), expected.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);

  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(map->get<bool>("Robot1Mission/Robot" + std::to_string(k) + "Created"));
  EXPECT_FALSE(map->get<bool>("Enemy2Mission/BlueEyeCreated"));
  for (const std::string record : {"Robots", "Gathers"}) {
    const std::string prefix = "Enemy2Mission/" + record + "/";
    EXPECT_EQ(map->get<std::uint32_t>(prefix + "NumEnemies"), 5u);
    for (int i = 0; i < 5; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_FALSE(map->get<bool>(prefix + "EnemyPlaced_" + n));
      EXPECT_TRUE(map->get<bool>(prefix + "ShouldPlaceEnemy_" + n));
      EXPECT_EQ(map->get<std::int32_t>(prefix + "EnemyIslandNumber_" + n), islandsInOrder[i]);
      EXPECT_EQ(map->get<std::int32_t>(prefix + "NumEnemies_" + n), 0);
      EXPECT_EQ(map->get<std::int32_t>(prefix + "MaxNumEnemies_" + n), maxima[i]);
    }
  }
}

}  // namespace robot_missions_test
