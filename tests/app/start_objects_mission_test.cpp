// The start island of a generated world, through the real World on the null
// driver: one set of start objects (door, storehouse with its eight items,
// buddies, trees, boxes) and one tunnel from the door, dug again only as
// more of its chunks come; the island's messages again, a save and a
// reopen bring no second set and no tunnel elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Worker.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameContent.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/ItemTypes.h"
#include "game/items/WoodenTower.h"
#include "game/missions/StartObjectsMission.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "game/world/Island.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitFor.h"

namespace start_objects_mission_test {

using framework::Vector4d;
using namespace grelk;
using EntityPtr = std::shared_ptr<framework::Entity>;

// Each test runs a whole generated world and compares what the start mission reports about itself
// with the entities found on the bus. The helpers search the entity list afresh on each call and
// hold no state, so they give null or a smaller count until the world has placed things, which is
// why the tests poll them. The order matters: wait for the set, send the island's messages again,
// wait until the set's chunks are loaded, and only then end or replace the world. After that the
// same helpers look at the new world, where the counts must match.
class StartIsland : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart();
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    content.reset();
  }

  std::shared_ptr<StartObjectsMission> mission() {
    for (const EntityPtr& e : bus()->getEntityList()) {
      if (auto found = std::dynamic_pointer_cast<StartObjectsMission>(e)) return found;
    }
    return nullptr;
  }
  std::shared_ptr<Island> startIsland() {
    for (const EntityPtr& e : entitiesOfType(ISLAND)) {
      auto island = std::dynamic_pointer_cast<Island>(e);
      if (island && island->getIslandNumber() == 1) return island;
    }
    return nullptr;
  }
  // Positions are compared exactly, so a storehouse built anywhere else on the map is passed over.
  std::shared_ptr<WoodenTower> storehouse() {
    for (const EntityPtr& e : entitiesOfType(WOODEN_STOREHOUSE)) {
      if (e->getPosition() == StartObjectsMission::kStoreHousePosition) return std::dynamic_pointer_cast<WoodenTower>(e);
    }
    return nullptr;
  }
  // With three palm and three sugarcane saplings, a total of eight leaves two for sticks and metal
  // pieces together.
  std::size_t stocked(WoodenTower& store) {
    const auto data = store.getInventory()->getInventoryData();
    return data->countOfType(ITEM_STICK) + data->countOfType(ITEM_METAL_PIECE) + data->countOfType(ITEM_PALM_SAPLING) +
           data->countOfType(ITEM_SUGARCANE_SAPLING);
  }
  std::size_t storehousesAtStart() {
    std::size_t n = 0;
    // Each comparison adds 0 or 1. Counting is needed here because storehouse() stops at its first
    // match and would hide a second one on the same spot.
    for (const EntityPtr& e : entitiesOfType(WOODEN_STOREHOUSE)) n += e->getPosition() == StartObjectsMission::kStoreHousePosition;
    return n;
  }
  // The island's messages again, each handled, and what they add in.
  void announceAgain(int times) {
    const auto island = startIsland();
    ASSERT_NE(island, nullptr);
    for (int i = 0; i < times; ++i) bus()->send(framework::messages::IslandPlacedMessage(island));
    // The empty task is a barrier: the wait ends once the worker has reached it, behind the
    // messages sent before. The ticks after it give the world time to add whatever they caused.
    ASSERT_TRUE(bus()->getWorker()->invokeAndWait([] {}));
    ASSERT_TRUE(waitTicks(5));
  }
  // Planks stand where the door is: next to it along x (sides 1 and 3) or z.
  bool besideTheDoor(const EntityPtr& plank, const Vector4d& door) {
    // For a door at (10, 5, 20), a plank at (11, 5.5, 20) passes: half a unit up, z equal, x off
    // by 1. One at (11, 5.5, 21) fails, being off on both axes.
    const Vector4d p = plank->getPosition();
    return std::abs(p.y - (door.y + 0.5)) < 1e-9 &&
           ((std::abs(p.z - door.z) < 1e-9 && std::abs(p.x - door.x) < 1.7) ||
            (std::abs(p.x - door.x) < 1e-9 && std::abs(p.z - door.z) < 1.7));
  }

  // The set is saved by the chunks it stands in, when they are dropped:
  // each of them must be there before the run ends (under load they come
  // after the mission has placed the set).
  bool setIsInLoadedChunks() {
    std::vector<Vector4d> places;
    for (const EntityPtr& plank : entitiesOfType(START_OBJECT)) places.push_back(plank->getPosition());
    // Leaving early on an incomplete set keeps the check below from passing on too few places.
    if (places.size() != 3 || !storehouse()) return false;
    places.push_back(StartObjectsMission::kStoreHousePosition);
    const std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    bool all = true;
    // The lookup runs on the chunk helper's own worker. The call blocks until it is done, so the
    // lambda may use the locals by reference.
    helper->getWorker()->invokeAndWait([&] {
      for (const Vector4d& at : places) all = all && helper->findChunkAt(at) != nullptr;
    });
    return all;
  }
  std::string describeSet() {
    std::ostringstream text;
    text << "planks:";
    for (const EntityPtr& e : entitiesOfType(START_OBJECT)) text << " " << e->getPosition();
    text << "; storehouses:";
    for (const EntityPtr& e : entitiesOfType(WOODEN_STOREHOUSE)) text << " " << e->getPosition();
    return text.str();
  }

  // Optional, so that SetUp can create it before the start is prepared and TearDown can drop it
  // after the base fixture is done.
  std::optional<GameContent> content;
};

