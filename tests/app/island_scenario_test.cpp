// One afternoon on a freshly generated island, played by a stand-in holder
// (an entity of the player's scene type with a body, a real inventory and a
// bridge builder) through the real World, Processing, physics and voxel
// grid: loose items fall onto the holder and are picked up once each, one
// is eaten, a recipe is paid and its item made, a palm sapling is planted,
// grows into a palm and bears a banana, the storehouse keeps an item and
// gives one back, a bridge between two posts becomes terrain, and the holder
// steps through a portal. Then the world is saved and continued: the
// holder's inventory, the palm, the storehouse and the portals are back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRunTestSupport.h"
#include "app/StandInPlayerEntity.h"
#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/ContainableComponent.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/Worker.h"
#include "game/app/GameContent.h"
#include "game/app/GameStartStandIns.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/BridgeBuildComponent.h"
#include "game/items/objects/Portal.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/PlantingAim.h"
#include "game/world/Grid.h"
#include "tests/support/PhysicsRay.h"
#include "game/world/GridChunkHelper.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"

namespace island_scenario_test {

using framework::Vector4d;
using namespace grelk;
using EntityPtr = std::shared_ptr<framework::Entity>;

constexpr const char* kInventoryPrefix = "Holder";
constexpr const char* kPositionKey = "Position";
// A small box, so that the holder standing in a portal stays clear of its
// floor.
const Vector4d kHolderSize(0.6, 0.6, 0.6, 0.0);
const Vector4d kUp(0.0, 1.0, 0.0, 0.0);

// Stands in for the player (StandInPlayerEntity: a static body that falling
// items touch, a 10-slot inventory), with the bridge builder and a portal
// traveller that goes where a portal sends it and says so.
class Holder : public apptest::StandInPlayerEntity {
 public:
  Holder(const Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
      : StandInPlayerEntity(position, processing, kHolderSize) {}

  std::atomic<int> energyGiven{0}, healthGiven{0}, strengthGiven{0};

 private:
  void addOwnParts() override {
    addComponent(std::make_shared<framework::component::ContainableComponent>(getSelf()));
    addComponent(std::make_shared<BridgeBuildComponent>());
    namespace m = framework::messages;
    keepConnection(connect<m::AddFuelMessage>([this](const m::AddFuelMessage&) { ++energyGiven; }));
    keepConnection(connect<m::HealMessage>([this](const m::HealMessage&) { ++healthGiven; }));
    keepConnection(connect<m::AddStrengthMessage>([this](const m::AddStrengthMessage&) { ++strengthGiven; }));
    keepConnection(connect<TeleportToPortalMessage>([this](const TeleportToPortalMessage& message) {
      if (const std::shared_ptr<Portal> portal = message.getPortal()) {
        moveTo(portal->getPosition() + kUp);
        sendToProcessing(TeleportedMessage());
      }
    }));
  }
};

// The game start's players: the holder, and a player file that keeps its
// position and its inventory.
class HolderPlayers : public StandInPlayers {
 public:
  EntityPtr createPlayer(const Vector4d& position, double, const ProcessingPtr& processing) override {
    return std::make_shared<Holder>(position, processing);
  }
  bool savePlayerFile(const EntityPtr& player, const std::string& path) override {
    const auto holder = std::dynamic_pointer_cast<Holder>(player);
    if (!holder || !holder->inventory()) return false;
    auto map = std::make_shared<framework::data::DataMap>(path);
    map->clear();
    map->set(kPositionKey, framework::Vector3d(holder->getPosition()));
    holder->inventory()->save(kInventoryPrefix, map);
    return map->save();
  }
  bool loadPlayerFile(const EntityPtr& player, const std::string& path) override {
    const auto holder = std::dynamic_pointer_cast<Holder>(player);
    if (!holder || !holder->inventory()) return false;
    auto map = std::make_shared<framework::data::DataMap>(path);
    if (framework::data::checkSavedMap(*map, "player file", "the holder starts empty") !=
        framework::data::SavedMapState::Read)
      return false;
    framework::Vector3d saved;
    if (!map->readOrDefault("", kPositionKey, saved, framework::Vector3d())) return false;
    holder->inventory()->load(kInventoryPrefix, map);
    holder->moveTo(Vector4d(saved.x, saved.y, saved.z, 0.0));
    return true;
  }
};

std::string describe(const Vector4d& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

double horizontalDistance(const Vector4d& a, const Vector4d& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The player's own island, without the missions' storehouse, boxes and
// creatures among what the scenario gathers and counts.
class IslandScenario : public worldtest::GameRunFixture {
 protected:
  void SetUp() override {
    content.emplace();
    players = std::make_shared<HolderPlayers>();
    prepareStart(players, std::make_shared<worldtest::NoWorldMissions>());
  }
  void TearDown() override {
    GameRunFixture::TearDown();
    setPlantingAimSource(previousAim);
    content.reset();
  }

  std::shared_ptr<Holder> holder() const { return std::dynamic_pointer_cast<Holder>(Gamestate::get().getPlayer()); }

  static bool isStarted(const EntityPtr& entity) {
    return entity && entity->getStage() >= framework::LifecycleHooks::Started;
  }

  // The terrain's top surface under the column, found by the grid's
  // downward search (a ray against the chunk's collision mesh once it has
  // one), once the chunk and its collision body are there.
  Vector4d surfaceAt(double x, double z) {
    const std::shared_ptr<Grid> grid = start->getGrid();
    std::shared_ptr<GridChunkHelper> helper = grid->getChunkHelper();
    Vector4d surface;
    EXPECT_TRUE(testsupport::waitFor([&] {
      bool ready = false;
      helper->getWorker()->invokeAndWait([&] {
        const auto chunk = helper->findChunkAt(Vector4d(x, 4.0, z, 0.0));
        ready = chunk && chunk->isPhysicsReady() && chunk->getPhysicsComponent() != nullptr;
      });
      return ready && grid->findSurface(Vector4d(x, 0.0, z, 0.0), surface) && surface.y != 0.0;
    })) << "no terrain under " << x << ", " << z;
    return surface;
  }

  // The terrain chunk holding the point (the entity a view ray meets).
  EntityPtr chunkAt(const Vector4d& at) {
    std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    EntityPtr chunk;
    helper->getWorker()->invokeAndWait([&] { chunk = helper->findChunkAt(at); });
    return chunk;
  }

  // The samples of the bridge layer within 2 of the point that are solid.
  int solidBridgeSamplesNear(const Vector4d& at) {
    std::shared_ptr<GridChunkHelper> helper = start->getGrid()->getChunkHelper();
    int solid = 0;
    helper->getWorker()->invokeAndWait([&] {
      const auto chunk = helper->findChunkAt(at);
      const auto layer = chunk ? chunk->getLowerDensityGrid() : nullptr;
      if (!layer) return;
      for (int i = 0; i < kSampleCount; ++i) {
        const Vector4d& sample = (*layer)[i];
        if (sample.w < 0.0 && Vector4d(sample.x, sample.y, sample.z, 0.0).distance(at) < 2.0) ++solid;
      }
    });
    return solid;
  }

  // A closest-hit ray through the physics world; false when it hits nothing.
  bool castRay(const Vector4d& from, const Vector4d& to, Vector4d& hit) {
    return testsupport::castPhysicsRay(*bus(), from, to, hit);
  }

  std::vector<EntityPtr> itemsOf(unsigned sceneType, InventoryItemType itemType) {
    std::vector<EntityPtr> found;
    for (const auto& e : entitiesOfType(sceneType)) {
      auto item = std::dynamic_pointer_cast<InventoryEntity>(e);
      if (item && item->getItemType() == itemType) found.push_back(e);
    }
    return found;
  }

  static bool inWorld(const std::shared_ptr<framework::Processing>& processing, const EntityPtr& entity) {
    for (const auto& e : processing->getEntityList())
      if (e == entity) return true;
    return false;
  }

  static bool paired(const std::vector<EntityPtr>& portals) {
    if (portals.size() != 2) return false;
    for (const auto& p : portals) {
      auto portal = std::dynamic_pointer_cast<Portal>(p);
      if (!portal || !portal->getPartner()) return false;
    }
    return true;
  }

  std::shared_ptr<HolderPlayers> players;
  PlantingAimSource previousAim;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

TEST_F(IslandScenario, GatherEatCraftPlantStoreBridgeTravelThenContinue) {
  // The program clock moves only when the scenario says so: growing,
  // bearing and the portal's wait are set forward, never waited out.
  testsupport::ManualClock clock;
  startWorld();
  bus()->send(NewGameMessage("Island"));
  ASSERT_TRUE(waitForStarts(1));
  const std::shared_ptr<Holder> keeper = holder();
  ASSERT_NE(keeper, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(keeper) && keeper->inventory(); }));

  // The places, all in the start's chunks.
  const Vector4d holderGround = surfaceAt(10.0, 0.0), plantGround = surfaceAt(12.0, 0.0),
                 parkGround = surfaceAt(20.0, -3.0), storeGround = surfaceAt(20.0, 3.0),
                 portalA = surfaceAt(12.0, 4.0), portalB = surfaceAt(16.0, 4.0), postGroundA = surfaceAt(8.0, -4.0),
                 postGroundB = surfaceAt(16.0, -4.0), bridgeMiddleGround = surfaceAt(12.0, -4.0);
  keeper->moveTo(holderGround + Vector4d(0.0, kHolderSize.y / 2.0, 0.0, 0.0));
  ASSERT_TRUE(testsupport::waitFor([&] { return keeper->getPosition().distance(holderGround) < 1.0; }));

  // Gathering: loose items fall onto the holder, one after the other so
  // that each lands on the holder and not on the one before; each is stored
  // once and leaves the world.
  const InventoryItemType dropped[] = {ITEM_BANANA, ITEM_STICK, ITEM_BANANA, ITEM_STICK, ITEM_BANANA};
  std::uint32_t expected = 0;
  for (InventoryItemType type : dropped) {
    EntityPtr item = InventoryFactory::createEntity(type, 1.0, keeper->getPosition() + Vector4d(0.0, 1.0, 0.0, 0.0));
    ASSERT_NE(item, nullptr) << type;
    world->addEntity(item);
    ++expected;
    // An added item joins the world at a later frame: stored and gone.
    ASSERT_TRUE(testsupport::waitFor([&] {
      return keeper->inventory()->getInventoryData()->countAll() >= expected && isStarted(item) && !inWorld(bus(), item);
    })) << "item " << expected << " of type " << type << " is picked up on contact; stored "
        << keeper->inventory()->getInventoryData()->countAll() << ", the item is at " << describe(item->getPosition());
    EXPECT_EQ(keeper->inventory()->getInventoryData()->countAll(), expected) << "counted once";
  }
  EXPECT_EQ(keeper->count(ITEM_BANANA), 3u);
  EXPECT_EQ(keeper->count(ITEM_STICK), 2u);
  // Contacts go on arriving for several physics steps after the first: a
  // second count of one item would show after them.
  ASSERT_TRUE(waitTicks(20));
  EXPECT_EQ(keeper->inventory()->getInventoryData()->countAll(), expected) << "each item counted once";

  // Eating one banana: it leaves its slot and its effect reaches the holder.
  const ItemEffect bananaEffect = InventoryFactory::getRecord(ITEM_BANANA).effect;
  ASSERT_TRUE(bananaEffect.energy != 0.0 || bananaEffect.health != 0.0 || bananaEffect.strength != 0.0);
  keeper->sendMessage(UseItemOfTypeMessage(1, ITEM_BANANA));
  EXPECT_EQ(keeper->count(ITEM_BANANA), 2u);
  EXPECT_EQ(keeper->energyGiven.load(), bananaEffect.energy != 0.0 ? 1 : 0);
  EXPECT_EQ(keeper->healthGiven.load(), bananaEffect.health != 0.0 ? 1 : 0);
  EXPECT_EQ(keeper->strengthGiven.load(), bananaEffect.strength != 0.0 ? 1 : 0);

  // Crafting a wooden box: its recipe (one stick) is paid, then the box is
  // handed in.
  bool paid = false;
  keeper->sendMessage(RemoveCostFromInventory(InventoryFactory::getCost(ITEM_WOODEN_BOX),
                                              InventoryAnswer([&paid](bool answer) { paid = answer; })));
  ASSERT_TRUE(paid);
  keeper->sendMessage(StoreItemMessage(InventoryFactory::createItemEntity(ITEM_WOODEN_BOX)));
  EXPECT_EQ(keeper->count(ITEM_STICK), 1u);
  EXPECT_EQ(keeper->count(ITEM_WOODEN_BOX), 1u);

  // Planting: the holder lets a palm sapling go while aiming at the
  // terrain; it takes root there and grows into a palm.
  const EntityPtr ground = chunkAt(plantGround);
  ASSERT_NE(ground, nullptr);
  ASSERT_EQ(ground->getSceneType(), GRID);
  previousAim = setPlantingAimSource([ground, plantGround](const framework::Entity&) {
    return PlantingAim{ground, plantGround};
  });
  const auto sapling = std::dynamic_pointer_cast<FoodSource>(
      InventoryFactory::createEntity(ITEM_PALM_SAPLING, 0.0, plantGround + Vector4d(0.0, 0.5, 0.0, 0.0)));
  ASSERT_NE(sapling, nullptr);
  world->addEntity(sapling);
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(sapling); }));
  sapling->sendMessage(framework::messages::PlantMessage(keeper));
  ASSERT_TRUE(testsupport::waitFor([&] { return sapling->getGrowUp() != nullptr; })) << "planted";
  EXPECT_LT(sapling->getPosition().distance(plantGround), 0.5) << "rooted at the aimed point";
  // Out of the way of what the palm will drop.
  keeper->moveTo(parkGround + Vector4d(0.0, kHolderSize.y / 2.0, 0.0, 0.0));
  clock.advance(10.0);
  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(PALM, plantGround).size() == 1; }))
      << "grown into a palm";
  const auto palm = std::dynamic_pointer_cast<FoodPalm>(entitiesOfTypeNear(PALM, plantGround).front());
  ASSERT_NE(palm, nullptr);
  EXPECT_LT(horizontalDistance(palm->getPosition(), plantGround), 0.5);
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(palm) && !inWorld(bus(), sapling); }));
  // Bananas come every 20 whole seconds while the world holds few.
  clock.advance(21.0);
  ASSERT_TRUE(testsupport::waitFor([&] {
    for (const auto& banana : itemsOf(FOOD, ITEM_BANANA))
      if (horizontalDistance(banana->getPosition(), palm->getPosition()) < 3.0) return true;
    return false;
  })) << "the palm bears a banana";

  // The storehouse keeps a stick and the box; the stick is given back.
  const auto store = std::make_shared<WoodenTower>(storeGround, bus(), false);
  world->addEntity(store);
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(store) && store->getInventory(); }));
  const std::shared_ptr<InventoryData> stored = store->getInventory()->getInventoryData();
  for (InventoryItemType type : {ITEM_STICK, ITEM_WOODEN_BOX}) {
    const EntityPtr item = keeper->inventory()->takeItemOfType(type);
    ASSERT_NE(item, nullptr) << type;
    store->sendMessage(StoreItemMessage(item));
    EXPECT_EQ(stored->countOfType(type), 1u) << type;
    EXPECT_EQ(keeper->count(type), 0u) << type;
  }
  const EntityPtr givenBack = store->getInventory()->takeItemOfType(ITEM_STICK);
  ASSERT_NE(givenBack, nullptr);
  keeper->sendMessage(StoreItemMessage(givenBack));
  EXPECT_EQ(stored->countOfType(ITEM_STICK), 0u);
  EXPECT_EQ(keeper->count(ITEM_STICK), 1u);

  // A bridge between two posts set down in the air above the island: its
  // rods become terrain, solid in the grid and in the collision mesh.
  const double postHeight = std::max({postGroundA.y, postGroundB.y, bridgeMiddleGround.y}) + 4.0;
  const Vector4d postA(postGroundA.x, postHeight, postGroundA.z, 0.0), postB(postGroundB.x, postHeight, postGroundB.z, 0.0);
  std::vector<EntityPtr> posts;
  for (const Vector4d& at : {postA, postB}) {
    posts.push_back(InventoryFactory::createEntity(ITEM_BRIDGE, 0.0, at));
    world->addEntity(posts.back());
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(posts[0]) && isStarted(posts[1]); }));
  for (const EntityPtr& post : posts) post->sendMessage(framework::messages::LetGoMessage(keeper));
  const Vector4d middle((postA.x + postB.x) / 2.0, postHeight, postA.z, 0.0);
  ASSERT_TRUE(testsupport::waitFor([&] { return solidBridgeSamplesNear(middle) > 0; }))
      << "the bridge's rods are solid in the grid around " << describe(middle);
  Vector4d rayHit;
  ASSERT_TRUE(testsupport::waitFor([&] {
    return castRay(middle + Vector4d(0.0, 4.0, 0.0, 0.0),
                   Vector4d(middle.x, bridgeMiddleGround.y - 1.0, middle.z, 0.0), rayHit) &&
           rayHit.y > bridgeMiddleGround.y + 2.0;
  })) << "a ray meets the bridge's collision mesh above the ground at " << describe(bridgeMiddleGround)
      << "; it met " << describe(rayHit);
  EXPECT_LT(std::abs(rayHit.y - postHeight), 3.0) << describe(rayHit);
  EXPECT_TRUE(testsupport::waitFor([&] { return !inWorld(bus(), posts[0]) && !inWorld(bus(), posts[1]); }))
      << "the posts are used up";

  // The portals: the holder stands in one for its time and comes out at the
  // other.
  const EntityPtr portalAtA = spawnEntityBySceneType(PORTAL, portalA);
  const EntityPtr portalAtB = spawnEntityBySceneType(PORTAL, portalB);
  world->addEntity(portalAtA);
  world->addEntity(portalAtB);
  ASSERT_TRUE(testsupport::waitFor([&] { return paired(entitiesOfType(PORTAL)); }));
  keeper->moveTo(portalA + kUp);
  const auto entered = std::dynamic_pointer_cast<Portal>(portalAtA);
  ASSERT_TRUE(testsupport::waitFor([&] { return entered->getEnteredTime() != 0.0; })) << "the holder is inside";
  clock.advance(3.5);
  ASSERT_TRUE(testsupport::waitFor([&] { return keeper->getPosition().distance(portalB + kUp) < 0.5; }))
      << "came out at the partner; the holder is at " << describe(keeper->getPosition());

  endRun();

  // Continued: everything kept is back.
  makeOptions({"--continue"});
  prepareStart(players, std::make_shared<worldtest::NoWorldMissions>());
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  const std::shared_ptr<Holder> back = holder();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(testsupport::waitFor([&] {
    return back->count(ITEM_BANANA) == 2u && back->count(ITEM_STICK) == 1u && back->count(ITEM_WOODEN_BOX) == 0u;
  })) << "the holder's inventory: bananas " << back->count(ITEM_BANANA) << ", sticks " << back->count(ITEM_STICK);
  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(PALM, plantGround).size() == 1; }))
      << "the palm is back";
  EXPECT_NE(std::dynamic_pointer_cast<FoodPalm>(entitiesOfTypeNear(PALM, plantGround).front()), nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return entitiesOfTypeNear(WOODEN_STOREHOUSE, storeGround).size() == 1; }));
  const auto storeBack =
      std::dynamic_pointer_cast<WoodenTower>(entitiesOfTypeNear(WOODEN_STOREHOUSE, storeGround).front());
  ASSERT_NE(storeBack, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return storeBack->getInventory() != nullptr; }));
  EXPECT_EQ(storeBack->getInventory()->getInventoryData()->countOfType(ITEM_WOODEN_BOX), 1u);
  EXPECT_EQ(storeBack->getInventory()->getInventoryData()->countOfType(ITEM_STICK), 0u);
  ASSERT_TRUE(testsupport::waitFor([&] { return paired(entitiesOfType(PORTAL)); })) << "both portals, paired again";
  std::vector<Vector4d> portalPlaces;
  for (const auto& p : entitiesOfType(PORTAL)) portalPlaces.push_back(p->getPosition());
  EXPECT_TRUE((portalPlaces == std::vector<Vector4d>{portalA, portalB}) ||
              (portalPlaces == std::vector<Vector4d>{portalB, portalA}));
}

