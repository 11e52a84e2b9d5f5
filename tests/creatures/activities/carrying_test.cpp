// Carrying to the tower: which towers are taken (strictly within 20, the
// nearest, a known one forgotten once farther than 20), what is picked up,
// and the hand-over at the tower, which asks the tower for room first: a
// full tower, or one without an inventory, gets nothing and the item is put
// down instead of vanishing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/components/DestinationComponent.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/rendering/Model.h"
#include "game/creatures/activities/CarryToTowerComponent.h"
#include "game/creatures/activities/CarryableSceneTypes.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using grelk::CarryToTowerComponent;

// Puts one carrier with a hold and a carry component into a world and drives it by messages:
// announcements name towers, collisions offer items, positions move it, and frames on a chosen
// clock let it arrive. Results are read from the component's state through askWorker and from the
// log of messages watched on the carrier. A delivery depends on its order: the tower is announced,
// the item bumped, a frame run so that the destination joins the carrier, and then a position
// sent. The parameterised suites reuse this setup with tables of distances, kinds, refusing towers
// and stopping places.
class CarryTest : public ComponentFixture {
 protected:
  // The item types are registered before a test makes a stick or fills an inventory. The log
  // watches before the carrier joins the world, so a message sent while it starts would also show
  // in the exact comparisons of log.order().
  void SetUp() override {
    ComponentFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    carrier = makeEntity(Vector4d());
    carrier->setSceneType(grelk::BUDDY);
    carry = std::make_shared<CarryToTowerComponent>(carrier);
    carrier->addComponent(std::make_shared<framework::component::HoldComponent>(carrier));
    carrier->addComponent(carry);
    log.watchEach<HoldEntityMessage, SetDestinationMessage, JourneyMessage, NothingToCarryMessage,
                  grelk::TakenIntoInventoryMessage, DropHeldMessage>(carrier, "carrier");
    addEntity(carrier);
  }
  void dropHandles() override {
    carry.reset();
    carrier.reset();
    kept.clear();
  }
  // A storehouse-like entity: an inventory of the slots (none: no inventory).
  std::shared_ptr<framework::Entity> tower(const Vector4d& at, int slots = 1) {
    auto entity = makeEntity(at);
    entity->setSceneType(grelk::WOODEN_STOREHOUSE);
    if (slots > 0) entity->addComponent(std::make_shared<grelk::InventoryComponent>(slots, entity));
    addEntity(entity);
    kept.push_back(entity);
    return entity;
  }
  std::shared_ptr<framework::Entity> stick(const Vector4d& at) {
    const Vector4d unit(1, 1, 1, 0);
    auto entity = std::make_shared<grelk::InventoryEntity>(
        at, grelk::ITEM_STICK, std::make_shared<framework::Model>("models/stick.obj"), unit, unit, processing);
    // Two separate kinds matter here: the scene type decides whether the carrier may pick the
    // entity up, while ITEM_STICK is what the tower's inventory counts after the hand-over.
    entity->setSceneType(grelk::PLAIN_ITEM);
    // An item lies in the world with parts of its own (an entity shut down
    // has none left).
    entity->addComponent(std::make_shared<framework::component::Pickable>(entity));
    addEntity(entity);
    kept.push_back(entity);
    return entity;
  }
  // The announcement goes through the processing and not to the carrier, which has to hear it by
  // itself. The drain lets it be handled before the test reads knownTower().
  void announce(const std::shared_ptr<framework::Entity>& announcer) {
    processing->send(StorehouseMessage(announcer));
    drain();
  }
  void bump(const std::shared_ptr<framework::Entity>& other) {
    carrier->sendMessage(CollisionMessage(other));
    drain();
  }
  std::shared_ptr<framework::Entity> knownTower() { return askWorker([this] { return carry->getTower(); }); }
  std::shared_ptr<framework::Entity> heldItem() { return askWorker([this] { return carry->getItem(); }); }
  // Counts the components instead of fetching one, so a second destination added beside the first
  // would be noticed.
  std::size_t destinations() {
    std::size_t n = 0;
    for (const auto& c : carrier->getComponents())
      if (std::dynamic_pointer_cast<framework::component::DestinationComponent>(c)) ++n;
    return n;
  }
  // Uses the component pointer unchecked, so the entity must have been made with at least one
  // slot.
  std::shared_ptr<grelk::InventoryData> inventoryOf(const std::shared_ptr<framework::Entity>& entity) {
    return entity->getComponent<grelk::InventoryComponent>()->getInventoryData();
  }

