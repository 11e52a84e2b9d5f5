// Objects set down in a world come back with "--continue": a bridge post and
// a circuit board (items, by their item type), a pair of portals that pair
// up again, a droven house (a static object) and a wood log, each at its
// place; and a food palm, a rotten banana, a palm sapling and a storehouse
// with its contents, as the World saves them into the chunk files and
// loads them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "framework/Entity.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/app/GameContent.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/RestResourcesHook.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/Portal.h"
#include "game/items/plants/Food.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/saving/EntityKinds.h"
#include "game/world/Grid.h"
#include "game/world/GridChunkHelper.h"
#include "framework/Worker.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitFor.h"

namespace world_objects_continue_test {

using framework::Vector4d;
using namespace grelk;

class WorldObjectsContinue : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    prepareStart(nullptr, std::make_shared<worldtest::NoWorldMissions>());
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    content.reset();
  }

  // The one entity of the scene type whose item type (when it is an item)
  // is the one given.
  std::vector<std::shared_ptr<framework::Entity>> itemsOf(unsigned sceneType, InventoryItemType itemType) {
    std::vector<std::shared_ptr<framework::Entity>> found;
    for (const auto& e : entitiesOfType(sceneType)) {
      auto item = std::dynamic_pointer_cast<InventoryEntity>(e);
      if (item && item->getItemType() == itemType) found.push_back(e);
    }
    return found;
  }
  // A chunk saves the entities in it when it is unloaded: each place's
  // chunk must be there before the run ends.
  bool waitForChunksAt(const std::vector<Vector4d>& places) {
    std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    return testsupport::waitFor([&] {
      bool all = true;
      helper->getWorker()->invokeAndWait([&] {
        for (const Vector4d& at : places) all = all && helper->findChunkAt(at) != nullptr;
      });
      return all;
    });
  }
  static bool bothPaired(const std::vector<std::shared_ptr<framework::Entity>>& portals) {
    if (portals.size() != 2) return false;
    for (const auto& p : portals) {
      auto portal = std::dynamic_pointer_cast<Portal>(p);
      if (!portal || !portal->getPartner()) return false;
    }
    return true;
  }
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

TEST_F(WorldObjectsContinue, ItemsPortalsStaticObjectsAndWoodLogsComeBackAtTheirPlaces) {
  startWorld();
  bus()->send(NewGameMessage("Objects"));
  ASSERT_TRUE(waitForStarts(1));

  // In the start's own row of chunks (y -8 to 0): the chunks above it may
  // be dropped again as the stand-in player settles, and their entities
  // with them, to come back only when the player comes near.
  const Vector4d postAt(12.0, -1.0, 1.0, 0.0), portalA(10.0, -1.0, -1.0, 0.0), portalB(14.0, -1.0, 1.5, 0.0),
      houseAt(11.0, -2.0, -1.0, 0.0), logAt(13.0, -1.0, 0.5, 0.0), boardAt(15.0, -1.0, -0.5, 0.0);
  ASSERT_TRUE(waitForChunksAt({postAt, portalA, portalB, houseAt, logAt, boardAt}));
  world->addEntity(InventoryFactory::createEntity(ITEM_BRIDGE, 0.0, postAt));
  world->addEntity(InventoryFactory::createEntity(ITEM_RED_CIRCUIT_BOARD, 0.0, boardAt));
  world->addEntity(spawnEntityBySceneType(PORTAL, portalA));
  world->addEntity(spawnEntityBySceneType(PORTAL, portalB));
  world->addEntity(spawnEntityBySceneType(DROVEN_HOUSE, houseAt));
  world->addEntity(spawnEntityBySceneType(WOOD_LOG, logAt));
  ASSERT_TRUE(testsupport::waitFor([&] {
    return itemsOf(PLAIN_ITEM, ITEM_BRIDGE).size() == 1 && itemsOf(CIRCUIT_BOARD, ITEM_RED_CIRCUIT_BOARD).size() == 1 &&
           bothPaired(entitiesOfType(PORTAL)) && entitiesOfTypeNear(DROVEN_HOUSE, houseAt).size() == 1 &&
           entitiesOfTypeNear(WOOD_LOG, logAt).size() == 1;
  }));
  endRun();

  testsupport::LogCapture capture;
  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  ASSERT_TRUE(testsupport::waitFor([&] { return itemsOf(PLAIN_ITEM, ITEM_BRIDGE).size() == 1; }))
      << "the bridge post is back as item type 10";
  EXPECT_EQ(postAt, itemsOf(PLAIN_ITEM, ITEM_BRIDGE).front()->getPosition());
  ASSERT_TRUE(testsupport::waitFor([&] { return bothPaired(entitiesOfType(PORTAL)); }))
      << "both portals are back and pair again; portals now: " << entitiesOfType(PORTAL).size() << "\n"
      << [&] {
           std::string all;
           for (const auto& line : capture.lines())
             if (line.find("[debug]") == std::string::npos) all += line + "\n";
           return all;
         }();
  std::vector<Vector4d> portalPlaces;
  for (const auto& p : entitiesOfType(PORTAL)) portalPlaces.push_back(p->getPosition());
  EXPECT_TRUE((portalPlaces == std::vector<Vector4d>{portalA, portalB}) ||
              (portalPlaces == std::vector<Vector4d>{portalB, portalA}));
  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(DROVEN_HOUSE, houseAt).size() == 1; }));
  EXPECT_EQ(houseAt, entitiesOfTypeNear(DROVEN_HOUSE, houseAt).front()->getPosition());
  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(WOOD_LOG, logAt).size() == 1; }));
  EXPECT_NE(entitiesOfTypeNear(WOOD_LOG, logAt).front()->getComponent<RestResourcesComponent>(), nullptr)
      << "made by its spawner again";
  ASSERT_TRUE(testsupport::waitFor([&] { return itemsOf(CIRCUIT_BOARD, ITEM_RED_CIRCUIT_BOARD).size() == 1; }))
      << "the circuit board is back as its item type";
}