// A craft with a full bar: the new item has no room, so it is set down on
// the terrain near the holder, rests there, and is still there after the
// game is continued (an item started inside the ground would have fallen
// through it and been dropped at the next start).
TEST_F(IslandScenario, ACraftWithAFullBarSetsTheItemDownOnTheGroundAndKeepsIt) {
  startWorld();
  bus()->send(NewGameMessage("Island"));
  ASSERT_TRUE(waitForStarts(1));
  const std::shared_ptr<Holder> keeper = holder();
  ASSERT_NE(keeper, nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return isStarted(keeper) && keeper->inventory(); }));
  const Vector4d holderGround = surfaceAt(10.0, 0.0);
  keeper->moveTo(holderGround + Vector4d(0.0, kHolderSize.y / 2.0, 0.0, 0.0));
  ASSERT_TRUE(testsupport::waitFor([&] { return keeper->getPosition().distance(holderGround) < 1.0; }));

  // Ten slots of ten other types: no room for a box.
  const InventoryItemType fillers[] = {ITEM_BANANA, ITEM_STICK,  ITEM_FRUIT, ITEM_SUGAR,       ITEM_AXE,
                                       ITEM_DRILL,  ITEM_STONE, ITEM_FUEL,  ITEM_METAL_PIECE, ITEM_PORTAL};
  for (InventoryItemType type : fillers) ASSERT_EQ(keeper->inventory()->getInventoryData()->add(1, type), 1u) << type;
  const EntityPtr box = InventoryFactory::createEntity(ITEM_WOODEN_BOX, 0.0, keeper->getPosition());
  ASSERT_NE(box, nullptr);
  keeper->sendMessage(StoreItemMessage(box));
  EXPECT_EQ(keeper->count(ITEM_WOODEN_BOX), 0u);
  EntityPtr placed;
  ASSERT_TRUE(testsupport::waitFor([&] {
    const auto boxes = itemsOf(PLAIN_ITEM, ITEM_WOODEN_BOX);
    if (boxes.empty()) return false;
    placed = boxes.front();
    return true;
  })) << "set down in the world";
  EXPECT_EQ(itemsOf(PLAIN_ITEM, ITEM_WOODEN_BOX).size(), 1u);
  const Vector4d first = placed->getPosition();
  EXPECT_GT(first.y, surfaceAt(first.x, first.z).y)
      << "it starts on the ground, not inside it: " << describe(first);
  ASSERT_TRUE(waitTicks(60));  // long enough to fall through, had it started inside the ground
  const Vector4d rest = placed->getPosition();
  const Vector4d ground = surfaceAt(rest.x, rest.z);
  EXPECT_GT(rest.y, ground.y) << "on the terrain at " << describe(rest) << ", ground " << describe(ground);
  EXPECT_LT(rest.y, ground.y + 2.0) << "resting on it";
  EXPECT_TRUE(inWorld(bus(), placed));
  EXPECT_LT(horizontalDistance(rest, keeper->getPosition()), 2.0) << "near the holder";

  endRun();
  makeOptions({"--continue"});
  prepareStart(players, std::make_shared<worldtest::NoWorldMissions>());
  startWorld();
  ASSERT_TRUE(waitForStarts(1));
  EXPECT_TRUE(testsupport::waitFor([&] {
    for (const auto& item : itemsOf(PLAIN_ITEM, ITEM_WOODEN_BOX))
      if (horizontalDistance(item->getPosition(), rest) < 0.5) return true;
    return false;
  })) << "the box is back where it rested";
}

}  // namespace island_scenario_test
