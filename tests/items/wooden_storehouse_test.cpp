// The wooden storehouse in a processing with the real physics world: built
// at once or placed from a preview, what it carries once built, and its
// inventory's way through a save file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/BodyTestSupport.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/GlowComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/RegisterItems.h"
#include "game/items/ReminderComponent.h"
#include "game/items/RestResourcesHook.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/items/WoodenTower.h"

namespace wooden_storehouse_test {

using namespace grelk;
namespace fm = framework::messages;
using framework::Vector4d;
using Reminder = ReminderComponent<fm::StorehouseMessage>;
using components_test::BodyPtr;

// Common ground for the storehouse tests: the item types are registered, the item kinds are made,
// and build() gives a finished storehouse that has joined the world.
class StorehouseTest : public components_test::BodyFixture {
 protected:
  // The base sets up first. The item types follow, since tests here make sticks and a storehouse
  // through InventoryFactory.
  void SetUp() override {
    BodyFixture::SetUp();
    InventoryFactory::registerItemTypes();
  }
  // Takes back the maker that a test may have set. The lambda in
  // OnlyABuiltStorehouseGetsItsRestResourcesOnce refers to a local vector of that test, so it must
  // not be called once the test body has returned.
  void dropBodyHandles() override {
    setRestResourcesMaker(nullptr);
  }

  const InstalledEntityKinds kinds{makeEntityKinds({&registerItemKinds})};

