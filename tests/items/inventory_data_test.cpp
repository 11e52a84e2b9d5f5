// The inventory's rules: where items go, which are taken, paying recipes,
// taking bombs, what it can pay for, the notices it sends and eating.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Entity.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "tests/items/ItemsTestSupport.h"

namespace inventory_data_test {

using namespace grelk;

// The (type, count) of every entry; (0, 0) for an empty one.
std::vector<std::pair<std::int32_t, std::uint32_t>> layout(const InventoryData& data) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> entries;
  for (const auto& slot : data.getSlots())
    entries.emplace_back(slot ? slot->getItem()->getItemType() : 0, slot ? slot->getCount() : 0);
  return entries;
}

using Layout = std::vector<std::pair<std::int32_t, std::uint32_t>>;

// An inventory of exactly the given entries (type 0: an empty entry), made
// the way a saved inventory comes back.
std::shared_ptr<InventoryData> inventoryOf(const Layout& entries) {
  // Goes through load and not add, because add merges items of a type and opens the lowest free
  // entry. A layout such as {1, 10}, {0, 0}, {1, 4} needs each entry placed by its index.
  auto map = std::make_shared<framework::data::DataMap>();
  map->set("NumItems", static_cast<std::uint32_t>(entries.size()));
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // An empty entry writes no keys, as in a real save. Its index is still used up, so the entries
    // after it keep their places.
    if (entries[index].first == 0) continue;
    const int i = static_cast<int>(index);
    map->setIndexedKey("", "Count", i, entries[index].second);
    // Without a maximum the slot would load with 0 and take no more items. Ten is also where add
    // itself closes a slot and opens the next.
    map->setIndexedKey("", "MaxCount", i, std::uint32_t{10});
    map->setIndexedKey("", "Type", i, static_cast<std::uint32_t>(entries[index].first));
  }
  auto data = std::make_shared<InventoryData>(entries.size());
  data->load("", map);
  EXPECT_EQ(layout(*data), entries) << "the fixture's own layout";
  return data;
}

using InventoryRules = itemstest::RegisteredItems;

// add returns how many items it stored, which may be fewer than asked. Three entries of ten take
// 25 bananas as 10, 10 and 5; fruit then finds no free entry, and of 7 more bananas 5 fit into the
// last slot.
TEST_F(InventoryRules, AddingFillsSlotsOfTheTypeBeforeOpeningTheLowestFreeEntry) {
  auto data = std::make_shared<InventoryData>(3);
  EXPECT_EQ(data->add(25, ITEM_BANANA), 25u);
  EXPECT_EQ(layout(*data), (Layout{{1, 10}, {1, 10}, {1, 5}}));
  EXPECT_EQ(data->add(10, ITEM_FRUIT), 0u) << "no entry is free";
  EXPECT_EQ(data->add(7, ITEM_BANANA), 5u) << "only the room that is left";

  auto gaps = inventoryOf({{1, 10}, {0, 0}, {1, 4}});
  // The 3 go to entry 2, although entry 1 is free and comes earlier. Of the next 4, 3 fill entry 2
  // up to 10 and the last one opens entry 1.
  EXPECT_EQ(gaps->add(3, ITEM_BANANA), 3u);
  EXPECT_EQ(layout(*gaps), (Layout{{1, 10}, {0, 0}, {1, 7}}));
  EXPECT_EQ(gaps->add(4, ITEM_BANANA), 4u);
  EXPECT_EQ(layout(*gaps), (Layout{{1, 10}, {1, 1}, {1, 10}}));
}

TEST_F(InventoryRules, ATypeWithoutARecordIsNeverStored) {
  auto data = std::make_shared<InventoryData>(2);
  for (std::int64_t type : {0LL, 31LL, 100LL, 106LL, -1LL}) EXPECT_EQ(data->add(1, type), 0u) << "type " << type;
  EXPECT_EQ(data->countAll(), 0u);
}

TEST_F(InventoryRules, TakingByTypeEmptiesTheLowestSlotFirst) {
  // Of the 12, entry 0 gives its 10 and entry 2 gives 2, while the other type between them is
  // passed over. The next request for 5 gets the 2 that remain.
  auto data = inventoryOf({{1, 10}, {2, 3}, {1, 4}});
  EXPECT_EQ(data->removeOfType(12, ITEM_BANANA), 12u);
  EXPECT_EQ(layout(*data), (Layout{{0, 0}, {2, 3}, {1, 2}}));
  EXPECT_EQ(data->removeOfType(5, ITEM_BANANA), 2u) << "what there is";
  EXPECT_EQ(data->removeOfType(1, ITEM_SUGAR), 0u);
}

