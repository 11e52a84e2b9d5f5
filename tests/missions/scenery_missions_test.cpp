// The scenery missions counted from the live entities on numbered islands:
// what each island takes, nothing more when it is seen again, when the
// ground searches answer late or when the world is reopened.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/missions/BarrelsMission.h"
#include "game/missions/BuildingPiecesMission.h"
#include "game/missions/DrovenHouseMission.h"
#include "game/missions/DrovenItemsMission.h"
#include "missions/MissionTestSupport.h"
#include "support/LogCapture.h"

namespace scenery_missions_test {

using framework::Vector4d;
using missiontest::MissionFixture;
namespace msg = framework::messages;

// Tests in this fixture queue island positions or dig messages, let settle() run them through the
// mission, and then count the live entities. Ground searches stay unanswered in ground until
// answerAll(), so a test chooses when a placement that needs ground can finish, and settles again
// before it counts. To reopen a mission, its keys go through saved() into a second mission, while
// the entities already placed stay in the world.
class SceneryMissions : public MissionFixture {
 protected:
  // n spawn positions on the island, each announced (212) as the game does.
  void announce(grelk::Island& island, int n, double y = 4.0) {
    for (int i = 0; i < n; ++i) {
      // The counter runs on across islands and calls, so no two positions share an offset. The
      // share test announces 222, then 36, then 54 positions, which ends 3.12 right of the middle,
      // well within the 8 units that onIsland accepts.
      island.onSpawnPositionFound(Vector4d(island.getMiddlePosition().x + 0.01 * (++m_Placed), y, 3.0, 0.0));
    }
  }
  // The mission's keys, as the world file would keep them.
  std::shared_ptr<framework::data::DataMap> saved(grelk::BaseMission& mission) {
    // A fresh map for each call holds this mission's keys and nothing else, which lets a test
    // check that it is empty. The keys start with the mission's own name, not with the prefix
    // passed in.
    auto map = std::make_shared<framework::data::DataMap>();
    mission.save("not used", map);
    return map;
  }

 private:
  int m_Placed = 0;
};

struct ItemsCase {
  int island;
  std::size_t logs, palms, fences;
};

TEST_F(SceneryMissions, DrovenItemsGiveEachIslandItsShareAndNoMore) {
  // Islands 5 and 16 take nothing and still get positions, so an island without a share is tested
  // as well as the limits of the others.
  const ItemsCase cases[] = {{1, 2, 3, 1}, {2, 3, 4, 0}, {5, 0, 0, 0}, {6, 7, 8, 1}, {15, 16, 17, 0}, {16, 0, 0, 0}};
  auto mission = std::make_shared<grelk::DrovenItemsMission>(links);
  addMission(mission);
  std::vector<std::shared_ptr<grelk::Island>> islands;
  for (const ItemsCase& c : cases) {
    // Island 1 takes 2 + 3 + 1 = 6 things and gets 3 * 6 + 6 = 24 positions; island 5 takes none
    // and gets 6.
    islands.push_back(addIsland(c.island));
    // Far more than the island takes; every search still out.
    announce(*islands.back(), 3 * static_cast<int>(c.logs + c.palms + c.fences) + 6);
  }
  settle();
  // All held searches are answered together. A mission that counted only what already stands would
  // have asked for too many by now, and the surplus would show up in the counts below.
  ground.answerAll();
  settle();
  // Seen again: more positions, searches answered at once.
  for (const auto& island : islands) announce(*island, 6);
  settle();
  ground.answerAll();
  settle();

  // Counts by place, because the live list mixes all islands: an entity belongs to the island if
  // its x is less than 8 right of the island's middle. The lower bound may be strict since the
  // smallest announced offset is 0.01.
  const auto onIsland = [this](unsigned type, const grelk::Island& island) {
    const double left = island.getMiddlePosition().x;
    std::size_t n = 0;
    for (const auto& e : live(type)) {
      const double x = e->getPosition().x;
      if (x > left && x < left + 8.0) ++n;
    }
    return n;
  };
  for (std::size_t i = 0; i < islands.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "island " << cases[i].island);
    EXPECT_EQ(onIsland(grelk::WOOD_LOG, *islands[i]), cases[i].logs);
    EXPECT_EQ(onIsland(grelk::PALM, *islands[i]), cases[i].palms);
    EXPECT_EQ(onIsland(grelk::FENCE, *islands[i]), cases[i].fences);
  }

