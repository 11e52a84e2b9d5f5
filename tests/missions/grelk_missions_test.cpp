// The grelk missions counted from the live entities on numbered islands:
// what each island takes, nothing more when it is seen again or when the
// mission is saved and loaded; the rotor house's ground asked without
// waiting, once per island; the rotor mission's two records kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "framework/components/FollowComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "game/creatures/grelks/MainGrelk.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/entities/SceneType.h"
#include "game/missions/grelks/MainGrelkMission.h"
#include "game/missions/grelks/MineGrelkMission.h"
#include "game/missions/grelks/RotorGrelkMission.h"
#include "missions/MissionTestSupport.h"
#include "support/LogCapture.h"

namespace grelk_missions_test {

using framework::Vector4d;
using missiontest::EntityPtr;
namespace msg = framework::messages;

class GrelkMissions : public missiontest::MissionFixture {
 protected:
  using Count = std::function<std::size_t(const grelk::Island&)>;

  // n spawn positions on the island, each announced (212) as the game does.
  void announce(grelk::Island& island, int n) {
    for (int i = 0; i < n; ++i)
      island.onSpawnPositionFound(Vector4d(island.getMiddlePosition().x + 0.01 * (++m_Placed), 4.0, 3.0, 0.0));
  }
  // Messages handled, ground searches answered (the asked point is ground),
  // and what that made brought up.
  void settleAndAnswer() {
    settle();
    ground.answerAll();
    settle();
    settle();
  }
  // The live entities the test picks standing on the island's stretch of x.
  std::size_t onIsland(const grelk::Island& island, const std::function<bool(const EntityPtr&)>& picked) {
    const double left = island.getMiddlePosition().x;
    std::size_t n = 0;
    for (const EntityPtr& e : processing->getEntityList()) {
      const double x = e->getPosition().x;
      if (picked(e) && x >= left && x < left + 8.0) ++n;
    }
    return n;
  }
  std::shared_ptr<framework::data::DataMap> saved(grelk::BaseMission& mission) {
    auto map = std::make_shared<framework::data::DataMap>();
    mission.save("not used", map);
    return map;
  }
  // Islands 1 to 16, each announcing far more positions than it takes; then
  // every island seen again; then the mission saved, taken down, made again
  // from the keys and every island seen once more. Each count is read after
  // each stage and must stay what the table says.
  template <class M>
  std::vector<std::shared_ptr<grelk::Island>> populateSeeAgainAndReopen(
      const std::vector<std::pair<int, std::vector<std::size_t>>>& expected, const std::vector<Count>& counts,
      std::shared_ptr<framework::data::DataMap>* keys = nullptr) {
    auto mission = std::make_shared<M>(links);
    addMission(mission);
    std::vector<std::shared_ptr<grelk::Island>> islands;
    for (int number = 1; number <= 16; ++number) {
      islands.push_back(addIsland(number));
      announce(*islands.back(), 30);
      settleAndAnswer();
    }
    const auto check = [&](const char* stage) {
      SCOPED_TRACE(stage);
      for (const auto& [number, wanted] : expected) {
        for (std::size_t k = 0; k < counts.size(); ++k)
          EXPECT_EQ(wanted[k], counts[k](*islands[number - 1])) << "island " << number << ", count " << k;
      }
    };
    check("populated");
    for (const auto& island : islands) announce(*island, 10);
    settleAndAnswer();
    check("seen again");
    auto map = saved(*mission);
    processing->removeEntity(mission);
    settle();
    auto reopened = std::make_shared<M>(links);
    reopened->load("not used", map);
    addMission(reopened);
    for (const auto& island : islands) announce(*island, 10);
    settle();
    EXPECT_EQ(0u, ground.answerAll()) << "no search for an island that is done";
    settle();
    settle();
    check("reopened");
    if (keys) *keys = map;
    return islands;
  }

