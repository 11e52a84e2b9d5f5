// Making the entities of item types through the creator table: stand-ins
// where the item's class is not built yet, the real creator once one is set.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/platform/Random.h"
#include "framework/rendering/Model.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace item_entities_test {

using namespace grelk;

// Sets one creator for the stick and the wooden box while it lives; the
// stand-ins come back after.
std::shared_ptr<const EntityKinds> stickAndBoxMadeBy(const ItemCreator& creator) {
  // The stick and the wooden box are the two members of GROUP_WOOD, so a recording creator set for
  // both sees each draw from that group.
  return makeEntityKinds({itemstest::ownItem(ITEM_STICK, creator), itemstest::ownItem(ITEM_WOODEN_BOX, creator)});
}

// Gives null for a null entity and also for one that is not an InventoryEntity, so a single
// ASSERT_NE on the result covers both.
std::shared_ptr<InventoryEntity> asItem(const std::shared_ptr<framework::Entity>& entity) {
  return std::dynamic_pointer_cast<InventoryEntity>(entity);
}

using ItemEntities = itemstest::RegisteredItems;

TEST_F(ItemEntities, EveryItemTypeMakesAnEntityOfItsTypeAndSceneType) {
  const framework::Vector4d where(3.0, 4.0, 5.0, 0.0);
  for (std::int64_t type = ITEM_BANANA; type <= kLastItemType; ++type) {
    SCOPED_TRACE("item type " + std::to_string(type));
    const auto item = asItem(InventoryFactory::createEntity(type, 0.0, where));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemType(), type);
    EXPECT_EQ(item->getPosition(), where);
    EXPECT_FALSE(item->getModel()->getMeshFileName().empty());
    // The rotten banana, the bomb gun and the cannon give their entity a
    // scene type of their own; the rest keep the registry's.
    std::int32_t expected = InventoryFactory::getSceneType(type);
    // The registry lists the rotten banana as FOOD and the bomb gun and cannon as TOOL_ITEM. For
    // the banana, expected therefore starts as FOOD and becomes ROTTEN_FOOD here.
    if (type == ITEM_ROTTEN_BANANA) expected = ROTTEN_FOOD;
    if (type == ITEM_BOMB_GUN) expected = BOMB_GUN;
    if (type == ITEM_CANNON) expected = CANNON;
    EXPECT_EQ(static_cast<std::int32_t>(item->getSceneType()), expected);
  }
}

TEST_F(ItemEntities, OnlyCreateEntityMakesTheStorehouseAndTheBuddy) {
  const framework::Vector4d where(1.0, 2.0, 3.0, 0.0);
  struct Case {
    std::int64_t type;
    bool made;
    std::uint32_t sceneType;
  };
  // The last five rows are numbers that must give null: the one after the last item, no item, a
  // recipe-only number, a negative one and a large one. Their scene type 0 is a filler that is
  // never compared, as no entity is made.
  const Case cases[] = {{ITEM_WOODEN_STOREHOUSE, true, WOODEN_STOREHOUSE},
                        {ITEM_BUDDY, true, BUDDY},
                        {ITEM_AFTER_LAST_ITEM, false, 0},
                        {NO_ITEM, false, 0},
                        {RECIPE_ONLY_STICKS, false, 0},
                        {-7, false, 0},
                        {500, false, 0}};
  for (const Case& c : cases) {
    const auto entity = InventoryFactory::createEntity(c.type, 0.0, where);
    EXPECT_EQ(entity != nullptr, c.made) << "type " << c.type;
    if (entity) {
      EXPECT_EQ(entity->getSceneType(), c.sceneType);
    }
    // The two narrower calls must give null for all the rows, even for the storehouse and the
    // buddy that createEntity has just made.
    EXPECT_EQ(InventoryFactory::createItemEntity(c.type), nullptr) << "type " << c.type;
    EXPECT_EQ(InventoryFactory::createRegisteredItemEntity(c.type, 0.0, where), nullptr) << "type " << c.type;
  }
}

TEST_F(ItemEntities, AStandInSaysOnceThatTheFullCreatorIsMissing) {
  ASSERT_FALSE(hasFullItemCreator(ITEM_GREEN_CIRCUIT_BOARD));
  // Other tests make the same types, so what was already reported is forgotten first; otherwise
  // the single warning could be spent before the capture begins.
  forgetStandInReports();
  testsupport::LogCapture log;
  for (int i = 0; i < 3; ++i) ASSERT_NE(InventoryFactory::createItemEntity(ITEM_GREEN_CIRCUIT_BOARD), nullptr);
  EXPECT_EQ(log.count({"[warn ] ", "cardboard_green.png", "the full creator is missing"}), 1u);
  ASSERT_NE(InventoryFactory::createItemEntity(ITEM_BANANA), nullptr);
  EXPECT_EQ(log.count({"[warn ] ", "banana.jpg", "the full creator is missing"}), 1u) << "each type says it once";
}