  // Makes a storehouse that is built at once (the last constructor argument, false, means it is
  // not a preview) and lets it join. The world is drained before returning, so callers can look at
  // the body straight away.
  std::shared_ptr<WoodenTower> build(const Vector4d& at) {
    auto tower = std::make_shared<WoodenTower>(at, processing, false);
    addEntity(tower);
    drainWorld();
    entities.push_back(tower);
    return tower;
  }
  static BodyPtr bodyOf(const framework::Entity& entity) {
    return entity.getComponent<framework::component::PhysicsComponent>();
  }
};

// The storehouse of this test is never a preview, so its parts have to be there as soon as build()
// returns, with no PlacePreviewMessage sent.
TEST_F(StorehouseTest, ABuiltStorehouseCarriesItsPartsAndStandsStill) {
  const Vector4d at(1.0, 2.0, 3.0);
  // The watch starts before the storehouse exists, so an announcement sent while it joins is
  // recorded too.
  log.watch<fm::StorehouseMessage>(processing->getDispatcher(), "bus");
  const auto tower = build(at);
  EXPECT_EQ(WOODEN_STOREHOUSE, tower->getSceneType());
  EXPECT_FALSE(tower->isPlacing());
  const auto inventory = tower->getComponent<InventoryComponent>();
  ASSERT_TRUE(inventory);
  EXPECT_EQ(100, inventory->getNumSlots());
  // Compares pointers, not contents: the component on the entity and the one getInventory()
  // returns must be the same object, or items stored through one would be missing from the other.
  EXPECT_EQ(inventory, tower->getInventory()) << "one inventory, however often it is asked for";
  EXPECT_TRUE(tower->getComponent<Reminder>());
  EXPECT_TRUE(tower->getComponent<framework::component::GlowComponent>());
  EXPECT_TRUE(tower->getComponent<framework::component::SoundComponent>());
  const BodyPtr body = bodyOf(*tower);
  ASSERT_TRUE(body);
  EXPECT_TRUE(inWorld(body));
  // Mass 0: it does not fall, and its box stands on the ground.
  simulateSeconds(0.5);
  // The body's origin lies 0.4 above the place given to the constructor: for at.y = 2.0 it is
  // expected at 2.4. The tolerance of 1e-4 is tight enough that a body falling for half a second
  // would fail here.
  const btVector3 origin = originOf(body);
  EXPECT_NEAR(at.x, origin.x(), 1e-4);
  EXPECT_NEAR(at.y + 0.4, origin.y(), 1e-4);
  EXPECT_NEAR(at.z, origin.z(), 1e-4);
  // Carriers hear of it on its first frame.
  const auto announcements = log.of<fm::StorehouseMessage>("bus");
  // Stops the test here if nothing was announced, because the next line reads the first element.
  ASSERT_FALSE(announcements.empty());
  EXPECT_EQ(tower, announcements[0].getEntity());
}

// Follows a storehouse from the factory through its preview to the finished building, then sends
// the set-down message once more to show that the second one changes nothing.
TEST_F(StorehouseTest, APreviewBecomesAStorehouseWhenItIsSetDownOnce) {
  // The factory returns a general entity; the cast gives null if the registry made something other
  // than a WoodenTower, and the next check reports that.
  const auto tower = std::dynamic_pointer_cast<WoodenTower>(
      InventoryFactory::createEntity(ITEM_WOODEN_STOREHOUSE, 0.0, Vector4d(4.0, 0.0, 4.0)));
  ASSERT_TRUE(tower) << "the registry makes storehouses through the creator table";
  EXPECT_TRUE(hasFullItemCreator(ITEM_WOODEN_STOREHOUSE));
  // The factory call above names no processing, so the tower is given one here, before it joins.
  tower->setProcessing(processing);
  log.watch<fm::SoundMessage>(tower, "tower");
  addEntity(tower);
  entities.push_back(tower);
  // While it is being placed, the storehouse has neither inventory nor body, so code that finds a
  // tower must not count on either until isPlacing() is false.
  EXPECT_EQ(PLACEMENT_PREVIEW, tower->getSceneType());
  EXPECT_TRUE(tower->isPlacing());
  EXPECT_FALSE(tower->getComponent<InventoryComponent>());
  EXPECT_FALSE(bodyOf(*tower));

  // Both passes send the same message and expect the same state. The first builds; the second must
  // leave the building as it is.
  for (int placed = 0; placed < 2; ++placed) {
    SCOPED_TRACE(placed);
    tower->sendMessage(fm::PlacePreviewMessage());
    // The frame runs before the world is drained, so that what the set-down asks of the physics is
    // done before the body is looked for below.
    frame();
    drainWorld();
    EXPECT_EQ(WOODEN_STOREHOUSE, tower->getSceneType());
    EXPECT_FALSE(tower->isPlacing());
    const auto inventory = tower->getComponent<InventoryComponent>();
    ASSERT_TRUE(inventory);
    EXPECT_EQ(100, inventory->getNumSlots());
    ASSERT_TRUE(bodyOf(*tower));
    EXPECT_TRUE(inWorld(bodyOf(*tower)));
    // The log keeps growing over both passes, so a size of 1 in the second pass means that the
    // repeated message made no further sound.
    const auto sounds = log.of<fm::SoundMessage>("tower");
    ASSERT_EQ(1u, sounds.size()) << "only the first set-down builds";
    EXPECT_EQ("audio/wood_chop.wav", sounds[0].getSoundName());
    EXPECT_EQ(200, sounds[0].getMinimumInterval());
  }
  // getComponent() hands back a single component and would hide a second inventory, so the whole
  // list is counted.
  std::size_t inventories = 0;
  for (const auto& component : tower->getComponents())
    if (std::dynamic_pointer_cast<InventoryComponent>(component)) ++inventories;
  EXPECT_EQ(1u, inventories);
}

// Fills an inventory, saves it, checks single keys in the map and then loads the map into a new
// storehouse. The checks on the keys fix the file format itself, which a round trip alone would
// not: a key renamed in both save and load would still come back.
TEST_F(StorehouseTest, ItsSlotsComeBackFromASaveFileWithTheInventoryKeys) {
  struct Case {
    const char* what;
    Vector4d at;
  };
  // The storehouse at the origin has no node and still keeps its contents.
  for (const Case& c : {Case{"somewhere", Vector4d(5.0, 1.0, 5.0)}, Case{"at the origin", Vector4d()}}) {
    SCOPED_TRACE(c.what);
    const auto tower = build(c.at);
    const auto data = tower->getInventory()->getInventoryData();
    // The count comes first and the type second. Each type starts in a new slot, so the order of
    // these calls decides the slot numbers checked below.
    data->add(3, ITEM_BANANA);  // slot 0
    data->add(2, ITEM_STICK);   // slot 1
    data->add(12, ITEM_STONE);  // slots 2 (10) and 3 (2)
    // Takes 1 item out of slot 2, and the return value is the number taken. Slot 2 goes from 10 to
    // 9 while slot 3 keeps 2, so a load that packed the 11 stones again as 10 and 1 would be
    // noticed.
    ASSERT_EQ(1u, data->removeFromSlot(1, 2));  // slot 2 keeps 9

    auto map = components_test::emptyMap();
    ASSERT_TRUE(tower->save("Entity_7", map));
    // NumItems holds the number of slots, 100, not the 16 items or the 4 filled slots. The
    // fallback of 0 makes a missing key fail in each of these checks.
    EXPECT_EQ(100u, map->getOr<std::uint32_t>("Entity_7/NumItems", 0));
    EXPECT_EQ(3u, map->getOr<std::uint32_t>("Entity_7/Count_0", 0));
    EXPECT_EQ(static_cast<std::uint32_t>(ITEM_STICK), map->getOr<std::uint32_t>("Entity_7/Type_1", 0));
    EXPECT_EQ(10u, map->getOr<std::uint32_t>("Entity_7/MaxCount_2", 0));
    EXPECT_EQ(9u, map->getOr<std::uint32_t>("Entity_7/Count_2", 0));

    // The world makes it built and then loads it, before it joins.
    auto loaded = std::make_shared<WoodenTower>(c.at, processing, false);
    // Loads before addEntity(), so the inventory has to exist without the storehouse having
    // joined, and load() has to report success.
    EXPECT_TRUE(loaded->load("Entity_7", map));
    const auto back = loaded->getInventory()->getInventoryData();
    EXPECT_EQ(100u, back->getSlotCount());
    // The expected type and count for slots 0 to 3, in slot order. The two stone slots stay apart.
    const std::vector<std::pair<InventoryItemType, std::uint32_t>> slots = {
        {ITEM_BANANA, 3}, {ITEM_STICK, 2}, {ITEM_STONE, 9}, {ITEM_STONE, 2}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(slots[i].first, back->getTypeAt(static_cast<std::int64_t>(i)));
      // Guards the next line, which reads the count through this pointer.
      ASSERT_TRUE(back->getSlot(static_cast<std::int64_t>(i)));
      EXPECT_EQ(slots[i].second, back->getSlot(static_cast<std::int64_t>(i))->getCount());
    }
    EXPECT_FALSE(back->isSlotFilled(4));
    addEntity(loaded);
    entities.push_back(loaded);
    // Joining must take over the inventory that loading filled. If it made a new one, the pointers
    // would differ and the loaded items would be out of reach of whoever asks the entity.
    EXPECT_EQ(loaded->getInventory(), loaded->getComponent<InventoryComponent>()) << "loading made the one inventory";
  }
}

// Counts calls of the maker: one for a storehouse built at once, none for a preview that joins,
// and one when that preview is set down, even if the message comes twice.
TEST_F(StorehouseTest, OnlyABuiltStorehouseGetsItsRestResourcesOnce) {
  // Raw pointers are enough, as they serve only to tell which entity the maker was called for and
  // are never followed.
  std::vector<std::pair<const framework::Entity*, InventoryItemType>> made;
  // Records the call and then returns a real component, so the test can also check that the
  // storehouse keeps what it was given.
  setRestResourcesMaker([&](const std::shared_ptr<framework::Entity>& owner, InventoryItemType type) {
    made.push_back({owner.get(), type});
    return std::make_shared<RestResourcesComponent>(owner, type);
  });
  const auto built = build(Vector4d(1.0, 0.0, 1.0));
  ASSERT_EQ(1u, made.size());
  EXPECT_EQ(built.get(), made[0].first);
  EXPECT_EQ(ITEM_WOODEN_STOREHOUSE, made[0].second);
  EXPECT_NE(built->getComponent<RestResourcesComponent>(), nullptr) << "what the maker made is not on the storehouse";

  auto preview = std::make_shared<WoodenTower>(Vector4d(3.0, 0.0, 1.0), processing, true);
  addEntity(preview);
  entities.push_back(preview);
  EXPECT_EQ(1u, made.size()) << "a preview is no building yet";
  // Two set-downs may raise the count only from 1 to 2. No frame runs before the check, so the
  // maker has to be called while the message is being handled.
  preview->sendMessage(fm::PlacePreviewMessage());
  preview->sendMessage(fm::PlacePreviewMessage());
  ASSERT_EQ(2u, made.size());
  EXPECT_EQ(preview.get(), made[1].first);
}

// Brings 25 sticks in by message and takes two out again, checking the count each time.
TEST_F(StorehouseTest, ACarrierFillsTheStorehouseAndItGivesTheItemsBack) {
  const auto tower = build(Vector4d(2.0, 0.0, 2.0));
  const auto inventory = tower->getInventory();
  // What a carrier brings is counted in, 10 to a slot, 100 slots.
  for (int i = 0; i < 25; ++i)
    tower->sendMessage(StoreItemMessage(InventoryFactory::createEntity(ITEM_STICK, 0.0, Vector4d())));
  const auto data = inventory->getInventoryData();
  EXPECT_EQ(25u, data->countOfType(ITEM_STICK));
  // With 10 to a slot, 25 sticks fill slots 0 and 1 and leave 5 in slot 2, so slot 2 is the last
  // one with sticks and slot 3 is empty.
  EXPECT_EQ(ITEM_STICK, data->getTypeAt(2));
  EXPECT_FALSE(data->isSlotFilled(3));
  // The total after each removal: 25 goes to 24, then to 23. Each call must take exactly one stick
  // and hand it back as an entity of the right type.
  for (std::uint32_t left : {24u, 23u}) {
    const auto item = std::dynamic_pointer_cast<InventoryEntity>(inventory->takeItemOfType(ITEM_STICK));
    ASSERT_TRUE(item);
    EXPECT_EQ(ITEM_STICK, item->getItemType());
    EXPECT_EQ(left, data->countOfType(ITEM_STICK));
  }
}

// save() on a preview has to return false and also write no key at all, so that no half-saved
// storehouse is left in the map.
TEST_F(StorehouseTest, APreviewHasNothingToSave) {
  auto preview = std::make_shared<WoodenTower>(Vector4d(1.0, 1.0, 1.0), processing, true);
  addEntity(preview);
  entities.push_back(preview);
  auto map = components_test::emptyMap();
  EXPECT_FALSE(preview->save("Entity_1", map));
  EXPECT_TRUE(map->getEntries().empty());
}

}  // namespace wooden_storehouse_test
