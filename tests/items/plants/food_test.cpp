// Foods rot after their time unless somebody holds them, and a palm is
// healthy (producing, renewing its ground once) or damaged.
#include <gtest/gtest.h>

#include <memory>

#include "framework/components/Health.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/items/InventoryFactory.h"
#include "game/items/plants/Food.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "game/items/production/RestResourcesComponent.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace food_test {

using namespace grelk;
using framework::Vector4d;

// Foods come from the item factory, as in the game, and are cast back to Food so the tests can ask
// about rotting. Time is driven by frameAt, whose seconds count from kStart.
class Foods : public plantstest::PlantsFixture {
 protected:
  std::shared_ptr<Food> addFood(InventoryItemType type) {
    auto food = std::dynamic_pointer_cast<Food>(InventoryFactory::createRegisteredItemEntity(type, 0.0, kAt));
    EXPECT_NE(food, nullptr);
    addEntity(food);
    return food;
  }
  const Vector4d kAt{3.0, 2.0, 1.0, 0.0};
};

TEST_F(Foods, EachFoodRotsAfterItsTimeAndLeavesTwentySecondsLater) {
  struct Case {
    InventoryItemType type;
    unsigned sceneType;
    int rotTime;
  };
  // A banana with a rot time of 50 is healthy at 50.9, rotten at 51.0, still listed at 70.9 and
  // gone at 71.0. The fuel barrel follows the same rule with 300.
  const Case cases[] = {{ITEM_BANANA, FOOD, 50}, {ITEM_SUGAR, FOOD, 70}, {ITEM_FUEL, FUEL, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each food starts its age at the same moment; without the reset the previous case's elapsed
    // time would still be on the clock.
    clock.set(kStart);
    auto food = addFood(c.type);
    EXPECT_EQ(food->getSceneType(), c.sceneType);
    frameAt(c.rotTime + 0.9);
    EXPECT_TRUE(food->isHealthy());
    EXPECT_EQ(food->getItemType(), c.type);
    frameAt(c.rotTime + 1.0);
    EXPECT_FALSE(food->isHealthy());
    EXPECT_EQ(food->getItemType(), ITEM_ROTTEN_BANANA) << "stored and eaten as a rotten banana from now on";
    EXPECT_EQ(food->getSceneType(), c.sceneType) << "it still counts as what it was";
    frameAt(c.rotTime + 20.9);
    EXPECT_TRUE(listed(food));
    frameAt(c.rotTime + 21.0);
    EXPECT_FALSE(listed(food));
  }
}

TEST_F(Foods, AFoodHeldPastItsRotTimeRotsAsSoonAsItIsLetGo) {
  auto banana = addFood(ITEM_BANANA);
  frameAt(40.0);
  banana->sendMessage(framework::messages::PickedUpMessage());
  frame();  // the aging leaves at the end of this frame
  // A banana left lying would have rotted at 51 seconds, so being healthy at 60 shows that holding
  // it suspended the aging.
  frameAt(60.0);
  EXPECT_TRUE(banana->isHealthy()) << "no aging while held";
  EXPECT_TRUE(banana->isOldAgeTakenOff());
  banana->sendMessage(framework::messages::ReleasedMessage());
  // Two frames are run: the first lets the aging join the entity again, the second lets it act on
  // the age already reached.
  frame();
  frame();
  EXPECT_FALSE(banana->isHealthy());
}

TEST_F(Foods, ARottenBananaIsMadeRotten) {
  auto rotten = addFood(ITEM_ROTTEN_BANANA);
  EXPECT_FALSE(rotten->isHealthy());
  // A banana made rotten has its own scene type, unlike one that rots later, which goes on
  // counting as FOOD.
  EXPECT_EQ(rotten->getSceneType(), ROTTEN_FOOD);
}

TEST_F(Foods, OnlyAFuelBarrelGoesAtTheFirstDamage) {
  for (InventoryItemType type : {ITEM_FUEL, ITEM_BANANA}) {
    SCOPED_TRACE(type);
    auto food = addFood(type);
    auto health = food->getComponent<framework::component::Health>();
    ASSERT_NE(health, nullptr);
    // Both foods get the same report, with health left, so the difference in outcome comes from
    // the item type alone.
    food->sendMessage(framework::messages::HealthReportMessage(4.0, 5.0));
    frame();
    EXPECT_EQ(listed(food), type != ITEM_FUEL);
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(Foods, AHealthyPalmProducesAndRenewsItsGroundOnceADamagedOneDoesNeither) {
  struct Case {
    const char* what;
    bool damaged;
    bool renewedBefore;
    std::size_t producers;
    InventoryItemType givesBack;
    std::size_t renewals;
  };
  // The loaded palm has renewed its ground before and must not ask again, while it still produces.
  // The damaged one has not renewed, so its zero renewals come from the damage and not from the
  // flag.
  const Case cases[] = {
      {"healthy, grown", false, false, 2, RECIPE_ONLY_STICKS, 1},
      {"healthy, loaded", false, true, 2, RECIPE_ONLY_STICKS, 0},
      {"damaged", true, false, 0, ITEM_WOODEN_BOX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The renewal is sent on the shared bus and not to the palm, and watching must begin before
    // the palm is added to catch it.
    log.watch<framework::messages::GridEntityMessage>(processing->getDispatcher(), "bus");
    auto palm = createFoodPalm(kAt, processing, c.damaged, c.renewedBefore);
    addEntity(palm);
    EXPECT_EQ(palm->getSceneType(), PALM);
    std::size_t producers = 0;
    // Counts by cast over the whole list, because a healthy palm carries two components of the
    // same type.
    for (const auto& component : palm->getComponents())
      producers += std::dynamic_pointer_cast<ProduceItemsComponent>(component) != nullptr;
    EXPECT_EQ(producers, c.producers);
    auto rest = palm->getComponent<RestResourcesComponent>();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->getItemType(), c.givesBack);
    EXPECT_EQ(log.count<framework::messages::GridEntityMessage>("bus"), c.renewals);
    // The flag holds if the palm was made with it or has just sent its message: true for both
    // healthy rows, false for the damaged one.
    EXPECT_EQ(palm->isRenewingMessageSent(), c.renewedBefore || c.renewals > 0);
    // The bus outlives the palm, so watching stops here before the next case watches it again
    // under the same name.
    log.stop();
    processing->removeAllEntities();
    drain();
  }
}

}  // namespace food_test
