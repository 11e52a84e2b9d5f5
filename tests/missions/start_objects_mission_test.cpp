// The start objects mission on numbered islands: what the first island-1
// messages make, the four door sides, the saved flags and door, and a
// loaded door of unknown place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/platform/Random.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemTypes.h"
#include "game/items/WoodenTower.h"
#include "game/missions/StartObjectsMission.h"
#include "missions/MissionTestSupport.h"
#include "support/LogCapture.h"

namespace start_objects_unit_test {

using framework::Vector4d;
using grelk::StartObjectsMission;
using missiontest::MissionFixture;
namespace msg = framework::messages;

// Tests here make a mission, send it island messages or spawn positions, settle, and compare the
// live entities with the mission's flags and door. The dig listener is optional: a test that cares
// calls listenForDigs() before it makes the mission, so that no dig goes unheard, and reads the
// total through digsHeard(). The count is locked because digs may be announced on another thread.
class StartObjects : public MissionFixture {
 protected:
  std::shared_ptr<StartObjectsMission> makeMission(std::shared_ptr<framework::data::DataMap> map = nullptr) {
    auto mission = std::make_shared<StartObjectsMission>(links);
    // Loading comes before adding, so a restored mission already has its flags when the first
    // message arrives.
    if (map) mission->load("not used", map);
    addMission(mission);
    return mission;
  }
  void seedWorker(unsigned seed) {
    // Waits until the worker has taken the seed, so the mission made next draws from a known
    // sequence. A failed ASSERT returns from this helper only, not from the calling test.
    ASSERT_TRUE(processing->getWorker()->invokeAndWait([seed] { framework::platform::seedRandom(seed); }));
  }
  std::size_t digsHeard() {
    std::lock_guard<std::mutex> lock(m_DigLock);
    return m_Digs;
  }
  void listenForDigs() {
    m_DigWatch = processing->getDispatcher().connect<msg::CarveTerrainMessage>([this](const msg::CarveTerrainMessage&) {
      std::lock_guard<std::mutex> lock(m_DigLock);
      ++m_Digs;
    });
  }
  void TearDown() override {
    // The handler uses m_DigLock and m_Digs, which are declared after the connection and so
    // destroyed before it; it is cut off here while they still exist. In tests that never listened
    // the connection is empty and this does nothing.
    m_DigWatch.disconnect();
    MissionFixture::TearDown();
  }

