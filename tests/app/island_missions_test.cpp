// A new world through the whole World on the null driver, its view (the
// stand-in player) moved over islands 1 to 16 in turn: each island gets what
// the missions' limits allow and no more, counted from the live entities;
// seeing the islands again and reopening the world add nothing beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Worker.h"
#include "framework/math/ChunkCoordinates.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameContent.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/ItemTypes.h"
#include "game/items/plants/FoodPalm.h"
#include "game/missions/BarrelsMission.h"
#include "game/missions/DrovenHouseMission.h"
#include "game/missions/DrovenItemsMission.h"
#include "game/missions/EnemyPlaced.h"
#include "game/missions/grelks/MineGrelkMission.h"
#include "game/missions/grelks/RotorGrelkMission.h"
#include "game/world/ChunkJobs.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"
#include "tests/support/WaitFor.h"
#include "tests/world/IslandViewTestSupport.h"

namespace island_missions_test {

using framework::Vector4d;
using namespace grelk;
using EntityPtr = std::shared_ptr<framework::Entity>;
using framework::ChunkIndex;

constexpr int kIslands = 16;
constexpr std::size_t kStonesPerHouse = 5;
constexpr std::size_t kGrelksPerHouse = 6;

// What stands on one island, by what placed it.
struct Census {
  std::size_t mineGrelks = 0;
  std::size_t freeRotorGrelks = 0;
  std::size_t hangingRotorGrelks = 0;
  std::size_t rotorHouses = 0;
  std::size_t drovenHouses = 0;
  std::size_t stones = 0;
  std::size_t damagedPalms = 0;
  std::size_t woodLogs = 0;
  std::size_t fences = 0;
  std::size_t barrels = 0;
};

// The missions of the running world, found among its entities.
struct Missions {
  std::shared_ptr<MineGrelkMission> mine;
  std::shared_ptr<RotorGrelkMission> rotor;
  std::shared_ptr<DrovenHouseMission> house;
  std::shared_ptr<DrovenItemsMission> items;
  std::shared_ptr<BarrelsMission> barrels;
  bool complete() const { return mine && rotor && house && items && barrels; }
};

// One mission's placements: how many of its things live on an island, the
// record that counts them, and the most an island may take.
struct Row {
  const char* what;
  std::function<std::size_t(const Census&)> live;
  std::function<const EnemyPlaced&(const Missions&)> record;
  std::map<int, int> limits;
  // Counted as made and standing still (the live number is the record's
  // count); else the record counts attempts, or things that may have died
  // or rolled off the island since (grelks, logs), and the live number
  // stays at or below it.
  bool countsWhatStands;
  // More allowed on an island with a rotor grelk house: its own grelks.
  std::size_t perRotorHouse = 0;
};

std::map<int, int> palmLimits() {
  std::map<int, int> limits;
  for (int i = 1; i <= 15; ++i)
    if (i != 5) limits[i] = i + 2;
  return limits;
}
std::map<int, int> logLimits() {
  std::map<int, int> limits;
  for (int i = 1; i <= 15; ++i)
    if (i != 5) limits[i] = i + 1;
  return limits;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"mine grelks", [](const Census& c) { return c.mineGrelks; },
       [](const Missions& m) -> const EnemyPlaced& { return m.mine->getRecord(); }, {{3, 20}, {4, 6}, {5, 20}}, false},
      {"rotor grelks", [](const Census& c) { return c.freeRotorGrelks + c.hangingRotorGrelks; },
       [](const Missions& m) -> const EnemyPlaced& { return m.rotor->getRotorGrelkRecord(); },
       {{7, 6}, {8, 7}, {9, 8}, {10, 9}, {13, 2}, {15, 3}}, false, kGrelksPerHouse},
      {"droven houses", [](const Census& c) { return c.drovenHouses; },
       [](const Missions& m) -> const EnemyPlaced& { return m.house->getRecord(); }, {{2, 1}}, true},
      {"damaged palms", [](const Census& c) { return c.damagedPalms; },
       [](const Missions& m) -> const EnemyPlaced& { return m.items->getPalmRecord(); }, palmLimits(), true},
      {"wood logs", [](const Census& c) { return c.woodLogs; },
       [](const Missions& m) -> const EnemyPlaced& { return m.items->getLogRecord(); }, logLimits(), false},
      {"fences", [](const Census& c) { return c.fences; },
       [](const Missions& m) -> const EnemyPlaced& { return m.items->getFenceRecord(); }, {{1, 1}, {6, 1}}, true},
  };
  return table;
}

int limitOf(const Row& row, int island) {
  const auto found = row.limits.find(island);
  return found == row.limits.end() ? 0 : found->second;
}

int countOf(const EnemyPlaced& record, int island) {
  const std::optional<EnemyPlacedEntry> entry = record.entry(island);
  return entry ? entry->count : 0;
}