  // Reopened: the records come back; the islands take nothing more.
  auto map = saved(*mission);
  EXPECT_TRUE(map->contains("DrovenItemsMission/Palms/NumEnemies"));
  EXPECT_TRUE(map->contains("DrovenItemsMission/Logs/NumEnemies"));
  EXPECT_TRUE(map->contains("DrovenItemsMission/Fences/NumEnemies"));
  // The old mission must be gone before the new one joins, or both would hear the next positions
  // and the counts could not tell which one acted.
  processing->removeEntity(mission);
  settle();
  auto reopened = std::make_shared<grelk::DrovenItemsMission>(links);
  // Loaded before it is added, so the records are in place when the first position reaches it.
  reopened->load("not used", map);
  addMission(reopened);
  const std::size_t logs = count(grelk::WOOD_LOG), palms = count(grelk::PALM), fences = count(grelk::FENCE);
  for (const auto& island : islands) announce(*island, 9);
  settle();
  // The return value is the number of searches answered. Zero shows that the reopened mission
  // never asked, which the entity counts alone would not prove.
  EXPECT_EQ(ground.answerAll(), 0u) << "no search for an island that is done";
  settle();
  EXPECT_EQ(count(grelk::WOOD_LOG), logs);
  EXPECT_EQ(count(grelk::PALM), palms);
  EXPECT_EQ(count(grelk::FENCE), fences);
}

TEST_F(SceneryMissions, DrovenItemsSkipPlacesWithoutGround) {
  auto mission = std::make_shared<grelk::DrovenItemsMission>(links);
  addMission(mission);
  auto island = addIsland(1);
  announce(*island, 9);
  settle();
  // Every search is told that there is no ground. The test looks at palms and fences only, the two
  // kinds that wait for an answer.
  ground.answerAll(false);
  settle();
  EXPECT_EQ(count(grelk::PALM), 0u);
  EXPECT_EQ(count(grelk::FENCE), 0u);
  EXPECT_EQ(mission->getPalmRecord().entry(1)->count, 0) << "nothing placed is nothing counted";
  // Searches that found nothing no longer hold the island back.
  announce(*island, 9);
  // Nine new positions are enough for the 3 palms and 1 fence of island 1, provided the failed
  // searches have given their places back.
  settle();
  ground.answerAll();
  settle();
  EXPECT_EQ(count(grelk::PALM), 3u);
  EXPECT_EQ(count(grelk::FENCE), 1u);
}