TEST_F(InventoryRules, TakingByGroupTakesOneFromEachSlotOfTheGroupInTurn) {
  struct Case {
    Layout before;
    std::uint32_t count;
    std::uint32_t taken;
    Layout after;
  };
  // Each round takes one item from every slot of the group that still holds some. Three from {5,
  // 5}, {6, 5} go as 5, 6, 5 and leave 3 and 4. In the third case type 9 is outside the group and
  // stays, and the rounds go on with type 6 alone once the single 5 is gone, so 4 of the 5 asked
  // for are taken.
  const std::vector<Case> cases = {
      {{{5, 5}, {6, 5}}, 2, 2, {{5, 4}, {6, 4}}},
      {{{5, 5}, {6, 5}}, 3, 3, {{5, 3}, {6, 4}}},
      {{{5, 1}, {9, 4}, {6, 3}}, 5, 4, {{0, 0}, {9, 4}, {0, 0}}},
      {{{5, 1}, {6, 2}}, 10, 3, {{0, 0}, {0, 0}}},
      {{{5, 5}}, 0, 0, {{5, 5}}},
  };
  for (const Case& c : cases) {
    auto data = inventoryOf(c.before);
    EXPECT_EQ(data->removeOfGroup(c.count, GROUP_METAL), c.taken);
    EXPECT_EQ(layout(*data), c.after);
  }
}

TEST_F(InventoryRules, PayingARecipeTakesAllOfItOrNothing) {
  const auto stick = InventoryFactory::getCost(ITEM_STICK).getIngredients();
  // A stick costs ten of type 3, and five are here. The unchanged layout shows that none of them
  // are spent on a recipe that can't be finished.
  auto poor = inventoryOf({{3, 5}, {10, 3}, {22, 2}});
  EXPECT_FALSE(poor->removeIngredients(stick));
  EXPECT_EQ(layout(*poor), (Layout{{3, 5}, {10, 3}, {22, 2}}));

  // Named items go first, then the group payment spreads over what is left.
  const auto refinery = InventoryFactory::getCost(ITEM_OIL_REFINERY).getIngredients();
  // The payment comes to 5 of type 14, 1 of 5, 3 of 9, 2 of 23 and 1 of 7. A group payment made
  // first could use up an item that the recipe asks for by name.
  auto rich = inventoryOf({{14, 6}, {5, 1}, {9, 4}, {23, 2}, {7, 3}});
  EXPECT_TRUE(rich->removeIngredients(refinery));
  EXPECT_EQ(layout(*rich), (Layout{{14, 1}, {0, 0}, {9, 1}, {0, 0}, {7, 2}}));
}

