// Sugarcane, stones, stone mines and oil refineries: what each carries once
// in the world, and what felling or placing them does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/PhysicsComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "game/items/InventoryFactory.h"
#include "game/items/plants/Stone.h"
#include "game/items/plants/Sugarcane.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "game/items/production/RestResourcesComponent.h"
#include "tests/items/plants/PlantsTestSupport.h"

namespace production_buildings_test {

using namespace grelk;
using framework::Vector4d;

// Buildings are compared by the components they carry once added, then driven by messages and
// clock steps. Producers are counted, not merely looked up, since one entity may have several.
class ProductionBuildings : public plantstest::PlantsFixture {
 protected:
  static std::size_t producersOf(const framework::Entity& entity) {
    std::size_t n = 0;
    for (const auto& component : entity.getComponents())
      n += std::dynamic_pointer_cast<ProduceItemsComponent>(component) != nullptr;
    return n;
  }
  const Vector4d kAt{6.0, 2.0, -4.0, 0.0};
};

TEST_F(ProductionBuildings, EachCarriesItsKindBodyProducersAndRestResources) {
  struct Case {
    const char* what;
    std::shared_ptr<framework::Entity> entity;
    unsigned sceneType;
    bool body;
    std::size_t producers;
    InventoryItemType givesBack;
  };
  // The entities are all made up front but join the world one at a time. The mine starts without a
  // producer, because it gets one on being let go, whereas the refinery has its producer from the
  // start and no body.
  const Case cases[] = {
      {"sugarcane", std::make_shared<Sugarcane>(kAt, processing), PALM, true, 3, NO_ITEM},
      {"stone mine", InventoryFactory::createEntity(ITEM_STONE_MINE, 0.0, kAt), STONE_MINE, true, 0, ITEM_STONE_MINE},
      {"oil refinery", InventoryFactory::createEntity(ITEM_OIL_REFINERY, 0.0, kAt), OIL_REFINERY, false, 1,
       ITEM_OIL_REFINERY},
      {"stone", InventoryFactory::createEntity(ITEM_STONE, 5.0, kAt), STONE, true, 0, NO_ITEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.entity, nullptr);
    addEntity(c.entity);
    EXPECT_EQ(c.entity->getSceneType(), c.sceneType);
    EXPECT_EQ(c.entity->getComponent<framework::component::PhysicsComponent>() != nullptr, c.body);
    EXPECT_EQ(producersOf(*c.entity), c.producers);
    auto rest = c.entity->getComponent<RestResourcesComponent>();
    // A missing component reads as NO_ITEM, so the sugarcane and stone rows hold whether the
    // component is absent or gives nothing back.
    EXPECT_EQ(rest ? rest->getItemType() : NO_ITEM, c.givesBack);
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(ProductionBuildings, AStoneCanBePickedUpOnlyWithMass) {
  // The value passed to the factory becomes the stone's mass, and zero is the case that must leave
  // it without a Pickable.
  for (double value : {0.0, 5.0}) {
    SCOPED_TRACE(value);
    auto stone = std::dynamic_pointer_cast<Stone>(InventoryFactory::createEntity(ITEM_STONE, value, kAt));
    ASSERT_NE(stone, nullptr);
    addEntity(stone);
    EXPECT_EQ(stone->getMass(), value);
    EXPECT_EQ(stone->getComponent<framework::component::Pickable>() != nullptr, value > 0.0);
    processing->removeAllEntities();
    drain();
  }
}

TEST_F(ProductionBuildings, AStoneMineProducesOnlyAfterBeingPlacedAndKeepsOneProducer) {
  auto mine = InventoryFactory::createEntity(ITEM_STONE_MINE, 0.0, kAt);
  addEntity(mine);
  // Far more time passes than the 31 seconds a placed mine needs, so the absence of stones is not
  // a matter of waiting too briefly.
  frameAt(100.0);
  frame();
  EXPECT_EQ(countOfType(STONE), 0) << "never let go: no producer";
  // The second release stands for moving the mine: it must not add another producer, which would
  // double the output.
  for (int release = 1; release <= 2; ++release) {
    mine->sendMessage(framework::messages::ReleasedMessage());
    frame();
    EXPECT_EQ(producersOf(*mine), 1u) << "release " << release;
  }
  // Production time runs from the release and not from when the mine was added. With a release at
  // 100 seconds, nothing may exist at 130.9 and the first stone appears by 131.0.
  const double released = clock.now() - kStart;
  frameAt(released + 30.9);
  frame();
  EXPECT_EQ(countOfType(STONE), 0);
  frameAt(released + 31.0);
  frame();
  const auto stones = entitiesOfType(STONE);
  ASSERT_EQ(stones.size(), 1u);
  // The stone comes out half a unit along negative z, at (6, 2, -4.5) for this mine.
  EXPECT_EQ(stones.front()->getPosition(), kAt + Vector4d(0.0, 0.0, -0.5, 0.0));
}

// The cane reacts to the destroyed message by leaving sugars behind and does not take itself out
// of the world.
TEST_F(ProductionBuildings, AFelledSugarcaneFallsApartIntoFourSugars) {
  auto cane = std::make_shared<Sugarcane>(kAt, processing);
  addEntity(cane);
  cane->sendMessage(framework::messages::DestroyedMessage());
  frame();
  std::vector<Vector4d> places;
  // Sugars count as FOOD, while the cane itself is a PALM, so this list holds the pieces without
  // the cane.
  for (const auto& sugar : entitiesOfType(FOOD)) places.push_back(sugar->getPosition());
  const std::vector<Vector4d> expected = {kAt, kAt, kAt + Vector4d(0.0, 0.5, 0.0, 0.0),
                                          kAt + Vector4d(0.0, 0.5, 0.5, 0.0)};
  // Two of the four sugars share the same spot, which the search below cannot tell from one, so
  // the number is checked first.
  ASSERT_EQ(places.size(), expected.size());
  for (const Vector4d& e : expected)
    EXPECT_NE(std::find(places.begin(), places.end(), e), places.end()) << e;
  EXPECT_TRUE(listed(cane)) << "whoever fells it removes it";
}

}  // namespace production_buildings_test