  std::shared_ptr<framework::Entity> carrier;
  std::shared_ptr<CarryToTowerComponent> carry;
  std::vector<std::shared_ptr<framework::Entity>> kept;
};

struct TowerCase {
  const char* what;
  std::vector<Vector4d> announced;  // in this order
  int chosen;                       // index into announced; -1 none
};

class TowerChoice : public CarryTest, public ::testing::WithParamInterface<TowerCase> {};

TEST_P(TowerChoice, TheNearestStrictlyWithin20) {
  const TowerCase& c = GetParam();
  std::vector<std::shared_ptr<framework::Entity>> towers;
  for (const Vector4d& at : c.announced) towers.push_back(tower(at));
  for (const auto& t : towers) announce(t);
  EXPECT_EQ(knownTower(), c.chosen < 0 ? nullptr : towers[static_cast<std::size_t>(c.chosen)]) << c.what;
}

// Height counts in the distance: the tower at exactly 20 is straight above the carrier at the
// origin and would be 0 away without it. In the first case 15 is taken and then replaced by 10; in
// the second 10 is kept, since 15 is within the limit but not nearer.
INSTANTIATE_TEST_SUITE_P(
    Towers, TowerChoice,
    ::testing::Values(TowerCase{"15, then 10: the nearer", {Vector4d(15, 0, 0, 0), Vector4d(0, 0, 10, 0)}, 1},
                      TowerCase{"10, then 15: the first stays", {Vector4d(10, 0, 0, 0), Vector4d(0, 0, 15, 0)}, 0},
                      TowerCase{"exactly 20: not taken", {Vector4d(0, 20, 0, 0)}, -1},
                      TowerCase{"19.99: taken", {Vector4d(0, 0, -19.99, 0)}, 0},
                      TowerCase{"20.5: not taken", {Vector4d(20.5, 0, 0, 0)}, -1}));

TEST_F(CarryTest, ANearerTowerMovesTheWayThereAndAFarKnownOneIsForgotten) {
  const auto far = tower(Vector4d(15, 0, 0, 0));
  const auto near = tower(Vector4d(0, 0, 10, 0));
  const auto item = stick(Vector4d(0.5, 0, 0, 0));
  announce(far);
  bump(item);
  frame();  // the destination joins the carrier
  ASSERT_EQ(destinations(), 1u);
  // This pointer is kept across the next announcement. The same component must then show the new
  // place, which proves that the way is changed in place and not replaced by another component.
  auto way = carrier->getComponent<framework::component::DestinationComponent>();
  EXPECT_EQ(way->getDestination(), far->getPosition());
  announce(near);
  EXPECT_EQ(knownTower(), near);
  EXPECT_EQ(way->getDestination(), near->getPosition()) << "moved by 20";
  EXPECT_EQ(destinations(), 1u);

  // The carrier walks off: the known tower is now 21 away. An announcement
  // from farther still is ignored, and the known tower forgotten.
  carrier->sendMessage(PositionMessage(Vector4d(0, 0, -11, 0)));
  // The near tower at z 10 is now 21 from the carrier at z -11, and this one at z -35 is 24 from
  // it. The first tower is only about 18.6 away, but it has not announced itself again, so no
  // tower is known at the end.
  const auto farther = tower(Vector4d(0, 0, -35, 0));
  announce(farther);
  EXPECT_EQ(knownTower(), nullptr);
}

struct Bump {
  const char* what;
  unsigned sceneType;
  bool started;
  bool picked;
};

class CarryBump : public CarryTest, public ::testing::WithParamInterface<Bump> {};

TEST_P(CarryBump, PicksUpOnlyStartedCarryableEntities) {
  const Bump& c = GetParam();
  auto other = makeEntity(Vector4d(0.5, 0, 0, 0));
  other->setSceneType(c.sceneType);
  other->addComponent(std::make_shared<framework::component::Pickable>(other));
  if (c.started) addEntity(other);
  bump(other);
  if (c.picked) {
    EXPECT_EQ(heldItem(), other) << c.what;
    const auto holds = log.of<HoldEntityMessage>("carrier");
    ASSERT_EQ(holds.size(), 1u) << c.what;
    EXPECT_EQ(holds[0].getVector(), Vector4d(0.3, 0, 0.3, 0));
    EXPECT_EQ(log.count<NothingToCarryMessage>("carrier"), 0u);
  } else {
    EXPECT_EQ(heldItem(), nullptr) << c.what;
    // Comparing the whole log, not a count, also rules out a hold message sent before the refusal.
    EXPECT_EQ(log.order(), std::vector<std::string>{"carrier:90"}) << c.what;
  }
  if (c.started) processing->removeEntity(other);
}