TEST_F(SceneryMissions, OneDrovenHouseOnIslandTwoWithItsPitAndStones) {
  std::vector<msg::CarveTerrainMessage> digs;
  std::mutex digLock;
  auto listener = processing->getDispatcher().connect<msg::CarveTerrainMessage>([&](const msg::CarveTerrainMessage& m) {
    // The lock is needed because the message may be delivered on another thread than the one that
    // reads digs.
    std::lock_guard<std::mutex> lock(digLock);
    digs.push_back(m);
  });
  auto mission = std::make_shared<grelk::DrovenHouseMission>(links);
  addMission(mission);
  auto first = addIsland(1);
  auto second = addIsland(2);
  // Island 2 heard of with no position left: no house at the world's
  // origin, none counted.
  processing->send(msg::IslandPlacedMessage(second));
  settle();
  EXPECT_EQ(count(grelk::DROVEN_HOUSE), 0u);
  EXPECT_EQ(mission->getRecord().entry(2)->count, 0);

  // Island 1 gets its position first, so a mission that built on whichever island came first would
  // fail the position check below.
  first->onSpawnPositionFound(Vector4d(20.0, 4.0, 10.0, 0.0));
  second->onSpawnPositionFound(Vector4d(10.0, 4.0, 10.0, 0.0));
  for (int i = 0; i < 3; ++i) second->onSpawnPositionFound(Vector4d(12.0 + i, 4.0, 10.0, 0.0));
  settle();
  const auto houses = live(grelk::DROVEN_HOUSE);
  ASSERT_EQ(houses.size(), 1u);
  // The house stands 3 below the first position of island 2: 4 - 3 = 1. The three later positions
  // at x 12 to 14 must not give a second one.
  EXPECT_EQ(houses[0]->getPosition(), Vector4d(10.0, 1.0, 10.0, 0.0));
  const unsigned stoneType = grelk::InventoryFactory::getSceneType(grelk::ITEM_STONE);
  std::vector<double> heights;
  for (const auto& stone : live(stoneType)) heights.push_back(stone->getPosition().y);
  std::sort(heights.begin(), heights.end());
  // Five stones stand half a unit apart, from 1 to 3 above the house. The heights are sorted first
  // so that the order of the entity list does not matter.
  EXPECT_EQ(heights, (std::vector<double>{2.0, 2.5, 3.0, 3.5, 4.0}));
  {
    std::lock_guard<std::mutex> lock(digLock);
    ASSERT_EQ(digs.size(), 1u);
    EXPECT_EQ(digs[0].getFactor(), 2.5);
    // The pit is centred 1 above the house, at 1 + 1 = 2.
    EXPECT_EQ(digs[0].getVector(), Vector4d(10.0, 2.0, 10.0, 0.0));
  }

  // Reopened: island 2 has its house.
  auto map = saved(*mission);
  processing->removeEntity(mission);
  settle();
  auto reopened = std::make_shared<grelk::DrovenHouseMission>(links);
  reopened->load("not used", map);
  addMission(reopened);
  second->onSpawnPositionFound(Vector4d(11.0, 4.0, 11.0, 0.0));
  settle();
  EXPECT_EQ(count(grelk::DROVEN_HOUSE), 1u);
  // The handler refers to digs and digLock, which are locals, so it has to be off the dispatcher
  // before they go out of scope.
  listener.disconnect();
}

struct DigCase {
  Vector4d dug, chunk;
  bool barrel;
};