// Things that grow, rot and store: each comes back as what it was.
TEST_F(WorldObjectsContinue, PalmsFoodSaplingsAndStorehousesComeBackAsTheyWere) {
  startWorld();
  bus()->send(NewGameMessage("Plants"));
  ASSERT_TRUE(waitForStarts(1));
  const Vector4d palmAt(12.0, -1.0, 1.0, 0.0), foodAt(10.0, -1.0, -1.0, 0.0), saplingAt(14.0, -1.0, 1.5, 0.0),
      storeAt(11.0, -2.0, -1.0, 0.0);
  ASSERT_TRUE(waitForChunksAt({palmAt, foodAt, saplingAt, storeAt}));

  world->addEntity(createDamagedFoodPalm(palmAt, bus(), true));
  const auto banana = std::dynamic_pointer_cast<Food>(InventoryFactory::createEntity(ITEM_BANANA, 0.0, foodAt));
  ASSERT_NE(banana, nullptr) << "a banana is a food";
  banana->setHealthy(false);
  world->addEntity(banana);
  world->addEntity(InventoryFactory::createEntity(ITEM_PALM_SAPLING, 0.0, saplingAt));
  const auto store = std::make_shared<WoodenTower>(storeAt, bus(), false);
  ASSERT_EQ(store->getInventory()->getInventoryData()->add(3, ITEM_STICK), 3u);
  world->addEntity(store);
  ASSERT_TRUE(testsupport::waitFor([&] {
    return entitiesOfTypeNear(PALM, palmAt).size() == 1 && entitiesOfTypeNear(FOOD, foodAt).size() == 1 &&
           itemsOf(SAPLING, ITEM_PALM_SAPLING).size() == 1 && entitiesOfTypeNear(WOODEN_STOREHOUSE, storeAt).size() == 1;
  }));
  endRun();

  makeOptions({"--continue"});
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  ASSERT_TRUE(testsupport::waitFor([&] { return !entitiesOfTypeNear(PALM, palmAt).empty(); }));
  const auto palm = std::dynamic_pointer_cast<FoodPalm>(entitiesOfTypeNear(PALM, palmAt).front());
  ASSERT_NE(palm, nullptr) << "a food palm, not sugarcane";
  EXPECT_TRUE(palm->isDamaged());
  EXPECT_TRUE(palm->isRenewingMessageSent());

  ASSERT_TRUE(testsupport::waitFor([&] { return !entitiesOfTypeNear(FOOD, foodAt).empty(); }));
  const auto food = std::dynamic_pointer_cast<Food>(entitiesOfTypeNear(FOOD, foodAt).front());
  ASSERT_NE(food, nullptr);
  EXPECT_FALSE(food->isHealthy()) << "saved rotten, back rotten";

  ASSERT_TRUE(testsupport::waitFor([&] { return itemsOf(SAPLING, ITEM_PALM_SAPLING).size() == 1; }));

  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(WOODEN_STOREHOUSE, storeAt).size() == 1; }));
  const auto storehouse =
      std::dynamic_pointer_cast<WoodenTower>(entitiesOfTypeNear(WOODEN_STOREHOUSE, storeAt).front());
  ASSERT_NE(storehouse, nullptr);
  EXPECT_EQ(storehouse->getInventory()->getInventoryData()->countOfType(ITEM_STICK), 3u);
}

}  // namespace world_objects_continue_test