// The last case has the same kind as the first, a stone, so only its not being started can explain
// the refusal.
INSTANTIATE_TEST_SUITE_P(Kinds, CarryBump,
                         ::testing::Values(Bump{"a stone", grelk::STONE, true, true},
                                           Bump{"a plain item", grelk::PLAIN_ITEM, true, true},
                                           Bump{"a drill", grelk::DRILL, true, true},
                                           Bump{"water", grelk::WATER, true, false},
                                           Bump{"another buddy", grelk::BUDDY, true, false},
                                           Bump{"a storehouse", grelk::WOODEN_STOREHOUSE, true, false},
                                           Bump{"a stone not yet started", grelk::STONE, false, false}));

// The first argument is the carrier's scene type, the second that of the thing. The answer depends
// on the pair: 9 takes 27 and refuses 102, 201 does the opposite, and 2 refuses 27.
TEST(CarryableSceneTypes, ByCarrier) {
  for (unsigned t : {4u, 5u, 7u, 8u, 10u, 11u, 16u, 17u, 27u}) EXPECT_TRUE(grelk::canCarrySceneType(9, t)) << t;
  for (unsigned t : {0u, 6u, 9u, 12u, 13u, 14u, 15u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u, 102u})
    EXPECT_FALSE(grelk::canCarrySceneType(9, t)) << t;
  EXPECT_TRUE(grelk::canCarrySceneType(201, 102));
  EXPECT_FALSE(grelk::canCarrySceneType(201, 27));
  EXPECT_FALSE(grelk::canCarrySceneType(2, 27));
}

// The carrier picks the stick up next to it and walks to the tower 3 away;
// arrival within 0.7 hands it over.
class CarryDelivery : public CarryTest {
 protected:
  void carryTo(const std::shared_ptr<framework::Entity>& storehouse) {
    item = stick(Vector4d(0.5, 0, 0, 0));
    announce(storehouse);
    bump(item);
    frame();
    ASSERT_EQ(destinations(), 1u);
    frameAt(0.1);
    ASSERT_GE(log.count<JourneyMessage>("carrier"), 1u) << "on its way";
    // Wipes the pick-up and journey messages, so the callers' exact log comparisons see only what
    // the arrival sends.
    log.clear();
    // For a tower at x 3 this puts the carrier at x 3.5, which is 0.5 away and inside the 0.7.
    carrier->sendMessage(PositionMessage(storehouse->getPosition() + Vector4d(0.5, 0, 0, 0)));
    frameAt(0.2);  // arrival
    frame();       // the removals it queued
  }
  void dropHandles() override {
    item.reset();
    CarryTest::dropHandles();
  }
  std::shared_ptr<framework::Entity> item;
};

// Stored and gone from the world are checked together: an item in both places would exist twice,
// one in neither would be lost. The tower stays known after a success, unlike after a refusal.
TEST_F(CarryDelivery, WithRoomTheTowerStoresTheItemAndItLeavesTheWorld) {
  const auto storehouse = tower(Vector4d(3, 0, 0, 0));
  carryTo(storehouse);
  EXPECT_EQ(inventoryOf(storehouse)->countOfType(grelk::ITEM_STICK), 1u);
  EXPECT_EQ(log.order(), std::vector<std::string>{"carrier:187"});
  EXPECT_FALSE(listed(item));
  EXPECT_EQ(heldItem(), nullptr);
  EXPECT_EQ(destinations(), 0u);
  EXPECT_EQ(knownTower(), storehouse);
}

struct Refusal {
  const char* what;
  int slots;
  bool fill;
};