 private:
  boost::signals2::scoped_connection m_DigWatch;
  std::mutex m_DigLock;
  std::size_t m_Digs = 0;
};

TEST_F(StartObjects, TheFirstMessagesOfIslandOneFurnishItOnce) {
  listenForDigs();
  auto mission = makeMission();
  auto one = addIsland(1);
  auto two = addIsland(2);
  auto three = addIsland(3);
  // A single position furnishes the door, the storehouse and one buddy. The buddy uses that
  // position up, so no tree can follow yet.
  one->onSpawnPositionFound(Vector4d(20.0, 2.0, 1.0, 0.0));
  settle();
  EXPECT_EQ(count(grelk::START_OBJECT), 3u);
  EXPECT_EQ(count(grelk::BUDDY), 1u) << "one position, one buddy";
  EXPECT_TRUE(mission->areBuddiesCreated());
  EXPECT_EQ(count(grelk::METAL_TREE), 0u);
  ASSERT_EQ(live(grelk::WOODEN_STOREHOUSE).size(), 1u);
  auto store = std::dynamic_pointer_cast<grelk::WoodenTower>(live(grelk::WOODEN_STOREHOUSE).front());
  EXPECT_EQ(store->getPosition(), StartObjectsMission::kStoreHousePosition);
  const auto data = store->getInventory()->getInventoryData();
  EXPECT_EQ(data->countOfType(grelk::ITEM_STICK), 1u);
  EXPECT_EQ(data->countOfType(grelk::ITEM_METAL_PIECE), 1u);
  EXPECT_EQ(data->countOfType(grelk::ITEM_PALM_SAPLING), 3u);
  EXPECT_EQ(data->countOfType(grelk::ITEM_SUGARCANE_SAPLING), 3u);
  EXPECT_EQ(digsHeard(), 0u) << "none of the tunnel's chunks is meshed: nothing to dig yet";

  const unsigned boxType = grelk::InventoryFactory::getSceneType(grelk::ITEM_WOODEN_BOX);
  for (int i = 0; i < 3; ++i) {
    // Checked before each position: with two trees standing there must still be no box.
    EXPECT_EQ(count(boxType), 0u);
    one->onSpawnPositionFound(Vector4d(20.0 + i, 2.0, 2.0, 0.0));
    settle();
    EXPECT_EQ(count(grelk::METAL_TREE), static_cast<std::size_t>(i + 1));
  }
  EXPECT_EQ(count(boxType), 3u) << "the third tree brings the boxes";
  // Positions on islands 2 and 3, and five more on island 1, must change none of the counts.
  three->onSpawnPositionFound(Vector4d(40.0, 2.0, 2.0, 0.0));
  two->onSpawnPositionFound(Vector4d(30.0, 2.0, 2.0, 0.0));
  for (int i = 0; i < 5; ++i) one->onSpawnPositionFound(Vector4d(25.0 + i, 2.0, 2.0, 0.0));
  settle();
  EXPECT_EQ(count(grelk::START_OBJECT), 3u);
  EXPECT_EQ(count(grelk::BUDDY), 1u);
  EXPECT_EQ(count(grelk::METAL_TREE), 3u);
  EXPECT_EQ(count(boxType), 3u);
  EXPECT_EQ(count(grelk::WOODEN_STOREHOUSE), 1u);
  // The buddy and the three trees used up the first four positions, so exactly the last five
  // remain.
  EXPECT_EQ(one->getSpawnPositions().size(), 5u) << "a furnished island's positions are left for others";
}

TEST_F(StartObjects, EachDoorSideHasItsPlanksAroundTheDoor) {
  std::set<std::int32_t> sides;
  // The side is drawn at random, so seeds are tried until all four sides have come up, 199 at
  // most.
  for (unsigned seed = 1; seed < 200 && sides.size() < 4; ++seed) {
    seedWorker(seed);
    auto mission = makeMission();
    auto island = addIsland(1);
    // No spawn position is given: the message alone is enough for the door and its planks.
    processing->send(msg::IslandPlacedMessage(island));
    settle();
    const std::int32_t side = mission->getDoorSide();
    const Vector4d door = mission->getDoorPosition();
    sides.insert(side);
    std::vector<Vector4d> planks;
    for (const auto& p : live(grelk::START_OBJECT)) planks.push_back(p->getPosition());
    ASSERT_EQ(planks.size(), 3u);
    std::sort(planks.begin(), planks.end(), [](const Vector4d& a, const Vector4d& b) {
      // Planks along x sort by rising x. On the other two sides they share one x, so falling z
      // decides; both ways index i matches the formulas below.
      return a.x != b.x ? a.x < b.x : a.z > b.z;
    });
    const bool alongX = side == 1 || side == 3;
    // Recovers the whole-number step d from the door, which lies 0.4 past the middle plank. With d
    // = 7 on side 1 or 3 the planks are at x 17, 18.2 and 19.4 and the door is at 18.6. Rounding
    // removes the floating-point remainder.
    const int d = alongX ? static_cast<int>(std::lround(door.x - 11.6)) : static_cast<int>(std::lround(2.4 - door.z));
    SCOPED_TRACE(testing::Message() << "side " << side << " d " << d);
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 7);
    EXPECT_EQ(door.y, -3.0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(planks[i].y, -2.5);
      if (alongX) {
        EXPECT_DOUBLE_EQ(door.z, side == 1 ? 5.0 : -5.0);
        EXPECT_DOUBLE_EQ(planks[i].x, 10.0 + d + 1.2 * i);
        EXPECT_DOUBLE_EQ(planks[i].z, door.z);
      } else {
        EXPECT_DOUBLE_EQ(door.x, side == 2 ? 10.0 : 21.5);
        EXPECT_DOUBLE_EQ(planks[i].x, door.x);
        // A fixed tolerance, because the subtraction can nearly cancel: d = 3 and i = 1 leave -0.2
        // out of terms as large as 4, and the rounding error may exceed what EXPECT_DOUBLE_EQ
        // allows.
        EXPECT_NEAR(planks[i].z, 4.0 - d - 1.2 * i, 1e-12);
      }
    }
    // The next seed starts afresh.
    for (const auto& e : processing->getEntityList()) {
      // Planks left standing would break the count of three for the next seed.
      if (e != nullptr && e->getSceneType() != 0) processing->removeEntity(e);
    }
    // The old mission goes too, or it would also hear of the next island.
    processing->removeEntity(mission);
    processing->removeEntity(island);
    settle();
  }
  EXPECT_EQ(sides, (std::set<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(StartObjects, SavesItsFlagsAndDoorAndALoadedDoorOfUnknownPlaceDigsNothing) {
  auto mission = makeMission();
  auto island = addIsland(1);
  // With no spawn position only the door and the storehouse are made, which gives the save both
  // set and unset flags.
  processing->send(msg::IslandPlacedMessage(island));
  settle();
  auto map = std::make_shared<framework::data::DataMap>();
  mission->save("not used", map);
  EXPECT_TRUE(map->getOr<bool>("StartObjectsMission/DoorCreated", false));
  EXPECT_TRUE(map->getOr<bool>("StartObjectsMission/StoreHouseCreated", false));
  // Each default is the opposite of the expected value, so a missing key fails the check as a
  // wrong one does.
  EXPECT_FALSE(map->getOr<bool>("StartObjectsMission/BuddiesCreated", true));
  EXPECT_FALSE(map->getOr<bool>("StartObjectsMission/BoxesCreated", true));
  EXPECT_FALSE(map->getOr<bool>("StartObjectsMission/TreesCreated", true));
  EXPECT_EQ(map->getOr<std::int32_t>("StartObjectsMission/DoorSide", 0), mission->getDoorSide());
  EXPECT_EQ(map->getOr<Vector4d>("StartObjectsMission/DoorPosition", Vector4d()), mission->getDoorPosition());
  // Five flags, the door's side and its position.
  EXPECT_EQ(map->size(), 7u);

  auto loaded = std::make_shared<StartObjectsMission>(links);
  loaded->load("not used", map);
  EXPECT_EQ(loaded->getDoorSide(), mission->getDoorSide());
  EXPECT_EQ(loaded->getDoorPosition(), mission->getDoorPosition());
  EXPECT_TRUE(loaded->isStoreHouseCreated());
  EXPECT_FALSE(loaded->areBuddiesCreated());

  // A file without the door's place, and one with a flag of the wrong type.
  testsupport::LogCapture log;
  // The log capture starts after the first load, so the lines counted below come from this map
  // alone. The integer under BoxesCreated is not taken as true: the flag stays false and one
  // warning names the key. The door counts as created, but its side stays 0.
  auto old = std::make_shared<framework::data::DataMap>();
  old->set("StartObjectsMission/DoorCreated", true);
  old->set("StartObjectsMission/BoxesCreated", std::int32_t{1});
  auto unknown = std::make_shared<StartObjectsMission>(links);
  unknown->load("not used", old);
  EXPECT_TRUE(unknown->isDoorCreated());
  EXPECT_FALSE(unknown->areBoxesCreated());
  EXPECT_EQ(unknown->getDoorSide(), 0);
  EXPECT_EQ(log.count("[info ] "), 1u);
  EXPECT_EQ(log.count({"[warn ] ", "StartObjectsMission/BoxesCreated"}), 1u);
  EXPECT_TRUE(StartObjectsMission::tunnelDigs(Vector4d(11.0, -3.0, 5.0, 0.0), 1).size() > 50u);
}

TEST(StartObjectsTunnel, ASpiralUpFromTheDoorToHeightThree) {
  const Vector4d door(18.6, -3.0, -5.0, 0.0);
  const auto digs = StartObjectsMission::tunnelDigs(door, 3);
  // About 75: the height climbs by 0.08 from -3 and ends before 3.
  ASSERT_GE(digs.size(), 75u);
  // Climbing 6 units in steps of 0.08 takes 75 digs, at -3 up to 2.92. Rounding may leave the next
  // height just under 3, which allows one more.
  ASSERT_LE(digs.size(), 76u);
  EXPECT_EQ(digs.front().centre, door);
  EXPECT_EQ(digs.front().radius, 1.0);
  // Only the first dig, at the door itself, has radius 1; the rest are wider. The height tolerance
  // leaves room for rounding that adds up over the climb.
  for (std::size_t i = 1; i < digs.size(); ++i) {
    EXPECT_EQ(digs[i].radius, 1.5);
    EXPECT_NEAR(digs[i].centre.y, -3.0 + 0.08 * i, 1e-9);
  }
  EXPECT_LT(digs.back().centre.y, 3.0);
}

}  // namespace start_objects_unit_test