 private:
  int m_Placed = 0;
};

bool isFreeRotorGrelk(const EntityPtr& e) {
  auto rotor = std::dynamic_pointer_cast<grelk::RotorGrelk>(e);
  return rotor && rotor->getMass() == grelk::RotorGrelkMission::kGrelkMass;
}

TEST_F(GrelkMissions, MineGrelksOnIslandsThreeToFive) {
  testsupport::LogCapture capture;
  std::shared_ptr<framework::data::DataMap> keys;
  const auto mines = [this](const grelk::Island& island) {
    return onIsland(island, [](const EntityPtr& e) { return e->getSceneType() == grelk::GRELK_MINE_BOMB; });
  };
  std::vector<std::pair<int, std::vector<std::size_t>>> expected;
  for (int n = 1; n <= 16; ++n) expected.push_back({n, {n == 3 ? 20u : n == 4 ? 6u : n == 5 ? 20u : 0u}});
  auto islands = populateSeeAgainAndReopen<grelk::MineGrelkMission>(expected, {mines}, &keys);
  // The first one stands 2 above island 3's first position.
  EXPECT_TRUE(capture.contains("[info ] MineGrelk at position: [32.61,6,3]"))
      << "island 3 starts at 32; its first position is the 61st announced";
  // One record under the mission's name, as a single-record mission keeps it.
  EXPECT_EQ(3u, keys->get<std::uint32_t>("MineGrelkMission/NumEnemies"));
  EXPECT_EQ(4, keys->get<std::int32_t>("MineGrelkMission/EnemyIslandNumber_1"));
  EXPECT_EQ(6, keys->get<std::int32_t>("MineGrelkMission/NumEnemies_1"));
  EXPECT_EQ(6, keys->get<std::int32_t>("MineGrelkMission/MaxNumEnemies_1"));
  EXPECT_TRUE(keys->get<bool>("MineGrelkMission/EnemyPlaced_1"));
  EXPECT_TRUE(keys->get<bool>("MineGrelkMission/ShouldPlaceEnemy_1"));
}

TEST_F(GrelkMissions, AMessageWithoutAPositionCountsForRotorGrelksButNotForMineGrelks) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<grelk::BaseMission>(const grelk::MissionLinks&)> make;
    int island;
    unsigned sceneType;
    std::size_t emptyMessages;
    std::size_t madeAfterPositions;  // then 10 positions announced
  };
  const Case cases[] = {
      {"mine grelks: not counted", [](const grelk::MissionLinks& l) { return std::make_shared<grelk::MineGrelkMission>(l); },
       4, grelk::GRELK_MINE_BOMB, 10, 6},
      {"rotor grelks: counted all the same",
       [](const grelk::MissionLinks& l) { return std::make_shared<grelk::RotorGrelkMission>(l); }, 7,
       grelk::ROTOR_GRELK, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture capture;
    auto mission = c.make(links);
    addMission(mission);
    auto island = addIsland(c.island);
    settle();
    for (std::size_t i = 0; i < c.emptyMessages; ++i) processing->send(msg::IslandPlacedMessage(island));
    settle();
    EXPECT_EQ(0u, count(c.sceneType));
    if (c.sceneType == grelk::GRELK_MINE_BOMB) {
      EXPECT_EQ(c.emptyMessages, capture.count("[info ] MineGrelk without position at island nr: 4"));
    }
    announce(*island, 10);
    settle();
    EXPECT_EQ(c.madeAfterPositions, count(c.sceneType));
    processing->removeEntity(mission);
    settle();
  }
}