class CarryRefused : public CarryDelivery, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CarryRefused, TheItemIsPutDownAndStaysInTheWorld) {
  const Refusal& c = GetParam();
  const auto storehouse = tower(Vector4d(3, 0, 0, 0), c.slots);
  // The stone takes the tower's single slot, so the stick finds no room.
  if (c.fill) inventoryOf(storehouse)->add(1, grelk::ITEM_STONE);
  const auto hold = carrier->getComponent<framework::component::HoldComponent>();
  carryTo(storehouse);
  EXPECT_EQ(log.order(), (std::vector<std::string>{"carrier:12", "carrier:90"})) << c.what;
  EXPECT_TRUE(listed(item)) << c.what;
  // The hold component and the carry component each know the item, so both are asked: one could
  // let go without the other.
  EXPECT_EQ(askWorker([&] { return hold->getHeld(); }), nullptr) << "let go of";
  EXPECT_EQ(heldItem(), nullptr);
  EXPECT_EQ(knownTower(), nullptr) << "not walked to again until it announces itself";
  if (c.slots > 0) {
    EXPECT_EQ(inventoryOf(storehouse)->countOfType(grelk::ITEM_STICK), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Towers, CarryRefused,
                         ::testing::Values(Refusal{"a full tower", 1, true},
                                           Refusal{"a tower without an inventory", 0, false}));

// The tower's body can stop a carrier in one of its corners, farther than
// 0.7 from the tower's foot: one stopped within 1.0 of it for more than a
// second has arrived; one still coming nearer, or stopped farther off, has
// not.
struct Stop {
  const char* what;
  Vector4d first;
  Vector4d then;  // a little over a second later
  bool delivered;
};

class CarryStopped : public CarryTest, public ::testing::WithParamInterface<Stop> {};

// The first position is seen at 0.1 s and the second at 1.05 s. That frame comes 0.95 s after the
// first, too early for any carrier to count as stopped; the one at 1.2 s comes 1.1 s after it,
// past the second.
TEST_P(CarryStopped, CloseToTheTowerAndNoNearerIsArriving) {
  const Stop& c = GetParam();
  const auto storehouse = tower(Vector4d(3, 0, 0, 0));
  const auto item = stick(Vector4d(0.5, 0, 0, 0));
  announce(storehouse);
  bump(item);
  frame();
  ASSERT_EQ(destinations(), 1u);
  carrier->sendMessage(PositionMessage(c.first));
  frameAt(0.1);
  carrier->sendMessage(PositionMessage(c.then));
  frameAt(1.05);
  EXPECT_EQ(inventoryOf(storehouse)->countOfType(grelk::ITEM_STICK), 0u) << c.what << ": not yet a second";
  frameAt(1.2);
  frame();
  EXPECT_EQ(inventoryOf(storehouse)->countOfType(grelk::ITEM_STICK), c.delivered ? 1u : 0u) << c.what;
  EXPECT_EQ(heldItem(), c.delivered ? nullptr : item) << c.what;
  EXPECT_EQ(log.count<grelk::TakenIntoInventoryMessage>("carrier"), c.delivered ? 1u : 0u) << c.what;
}

// Distances are from the tower at x 3. The corner case goes from about 0.83 to 0.82, a gain so
// small that it still counts as stopped. The next goes from 0.9 to 0.75, within 1.0 but clearly
// nearer, so it has not stood still for a second by 1.2 s. The last does not move, but 1.2 is
// outside 1.0.
INSTANTIATE_TEST_SUITE_P(
    Stops, CarryStopped,
    ::testing::Values(Stop{"at a corner, 0.8 away", Vector4d(2.3, 0.2, 0.4, 0), Vector4d(2.31, 0.2, 0.4, 0), true},
                      Stop{"coming nearer", Vector4d(3.9, 0, 0, 0), Vector4d(3, 0, 0.75, 0), false},
                      Stop{"stopped 1.2 away", Vector4d(1.8, 0, 0, 0), Vector4d(1.8, 0, 0, 0), false}));

// No tower is announced, so neither an arrival nor a refusal can end this carrying, only the
// item's removal. One log entry after two frames means that the end is reported once.
TEST_F(CarryTest, ACarriedItemThatVanishesEndsTheCarrying) {
  const auto item = stick(Vector4d(0.5, 0, 0, 0));
  bump(item);
  ASSERT_EQ(heldItem(), item);
  log.clear();
  processing->removeEntity(item);
  frame();
  frame();
  EXPECT_EQ(heldItem(), nullptr);
  EXPECT_EQ(log.order(), std::vector<std::string>{"carrier:90"});
}

}  // namespace
