// The producer: its world-wide limit, its whole-second timer and the item
// it makes at its fixed position.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "tests/items/production/ProductionTestSupport.h"

namespace produce_items_test {

using namespace grelk;
using framework::Vector4d;

// Tests a producer at three depths: its lookup of scene type and limit with its yes or no to a
// given count, its timer as seen in the last production time, and the whole run from request to
// finished item. For the timed tests the producer joins the fixture's processing on an owner, and
// frameAt then moves the clock and lets it act. Tests that loop over timed cases set the clock
// back to kStart first and empty the world last, since leftovers of one case would count in the
// next.
class ProduceItems : public productiontest::ProductionFixture {
 protected:
  // A producer on a running owner, initialised at the current program time.
  std::shared_ptr<ProduceItemsComponent> addProducer(InventoryItemType type, double interval) {
    // The owner stands away from kItemPosition, so an item found there cannot merely have taken
    // its owner's place.
    auto owner = makeEntity(Vector4d(5.0, 0.0, 5.0, 0.0));
    auto producer = std::make_shared<ProduceItemsComponent>(owner, type, kItemPosition, interval, 7.0);
    owner->addComponent(producer);
    // The component has to be on the owner before this call: joining the world initialises it and
    // starts its timer at the present clock time.
    addEntity(owner);
    return producer;
  }
  // Puts items of the type into the world directly, as if made elsewhere.
  void addItems(InventoryItemType type, int count) {
    for (int i = 0; i < count; ++i)
      processing->addEntity(InventoryFactory::createRegisteredItemEntity(type, 0.0, Vector4d(-9.0, 0.0, 0.0, 0.0)));
    // Added entities join in a frame, so without this one a count right afterwards would miss
    // them.
    frame();
  }

  const Vector4d kItemPosition{1.0, 20.0, 3.0, 0.0};
};

TEST_F(ProduceItems, TakesTheSceneTypeAndLimitOfItsItemType) {
  struct Case {
    InventoryItemType type;
    std::int32_t sceneType;
    std::int32_t limit;
  };
  const Case cases[] = {
      {ITEM_BANANA, FOOD, 15},         {ITEM_FUEL, FUEL, 15},   {ITEM_PALM_SAPLING, SAPLING, 5},
      {ITEM_SUGARCANE_SAPLING, SAPLING, 5}, {ITEM_STONE, STONE, 5}, {ITEM_STICK, PLAIN_ITEM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ProduceItemsComponent producer(makeEntity(), c.type, kItemPosition, 20.0, 0.0);
    EXPECT_EQ(producer.getItemSceneType(), c.sceneType);
    EXPECT_EQ(producer.getLimit(), c.limit);
  }
}

TEST_F(ProduceItems, ProducesOnlyWhileTheWorldHoldsFewerThanTheLimit) {
  struct Case {
    InventoryItemType type;
    int count;
    bool produces;
  };
  // The limits are 15 for bananas, 5 for saplings and 0 for sticks. A count of 14 bananas still
  // allows one more and 15 does not; the stick shows that a limit of 0 refuses even an empty
  // world.
  const Case cases[] = {
      {ITEM_BANANA, 0, true},  {ITEM_BANANA, 14, true},      {ITEM_BANANA, 15, false},
      {ITEM_BANANA, 40, false}, {ITEM_PALM_SAPLING, 4, true}, {ITEM_PALM_SAPLING, 5, false},
      {ITEM_STICK, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", count " << c.count);
    ProduceItemsComponent producer(makeEntity(), c.type, kItemPosition, 20.0, 0.0);
    std::atomic<int> calls{0};
    // The count is handed in directly, so no world is searched. Only a true answer is tallied: an
    // answer of false and no answer at all both leave calls at 0.
    producer.onItemCount(c.count, ProduceItemsComponent::ProduceCallback([&calls](bool produce) {
                           if (produce) ++calls;
                         }));
    EXPECT_EQ(calls.load(), c.produces ? 1 : 0);
  }
}

TEST_F(ProduceItems, WaitsMoreThanTheIntervalInWholeSecondsAfterItsOwnerStarted) {
  struct Case {
    double elapsed;
    bool requests;
  };
  // Times are seconds after kStart. With an interval of 20, 20.9 truncates to 20, which is not
  // more than 20, while 21.0 is the first case that asks for an item.
  const Case cases[] = {{20.0, false}, {20.9, false}, {21.0, true}, {35.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    clock.set(kStart);
    auto producer = addProducer(ITEM_BANANA, 20.0);
    const double initialised = producer->getLastProductionTime();
    EXPECT_DOUBLE_EQ(initialised, kStart);
    frameAt(c.elapsed);
    // A request stores the clock time at which it was made, kStart + 21.0 in the third case, and
    // not kStart plus the interval.
    EXPECT_DOUBLE_EQ(producer->getLastProductionTime(), c.requests ? kStart + c.elapsed : initialised);
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(ProduceItems, TheFirstIntervalCountsFromInitialisationNotConstruction) {
  auto owner = makeEntity();
  auto producer = std::make_shared<ProduceItemsComponent>(owner, ITEM_BANANA, kItemPosition, 20.0, 0.0);
  owner->addComponent(producer);
  // Counted from construction, 50 whole seconds would have passed at the frame below and the
  // producer would ask; counted from joining, 50.9 - 30 leaves 20.9, which truncates to 20.
  clock.set(kStart + 30.0);
  addEntity(owner);
  EXPECT_DOUBLE_EQ(producer->getLastProductionTime(), kStart + 30.0);
  frameAt(50.9);
  EXPECT_DOUBLE_EQ(producer->getLastProductionTime(), kStart + 30.0) << "only 20 whole seconds since init";
}

// The whole path: timer, count on the worker, creation at the stored
// position, insertion in a later frame; the world's other items count too.
TEST_F(ProduceItems, MakesOneItemAtItsPositionWhileTheWorldIsBelowTheLimit) {
  struct Case {
    int alreadyInWorld;
    int afterwards;
  };
  const Case cases[] = {{0, 1}, {14, 15}, {15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alreadyInWorld);
    clock.set(kStart);
    addItems(ITEM_BANANA, c.alreadyInWorld);
    ASSERT_EQ(countOfType(FOOD), c.alreadyInWorld);
    addProducer(ITEM_BANANA, 20.0);
    frameAt(21.0);  // the request; its answer runs right after this frame
    frame();        // the new item joins
    EXPECT_EQ(countOfType(FOOD), c.afterwards);
    if (c.afterwards > c.alreadyInWorld) {
      bool atPosition = false;
      // The bananas from addItems lie at x = -9, so a match can only be the producer's own item.
      for (const auto& item : entitiesOfType(FOOD)) atPosition = atPosition || item->getPosition() == kItemPosition;
      EXPECT_TRUE(atPosition) << "made at the producer's position";
    }
    // Nine seconds after the request at 21.0 the timer is not due. Only the first case, with 1 of
    // 15 bananas, shows this by itself; in the others the limit is already reached.
    frameAt(30.0);
    EXPECT_EQ(countOfType(FOOD), c.afterwards) << "no second request within the interval";
    processing->removeAllEntities();
    drain();
  }
}

}  // namespace produce_items_test