TEST_F(SceneryMissions, BarrelsComeFromDigsJustBelowTheChunkRowAtZero) {
  testsupport::LogCapture log;
  auto mission = std::make_shared<grelk::BarrelsMission>(links);
  addMission(mission);
  const Vector4d origin(0.0, 0.0, 0.0, 0.0);
  // The order matters, since each dig meets what the earlier ones left behind. The chunk at z 8 is
  // refused at heights 0 and -2 and still gives a barrel at -0.5: a refused dig does not use up
  // its chunk.
  const DigCase cases[] = {
      {Vector4d(3.0, -1.0, 4.0, 0.0), origin, true},
      {Vector4d(5.0, -1.5, 4.0, 0.0), origin, false},   // the same chunk
      {Vector4d(6.0, -1.2, 5.0, 0.0), Vector4d(-0.0, 0.0, -0.0, 0.0), false},  // -0 is 0
      {Vector4d(3.0, 0.0, 12.0, 0.0), Vector4d(0.0, 0.0, 8.0, 0.0), false},   // at 0
      {Vector4d(3.0, -2.0, 12.0, 0.0), Vector4d(0.0, 0.0, 8.0, 0.0), false},  // at -2
      {Vector4d(3.0, -1.0, 20.0, 0.0), Vector4d(0.0, -8.0, 16.0, 0.0), false},  // another row
      {Vector4d(3.0, -0.5, 12.0, 0.0), Vector4d(0.0, 0.0, 8.0, 0.0), true},
  };
  const unsigned barrelType = grelk::InventoryFactory::getSceneType(grelk::ITEM_FUEL);
  std::size_t expected = 0;
  for (const DigCase& c : cases) {
    processing->send(msg::TerrainDugMessage(c.dug, c.chunk));
    // Settling after each dig ties a wrong count to the dig that caused it.
    settle();
    if (c.barrel) ++expected;
    EXPECT_EQ(count(barrelType), expected) << c.dug;
  }
  bool atDug = false;
  // The first barrel lies half a unit above its dig: -1 + 0.5 = -0.5.
  for (const auto& barrel : live(barrelType)) atDug = atDug || barrel->getPosition() == Vector4d(3.0, -0.5, 4.0, 0.0);
  EXPECT_TRUE(atDug);
  EXPECT_EQ(log.count("[debug]  Digging: [0,0,0], at position: [3,-1,4]"), 1u);

  // 150 more chunks: the lists keep the last 101.
  for (int i = 0; i < 150; ++i) {
    // The chunk corners run from x 96 to 1288 in steps of 8 and each dig lies 4 inside its chunk,
    // so neither a chunk nor a spot repeats and all 150 give a barrel.
    processing->send(msg::TerrainDugMessage(Vector4d(8.0 * i + 100.0, -1.0, 0.0, 0.0),
                                            Vector4d(8.0 * i + 96.0, 0.0, 0.0, 0.0)));
  }
  settle();
  EXPECT_EQ(count(barrelType), expected + 150);
  std::size_t chunks = 0, digs = 0;
  // The lists are read on the worker, so the read cannot overlap with a message being handled
  // there.
  ASSERT_TRUE(processing->getWorker()->invokeAndWait([&] {
    chunks = mission->getRememberedChunks();
    digs = mission->getRememberedDigs();
  }));
  EXPECT_EQ(chunks, 101u);
  EXPECT_EQ(digs, 101u);
  // The first chunk has been pushed out and gives a barrel again; the
  // newest is still remembered, by chunk and by spot.
  const Vector4d newestChunk(8.0 * 149 + 96.0, 0.0, 0.0, 0.0);
  // The second case repeats the newest chunk, 1288, at a new spot; the third repeats the newest
  // spot, x 1292, under a chunk not seen before. Either match alone is enough to refuse the
  // barrel.
  const DigCase after[] = {
      {Vector4d(6.0, -1.0, 2.0, 0.0), origin, true},
      {Vector4d(8.0 * 149 + 97.0, -1.0, 3.0, 0.0), newestChunk, false},
      {Vector4d(8.0 * 149 + 100.0, -1.0, 0.0, 0.0), Vector4d(-800.0, 0.0, 0.0, 0.0), false},
  };
  expected += 150;
  for (const DigCase& c : after) {
    processing->send(msg::TerrainDugMessage(c.dug, c.chunk));
    settle();
    if (c.barrel) ++expected;
    EXPECT_EQ(count(barrelType), expected) << c.dug;
  }
  auto map = saved(*mission);
  EXPECT_TRUE(map->empty()) << "barrels save nothing";
}

TEST_F(SceneryMissions, BuildingPiecesStackOnTheFirstTwoIslands) {
  testsupport::LogCapture log;
  auto mission = std::make_shared<grelk::BuildingPiecesMission>(links);
  addMission(mission);
  auto first = addIsland(1);
  auto third = addIsland(3);
  // Both islands have their position before the creation messages go out. They share height 2, so
  // a stack on island 3 would double every height in the list below.
  first->onSpawnPositionFound(Vector4d(10.0, 2.0, 1.0, 0.0));
  third->onSpawnPositionFound(Vector4d(30.0, 2.0, 1.0, 0.0));
  processing->send(msg::IslandCreatedMessage(first));
  processing->send(msg::IslandCreatedMessage(third));
  // A message without an island must leave one log line and no pieces.
  processing->send(msg::IslandCreatedMessage(nullptr));
  settle();
  const unsigned pieceType = grelk::InventoryFactory::getSceneType(grelk::ITEM_METAL_BUILDING_PIECE);
  std::vector<double> heights;
  for (const auto& piece : live(pieceType)) heights.push_back(piece->getPosition().y);
  std::sort(heights.begin(), heights.end());
  // The gaps grow by one each time: piece i stands at 2 + i * (i + 1) / 2, so the tenth, with i =
  // 9, is at 2 + 45 = 47.
  EXPECT_EQ(heights, (std::vector<double>{2, 3, 5, 8, 12, 17, 23, 30, 38, 47}));
  EXPECT_EQ(log.count("[debug] Bad island in IslandCreatedMessage received by BuildingPiecesMission"), 1u);
}

}  // namespace scenery_missions_test