TEST_F(StartIsland, OneSetAndOneTunnelAcrossTheIslandsMessagesASaveAndAReopen) {
  testsupport::LogCapture capture;
  startWorld();
  bus()->send(NewGameMessage("Start"));
  ASSERT_TRUE(waitForStarts(1));
  auto start1 = mission();
  ASSERT_NE(start1, nullptr) << "the missions are there as the world starts";
  // The set arrives in pieces, so one condition covers all of it; the checks below then never read
  // a half-filled storehouse.
  ASSERT_TRUE(waitFor([&] {
    const auto store = storehouse();
    return start1->isDoorCreated() && start1->getTunnelDigCount() >= 1 && entitiesOfType(START_OBJECT).size() == 3 &&
           store && stocked(*store) == 8;
  })) << "door, tunnel and the stocked storehouse";
  const Vector4d door = start1->getDoorPosition();
  const std::int32_t side = start1->getDoorSide();
  ASSERT_GE(side, 1);
  ASSERT_LE(side, 4);
  for (const EntityPtr& plank : entitiesOfType(START_OBJECT)) EXPECT_TRUE(besideTheDoor(plank, door)) << plank->getPosition();
  const auto store = storehouse();
  EXPECT_EQ(store->getInventory()->getInventoryData()->countOfType(ITEM_PALM_SAPLING), 3u);
  EXPECT_EQ(store->getInventory()->getInventoryData()->countOfType(ITEM_SUGARCANE_SAPLING), 3u);

  announceAgain(20);
  EXPECT_EQ(entitiesOfType(START_OBJECT).size(), 3u);
  EXPECT_EQ(storehousesAtStart(), 1u);
  // Buddies and trees are not waited for, so only an upper bound can be held here.
  EXPECT_LE(entitiesOfType(BUDDY).size(), 2u);
  EXPECT_LE(entitiesOfType(METAL_TREE).size(), 3u);
  // Had each of the 20 messages dug again, a tunnel with 6 chunks would show over 20 digs and
  // fail.
  EXPECT_LE(static_cast<std::size_t>(start1->getTunnelDigCount()), start1->getTunnelChunksDug())
      << "each dig follows more meshed chunks of the tunnel, not each message";
  ASSERT_TRUE(waitFor([&] { return setIsInLoadedChunks(); }));
  endRun();

  // The saved flags and the door's place.
  {
    framework::data::DataMap file(folder / "saves/Start/world.dat");
    EXPECT_TRUE(file.getOr<bool>("StartObjectsMission/DoorCreated", false));
    EXPECT_TRUE(file.getOr<bool>("StartObjectsMission/StoreHouseCreated", false));
    // Only the key is checked, since the trees may or may not have been placed by now.
    EXPECT_TRUE(file.contains("StartObjectsMission/TreesCreated"));
    // The fallback 0 lies outside the sides 1 to 4, so a missing key fails too.
    EXPECT_EQ(file.getOr<std::int32_t>("StartObjectsMission/DoorSide", 0), side);
    EXPECT_EQ(file.getOr<Vector4d>("StartObjectsMission/DoorPosition", Vector4d()), door);
  }

  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(2));
  auto start2 = mission();
  ASSERT_NE(start2, nullptr);
  // start1 is still held, so its address cannot be reused and a different pointer proves a new
  // mission.
  EXPECT_NE(start2, start1);
  EXPECT_TRUE(start2->isDoorCreated());
  EXPECT_EQ(start2->getDoorSide(), side);
  EXPECT_EQ(start2->getDoorPosition(), door) << "the tunnel is dug from the door that stands";
  ASSERT_TRUE(waitFor([&] { return entitiesOfType(START_OBJECT).size() == 3 && storehousesAtStart() == 1; }))
      << "the set is back from the chunk files; " << describeSet() << [&] {
           // Called on the spot, and only when the assertion fails: the log of both runs without
           // the island debug lines.
           std::string all;
           for (const auto& line : capture.lines())
             if (line.find("[debug] Island") == std::string::npos) all += line + "\n";
           return all;
         }();
  // announceAgain needs the island, which may come later than the set.
  ASSERT_TRUE(waitFor([&] { return startIsland() != nullptr; }));
  announceAgain(20);
  EXPECT_EQ(entitiesOfType(START_OBJECT).size(), 3u) << "no second door";
  EXPECT_EQ(storehousesAtStart(), 1u) << "no second storehouse";
  EXPECT_LE(static_cast<std::size_t>(start2->getTunnelDigCount()), start2->getTunnelChunksDug());
  for (const EntityPtr& plank : entitiesOfType(START_OBJECT)) EXPECT_TRUE(besideTheDoor(plank, door));
}