TEST_F(GrelkMissions, RotorGrelksAndOneHouseOnTheirIslands) {
  std::shared_ptr<framework::data::DataMap> keys;
  const Count houses = [this](const grelk::Island& island) {
    return onIsland(island, [](const EntityPtr& e) { return e->getSceneType() == grelk::ROTOR_GRELK_HOUSE; });
  };
  const Count freeGrelks = [this](const grelk::Island& island) { return onIsland(island, &isFreeRotorGrelk); };
  const std::vector<std::pair<int, std::vector<std::size_t>>> expected = {
      {1, {0, 0}}, {6, {0, 0}},  {7, {0, 6}},  {8, {1, 7}},  {9, {0, 8}},  {10, {0, 9}},
      {11, {0, 0}}, {12, {0, 0}}, {13, {0, 2}}, {14, {0, 0}}, {15, {0, 3}}, {16, {0, 0}}};
  populateSeeAgainAndReopen<grelk::RotorGrelkMission>(expected, {houses, freeGrelks}, &keys);
  EXPECT_EQ(1u, count(grelk::ROTOR_GRELK_HOUSE));
  EXPECT_EQ(6u + 7u + 8u + 9u + 2u + 3u + 6u, count(grelk::ROTOR_GRELK)) << "the free ones and the house's six";
  for (const EntityPtr& e : live(grelk::ROTOR_GRELK)) {
    if (!isFreeRotorGrelk(e)) continue;
    EXPECT_NE(nullptr, e->getComponent<framework::component::FollowComponent>()) << "a free grelk follows";
  }
  // Two records, each under its own name; the house record holds island 8
  // only, the grelks' record its six islands.
  EXPECT_EQ(1u, keys->get<std::uint32_t>("RotorGrelkMission/Houses/NumEnemies"));
  EXPECT_EQ(8, keys->get<std::int32_t>("RotorGrelkMission/Houses/EnemyIslandNumber_0"));
  EXPECT_TRUE(keys->get<bool>("RotorGrelkMission/Houses/EnemyPlaced_0"));
  EXPECT_EQ(6u, keys->get<std::uint32_t>("RotorGrelkMission/RotorGrelks/NumEnemies"));
  EXPECT_FALSE(keys->contains("RotorGrelkMission/NumEnemies"));
}

TEST_F(GrelkMissions, AHouseGoesToALaterIslandWhileIslandEightHasNoneAndItsGroundIsNeverWaitedFor) {
  auto mission = std::make_shared<grelk::RotorGrelkMission>(links);
  addMission(mission);
  auto nine = addIsland(9);
  auto eight = addIsland(8);
  auto ten = addIsland(10);
  settle();
  announce(*nine, 3);
  settle();
  // The handlers ran without an answer: one question for island 9, however
  // many messages came.
  EXPECT_EQ(1u, ground.waiting());
  EXPECT_EQ(0u, count(grelk::ROTOR_GRELK_HOUSE));
  announce(*eight, 3);
  settle();
  EXPECT_EQ(2u, ground.waiting());
  settleAndAnswer();
  EXPECT_EQ(2u, count(grelk::ROTOR_GRELK_HOUSE));
  announce(*ten, 5);
  settleAndAnswer();
  EXPECT_EQ(2u, count(grelk::ROTOR_GRELK_HOUSE)) << "island 8 has its house: no island takes one since";
  const auto houseOn = [this](const grelk::Island& island) {
    return onIsland(island, [](const EntityPtr& e) { return e->getSceneType() == grelk::ROTOR_GRELK_HOUSE; });
  };
  EXPECT_EQ(1u, houseOn(*nine));
  EXPECT_EQ(1u, houseOn(*eight));
  // 7 above the ground found under the middle.
  for (const EntityPtr& house : live(grelk::ROTOR_GRELK_HOUSE)) EXPECT_EQ(7.0, house->getPosition().y);
}

TEST_F(GrelkMissions, MainGrelksWouldStandInARowOnIslandSixteen) {
  auto mission = std::make_shared<grelk::MainGrelkMission>(links);
  addMission(mission);
  auto island = addIsland(16);
  settle();
  island->onSpawnPositionFound(Vector4d(2.0, 0.0, 2.0, 0.0));
  settle();
  EXPECT_EQ(0u, count(grelk::MAIN_GRELK)) << "the island placed message is not its notice";
  processing->send(msg::IslandCreatedMessage(island));
  settle();
  std::vector<EntityPtr> grelks = live(grelk::MAIN_GRELK);
  ASSERT_EQ(6u, grelks.size());
  std::sort(grelks.begin(), grelks.end(),
            [](const EntityPtr& a, const EntityPtr& b) { return a->getPosition().x < b->getPosition().x; });
  const double steps[] = {2.0, 3.0, 5.0, 8.0, 12.0, 17.0};
  double y = 0.0;
  for (std::size_t i = 0; i < grelks.size(); ++i) {
    EXPECT_EQ(steps[i], grelks[i]->getPosition().x);
    EXPECT_EQ(steps[i], grelks[i]->getPosition().z);
    EXPECT_GE(grelks[i]->getPosition().y, y + 0.5);
    y = grelks[i]->getPosition().y;
  }
  auto map = saved(*mission);
  EXPECT_TRUE(map->empty()) << "it keeps nothing";
}

}  // namespace grelk_missions_test