TEST_F(ItemEntities, TheCreatorTableDecidesAndTheValueReachesOnlyTheSpecialCreators) {
  std::vector<double> values;
  auto recording = [&](std::uint32_t type, double value, const framework::Vector4d& position) {
    values.push_back(value);
    return createStandInItem(type, position);
  };
  // Declared after values and recording, so it is destroyed before them and the creators that
  // refer to the vector are taken out while it still exists.
  const InstalledEntityKinds kinds(stickAndBoxMadeBy(recording));
  EXPECT_TRUE(hasFullItemCreator(ITEM_STICK));

  // Three calls leave three values: the stick made with 7.5 records 7.5, createItemEntity takes no
  // value and records 0.0, and the box records 0.0 although 7.5 was passed.
  ASSERT_NE(InventoryFactory::createEntity(ITEM_STICK, 7.5, framework::Vector4d()), nullptr);
  ASSERT_NE(InventoryFactory::createItemEntity(ITEM_STICK), nullptr);
  ASSERT_NE(InventoryFactory::createEntity(ITEM_WOODEN_BOX, 7.5, framework::Vector4d()), nullptr);
  // The stick takes its mass from the value; the box's creator takes the
  // position alone.
  EXPECT_EQ(values, (std::vector<double>{7.5, 0.0, 0.0}));
}

TEST_F(ItemEntities, ARandomItemOfAGroupIsOneOfItsMembersWithValueTen) {
  std::vector<std::pair<std::uint32_t, double>> made;
  auto recording = [&](std::uint32_t type, double value, const framework::Vector4d& position) {
    made.emplace_back(type, value);
    return createStandInItem(type, position);
  };
  const InstalledEntityKinds kinds(stickAndBoxMadeBy(recording));
  // A fixed seed makes the draws repeatable, so the check that both members come up cannot fail by
  // chance on some runs.
  framework::platform::seedRandom(7);
  for (int i = 0; i < 64; ++i) ASSERT_NE(InventoryFactory::createRandomItemOfGroup(GROUP_WOOD, {}), nullptr);
  std::set<std::uint32_t> types;
  for (const auto& [type, value] : made) {
    types.insert(type);
    // The group draw passes 10 as the value, but it arrives only at the stick's creator; the box's
    // creator still sees 0.
    EXPECT_EQ(value, type == ITEM_STICK ? 10.0 : 0.0);
  }
  EXPECT_EQ(types, (std::set<std::uint32_t>{ITEM_STICK, ITEM_WOODEN_BOX})) << "both members come up in 64 draws";

  struct Case {
    std::int64_t group;
    std::set<std::int32_t> members;
  };
  // Membership follows the registry's group and not the scene type: sugar has scene type FOOD but
  // GROUP_NONE, so it is not among the food members, while fuel is.
  const Case cases[] = {{GROUP_METAL, {5, 6, 7, 8, 20}}, {GROUP_FOOD, {1, 2, 13, 14}}, {GROUP_BAD_FOOD, {15}},
                        {GROUP_WEAPON, {16, 17, 18, 19, 24}}, {GROUP_FACTORY, {21}}, {GROUP_STONE, {28}}};
  for (const Case& c : cases) {
    // Eight draws check that nothing from outside the group comes up; they need not reach each
    // member.
    for (int i = 0; i < 8; ++i) {
      const auto item = asItem(InventoryFactory::createRandomItemOfGroup(c.group, {}));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(c.members.count(item->getItemType()), 1u) << "group " << c.group << " gave " << item->getItemType();
    }
  }
  // A group number without members gives null, not some fallback item.
  for (std::int64_t empty : {0LL, 7LL, -1LL}) EXPECT_EQ(InventoryFactory::createRandomItemOfGroup(empty, {}), nullptr);
}

TEST_F(ItemEntities, AnItemEntityNamesItselfByItsIcon) {
  const auto fuel = asItem(InventoryFactory::createItemEntity(ITEM_FUEL));
  ASSERT_NE(fuel, nullptr);
  EXPECT_EQ(fuel->getImageFile(), "barrel_icon.jpg");
  // The image name is the file name without its extension.
  EXPECT_EQ(fuel->getImageName(), "barrel_icon");
  auto map = std::make_shared<framework::data::DataMap>();
  // Refusing to save must also leave the map untouched, which the next check confirms.
  EXPECT_FALSE(fuel->save("Entity_0", map)) << "the world keeps an item's type and position, not the item";
  EXPECT_TRUE(map->empty());
}

}  // namespace item_entities_test