TEST_F(InventoryRules, CoveringACostCountsTypesAndAnyMemberOfAGroup) {
  struct Case {
    InventoryItemType result;
    Layout inventory;
    bool covered;
  };
  // Ten of type 3 cover a stick and nine don't. An axe needs a member of each of two groups: 9 or
  // 23 serves one, 5 or 7 the other, so two of type 7 leave one group unpaid. The drill's two
  // items may lie in separate entries, since counts are added up over the inventory.
  const std::vector<Case> cases = {
      {ITEM_STICK, {{3, 10}}, true},
      {ITEM_STICK, {{3, 9}}, false},
      {ITEM_AXE, {{9, 1}, {5, 1}}, true},
      {ITEM_AXE, {{23, 1}, {7, 1}}, true},
      {ITEM_AXE, {{7, 2}}, false},
      {ITEM_DRILL, {{6, 1}, {1, 1}, {6, 1}}, true},
      {ITEM_CATAPULT, {{28, 4}, {9, 1}}, false},
      // A type without a recipe is never covered, whatever the inventory holds.
      {ITEM_BANANA, {{1, 10}, {12, 10}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InventoryFactory::getCost(c.result).isCoveredBy(inventoryOf(c.inventory)), c.covered)
        << "recipe of " << c.result;
  EXPECT_FALSE(InventoryFactory::getCost(ITEM_STICK).isCoveredBy(nullptr));
}

TEST_F(InventoryRules, CraftableItemsAreTheEnabledRecipesTheInventoryCovers) {
  std::vector<InventoryItemType> found;
  InventoryFactory::findCraftableItems(std::make_shared<InventoryData>(4), found);
  EXPECT_TRUE(found.empty());
  InventoryFactory::findCraftableItems(inventoryOf({{1, 1}}), found);
  EXPECT_EQ(found, (std::vector<InventoryItemType>{ITEM_SUGAR, ITEM_BUDDY}));
  // Emptied by hand so that the next comparison doesn't depend on whether the search appends to
  // the list or replaces it.
  found.clear();
  // Two cylinders pay the bomb gun, the drill and the disabled record 105;
  // only the enabled ones are offered.
  InventoryFactory::findCraftableItems(inventoryOf({{7, 2}}), found);
  EXPECT_EQ(found, (std::vector<InventoryItemType>{ITEM_BOMB_GUN, ITEM_DRILL}));
}

TEST_F(InventoryRules, TakingABombTakesTheFirstDirtBomb) {
  itemstest::NoticeCounter notices;
  auto none = inventoryOf({{1, 3}});
  // Notices are on, so a count of 0 can only mean that a failed take announces nothing.
  none->setNotify(true);
  EXPECT_EQ(none->takeBomb(), nullptr);
  EXPECT_EQ(notices.count(), 0) << "nothing taken, nothing announced";

  auto bombs = inventoryOf({{1, 3}, {4, 1}, {4, 5}});
  const auto bomb = bombs->takeBomb();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(layout(*bombs), (Layout{{1, 3}, {0, 0}, {4, 5}}));
}

TEST_F(InventoryRules, OnlyANotifyingInventoryAnnouncesItsChanges) {
  itemstest::NoticeCounter notices;
  auto quiet = std::make_shared<InventoryData>(2);
  quiet->add(3, ITEM_BANANA);
  EXPECT_EQ(notices.count(), 0);

  auto player = std::make_shared<InventoryData>(2);
  player->setNotify(true);
  EXPECT_EQ(player->add(1, ITEM_BANANA), 1u);
  EXPECT_EQ(notices.count(), 1);
  EXPECT_EQ(notices.lastInventory(), player.get());
  EXPECT_EQ(player->removeOfType(1, ITEM_SUGAR), 0u);
  EXPECT_EQ(player->removeIngredients(InventoryFactory::getCost(ITEM_STICK).getIngredients()), false);
  EXPECT_EQ(notices.count(), 1) << "changing nothing announces nothing";
  EXPECT_EQ(player->removeOfType(1, ITEM_BANANA), 1u);
  // Only a lower bound: the last banana also empties its slot, and the test leaves open how many
  // notices that makes.
  EXPECT_GE(notices.count(), 2);
}

TEST_F(InventoryRules, AnItemDescriptionIsMadeFromItsRecord) {
  const auto piece = InventoryFactory::createInventoryDataItem(ITEM_LONG_METAL_PIECE);
  EXPECT_EQ(piece->imageName, "halv_squad_long");
  EXPECT_EQ(piece->imageExtension, ".jpg");
  EXPECT_EQ(piece->value, 150.0);
  EXPECT_EQ(piece->getGroup(), GROUP_METAL);
  EXPECT_EQ(piece->nameText, 42);
  EXPECT_EQ(InventoryFactory::createInventoryDataItem(ITEM_WOODEN_STOREHOUSE)->value, 0.0);
  EXPECT_EQ(InventoryFactory::createInventoryDataItem(ITEM_FUEL)->getImageFile(), "barrel_icon.jpg");
}

TEST_F(InventoryRules, LookupsOutsideTheInventoryGiveNothing) {
  auto data = inventoryOf({{1, 2}, {0, 0}});
  const auto slot = data->getSlot(0);
  std::size_t index = 99;
  EXPECT_TRUE(data->findSlot(slot, index));
  EXPECT_EQ(index, 0u);
  EXPECT_FALSE(data->findSlot(std::make_shared<InventoryDataSlot>(), index));
  for (std::int64_t outside : {-1LL, 2LL, 1000LL}) {
    EXPECT_EQ(data->getSlot(outside), nullptr);
    EXPECT_EQ(data->getTypeAt(outside), NO_ITEM);
    EXPECT_FALSE(data->isSlotFilled(outside));
    EXPECT_EQ(data->removeFromSlot(1, outside), 0u);
  }
  EXPECT_EQ(data->findSlotOfType(ITEM_SUGAR), InventoryData::kNoSlot);
  EXPECT_EQ(data->removeFromSlotOf(1, std::make_shared<InventoryDataSlot>()), 0u);
  EXPECT_TRUE(data->removeSlot(slot));
  // The first removal already took the slot out, so the same handle no longer names anything in
  // this inventory.
  EXPECT_FALSE(data->removeSlot(slot));
  EXPECT_EQ(data->countAll(), 0u);
}

TEST_F(InventoryRules, EatingSendsEachNonZeroPartOfTheEffectInOrder) {
  auto eater = std::make_shared<framework::Entity>(framework::Vector4d(), nullptr);
  std::vector<std::pair<int, double>> heard;
  namespace fm = framework::messages;
  eater->connect<fm::AddFuelMessage>([&](const fm::AddFuelMessage& m) { heard.emplace_back(38, m.getAmount()); });
  eater->connect<fm::HealMessage>([&](const fm::HealMessage& m) { heard.emplace_back(3, m.getAmount()); });
  eater->connect<fm::AddStrengthMessage>(
      [&](const fm::AddStrengthMessage& m) { heard.emplace_back(28, m.getAmount()); });
  struct Case {
    ItemEffect effect;
    std::vector<std::pair<int, double>> sent;
  };
  // Zero parts are skipped, but a negative one is sent: -2.0 arrives as a heal of -2.0. The third
  // case fixes the order as fuel, heal, strength.
  const std::vector<Case> cases = {
      {InventoryFactory::getRecord(ITEM_BANANA).effect, {{3, 100.0}}},
      {InventoryFactory::getRecord(ITEM_FUEL).effect, {{38, 20.0}}},
      {ItemEffect{1.5, -2.0, 3.0}, {{38, 1.5}, {3, -2.0}, {28, 3.0}}},
      {ItemEffect{}, {}},
  };
  for (const Case& c : cases) {
    heard.clear();
    applyItemEffect(c.effect, eater);
    EXPECT_EQ(heard, c.sent);
  }
  applyItemEffect(ItemEffect{1, 1, 1}, nullptr);
}

}  // namespace inventory_data_test