TEST_F(StartIsland, AReplacedWorldTakesItsMissionsAlong) {
  startWorld();
  bus()->send(NewGameMessage("First"));
  ASSERT_TRUE(waitForStarts(1));
  // A weak pointer, because a shared one would keep the old mission alive and the wait for its end
  // could not succeed.
  std::weak_ptr<StartObjectsMission> first = mission();
  ASSERT_FALSE(first.expired());
  ASSERT_TRUE(waitFor([&] { return setIsInLoadedChunks(); }));

  // Loading the running world saves it and builds it again from its files.
  bus()->send(LoadGameMessage("First"));
  ASSERT_TRUE(waitForStarts(2));
  ASSERT_TRUE(waitFor([&] { return first.expired(); })) << "the old world's missions are gone";
  std::size_t missions = 0;
  for (const EntityPtr& e : bus()->getEntityList()) missions += std::dynamic_pointer_cast<StartObjectsMission>(e) != nullptr;
  EXPECT_EQ(missions, 1u);
  EXPECT_TRUE(mission()->isDoorCreated()) << "the new one loaded what the old one saved";
  // The set comes back from the chunk files as its chunks load.
  ASSERT_TRUE(waitFor([&] { return entitiesOfType(START_OBJECT).size() == 3 && storehousesAtStart() == 1; }))
      << describeSet();
  announceAgain(5);
  EXPECT_EQ(entitiesOfType(START_OBJECT).size(), 3u);
  EXPECT_EQ(storehousesAtStart(), 1u);
}

}  // namespace start_objects_mission_test