std::string describe(int island, const Census& c) {
  std::ostringstream text;
  text << "island " << island << ": mine " << c.mineGrelks << ", free rotor " << c.freeRotorGrelks << ", hanging "
       << c.hangingRotorGrelks << ", rotor houses " << c.rotorHouses << ", droven houses " << c.drovenHouses
       << ", stones " << c.stones << ", palms " << c.damagedPalms << ", logs " << c.woodLogs << ", fences "
       << c.fences << ", barrels " << c.barrels;
  return text.str();
}

class IslandMissions : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart();
    for (const auto& entry : IslandManager::buildIslandTable()) spans[entry.second] = IslandManager::islandMiddleFor(entry.first);
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    content.reset();
  }

  Missions missions() {
    Missions found;
    for (const EntityPtr& e : bus()->getEntityList()) {
      if (auto m = std::dynamic_pointer_cast<MineGrelkMission>(e)) found.mine = m;
      if (auto m = std::dynamic_pointer_cast<RotorGrelkMission>(e)) found.rotor = m;
      if (auto m = std::dynamic_pointer_cast<DrovenHouseMission>(e)) found.house = m;
      if (auto m = std::dynamic_pointer_cast<DrovenItemsMission>(e)) found.items = m;
      if (auto m = std::dynamic_pointer_cast<BarrelsMission>(e)) found.barrels = m;
    }
    return found;
  }

  bool onIsland(int island, const Vector4d& p) const {
    const IslandManager::MiddleAndSize& span = spans.at(island);
    // The islands lie in a row along x with wide gaps: a little margin
    // keeps what stands on an edge with its island.
    return std::abs(p.x - span.middle.x) <= span.size / 2.0 + 8.0;
  }

  Census census(int island) {
    Census c;
    for (const EntityPtr& e : bus()->getEntityList()) {
      if (!onIsland(island, e->getPosition())) continue;
      switch (e->getSceneType()) {
        case GRELK_MINE_BOMB: ++c.mineGrelks; break;
        case ROTOR_GRELK_HOUSE: ++c.rotorHouses; break;
        // A house's grelks hang without mass (also when they come back
        // from a chunk's file); the mission's fly with theirs.
        case ROTOR_GRELK:
          if (std::static_pointer_cast<RotorGrelk>(e)->getMass() == 0.0)
            ++c.hangingRotorGrelks;
          else
            ++c.freeRotorGrelks;
          break;
        case DROVEN_HOUSE: ++c.drovenHouses; break;
        case WOOD_LOG: ++c.woodLogs; break;
        case FENCE: ++c.fences; break;
        case PALM:
          if (auto palm = std::dynamic_pointer_cast<FoodPalm>(e); palm && palm->isDamaged()) ++c.damagedPalms;
          break;
        default:
          if (auto item = std::dynamic_pointer_cast<InventoryEntity>(e)) {
            c.stones += item->getItemType() == ITEM_STONE;
            c.barrels += item->getItemType() == ITEM_FUEL;
          }
      }
    }
    return c;
  }

  // The view over the island's middle, a little above its ground level.
  void viewIsland(int island) {
    const Vector4d at = viewPoint(island);
    const EntityPtr player = Gamestate::get().getPlayer();
    ASSERT_NE(player, nullptr);
    onWorld([&] { player->sendMessage(framework::messages::PositionMessage(0.0, at)); });
  }

  Vector4d viewPoint(int island) const { return Vector4d(spans.at(island).middle.x, 4.0, 0.5, 0.0); }

  // Every chunk of the loaded region around the view is there, generated
  // and, when it holds terrain, meshed.
  bool regionMeshed(int island) {
    return islandview::regionMeshedAround(*start->getGrid()->getChunkHelper(), viewPoint(island));
  }

  // What the meshed chunks set off has run its course: the spawn searches
  // (chunk helper), the island messages' handlers ("ProcessingWorker"), the
  // ground searches they ask (chunk helper, answered back on
  // "ProcessingWorker"), the additions to the world (World's worker) and
  // the frames that bring those in, and then the same once more for what
  // the new entities set off in turn (a house's grelks).
  void letPlacingsRunOut() {
    const std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(helper->waitForQueuedJobs());
      ASSERT_TRUE(bus()->getWorker()->invokeAndWait([] {}));
      ASSERT_TRUE(helper->waitForQueuedJobs());
      ASSERT_TRUE(bus()->getWorker()->invokeAndWait([] {}));
      onWorld([] {});
      ASSERT_TRUE(waitTicks(2));
    }
  }

  // The island's things agree with the records: what is counted as made
  // stands, a placed droven house has its stones, a house its six grelks.
  bool agrees(int island, const Missions& m, bool firstVisit, Census& c) {
    c = census(island);
    for (const Row& row : rows()) {
      const std::size_t counted = static_cast<std::size_t>(countOf(row.record(m), island));
      if (row.countsWhatStands && row.live(c) != counted) return false;
    }
    const std::optional<EnemyPlacedEntry> house = m.rotor->getHouseRecord().entry(island);
    const std::size_t housesMade = house && house->done && house->count == 0 && house->limited ? 1 : 0;
    // A house makes its six at its first start; from a chunk's file they
    // come back free (and the house makes none again).
    const std::size_t attempts = static_cast<std::size_t>(countOf(m.rotor->getRotorGrelkRecord(), island));
    const bool grelksAgree = firstVisit ? c.hangingRotorGrelks == kGrelksPerHouse * c.rotorHouses
                                        : c.hangingRotorGrelks <= kGrelksPerHouse * c.rotorHouses;
    return c.rotorHouses == housesMade && grelksAgree &&
           c.freeRotorGrelks + c.hangingRotorGrelks <= attempts + kGrelksPerHouse * c.rotorHouses &&
           c.stones == kStonesPerHouse * c.drovenHouses;
  }

  std::string records(int island, const Missions& m) {
    std::ostringstream text;
    text << "records:";
    for (const Row& row : rows()) text << " " << row.what << " " << countOf(row.record(m), island);
    const auto house = m.rotor->getHouseRecord().entry(island);
    text << ", rotor house " << (house && house->done);
    for (const EntityPtr& e : entitiesOfType(ISLAND)) {
      auto found = std::dynamic_pointer_cast<Island>(e);
      if (found && found->getIslandNumber() == island) text << ", spawn positions left " << found->getSpawnPositions().size();
    }
    return text.str();
  }

  // Waits for the island's chunks and for what the missions made of them,
  // then checks each mission's row against its limits.
  void visit(int island, const char* pass) {
    SCOPED_TRACE(testing::Message() << pass << ", island " << island);
    viewIsland(island);
    const Missions m = missions();
    ASSERT_TRUE(m.complete());
    Census c;
    const bool firstVisit = visited.insert(island).second;
    // The view is put back where the test wants it while the region loads:
    // a creature's push on the stand-in may land after the move.
    const EntityPtr player = Gamestate::get().getPlayer();
    ASSERT_TRUE(waitFor([&] {
      if (player->getPosition().distanceSquared(viewPoint(island)) > 1.0) viewIsland(island);
      return regionMeshed(island);
    }))
        << "the chunks around island " << island << "; player at " << Gamestate::get().getPlayer()->getPosition()
        << " pending " << start->getGrid()->getChunkHelper()->getPendingIndices().size() << " loaded "
        << start->getGrid()->getChunkHelper()->getLoadedIndices().size();
    letPlacingsRunOut();
    ASSERT_TRUE(waitFor([&] { return agrees(island, m, firstVisit, c); })) << describe(island, c) << "; " << records(island, m);
    for (const Row& row : rows()) {
      SCOPED_TRACE(row.what);
      EXPECT_LE(row.live(c), static_cast<std::size_t>(limitOf(row, island)) + row.perRotorHouse * c.rotorHouses);
      EXPECT_LE(countOf(row.record(m), island), limitOf(row, island));
    }
    EXPECT_LE(c.rotorHouses, 1u);
    // A barrel for the first dig into each chunk of the row at height 0 (the
    // start's tunnel digs some): never more barrels than chunks dug in this
    // run (the mission's lists live as long as the world stays open).
    if (!reopened) {
      EXPECT_LE(c.barrels, m.barrels->getRememberedChunks());
    }
  }

  std::optional<GameContent> content;
  std::map<int, IslandManager::MiddleAndSize> spans;
  std::set<int> visited;
  bool reopened = false;
};

TEST_F(IslandMissions, EachIslandTakesWhatItsMissionsAllowAndNoMoreWhenSeenAgainOrReopened) {
#if defined(__SANITIZE_ADDRESS__)
  // Held back from the AddressSanitizer build while a fault is open: there,
  // beside other builds, the player once stopped following the view from
  // island 4 on and the islands' chunks were never meshed around it. The
  // normal and the ThreadSanitizer builds run it.
  GTEST_SKIP() << "held back under AddressSanitizer: the view stopped moving (open fault)";
#endif
  startWorld();
  bus()->send(NewGameMessage("Islands"));
  ASSERT_TRUE(waitForStarts(1));
  for (int island = 1; island <= kIslands; ++island) visit(island, "first visit");
  for (int island = kIslands; island >= 1; --island) visit(island, "seen again");
  endRun();

  makeOptions({"--continue"});
  reopened = true;
  startWorld();
  ASSERT_TRUE(waitForStarts(2));
  for (int island = 1; island <= kIslands; ++island) visit(island, "reopened");
}

}  // namespace island_missions_test
