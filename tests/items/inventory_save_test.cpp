// An inventory's save keys, its way back from them, and what a damaged file
// does to it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/DataMap.h"
#include "game/items/InventoryData.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace inventory_save_test {

using namespace grelk;
using framework::data::DataMap;

using InventorySaving = itemstest::RegisteredItems;

TEST_F(InventorySaving, OnlyFilledEntriesWriteKeysAndComeBackAtTheirIndexes) {
  auto data = std::make_shared<InventoryData>(4);
  data->add(14, ITEM_BANANA);  // entries 0 (10) and 1 (4)
  data->add(2, ITEM_STONE);    // entry 2
  data->add(1, ITEM_AXE);      // entry 3
  // Emptying entry 0 at once and entry 2 one item at a time leaves gaps before the filled entries
  // 1 and 3. Those must keep their indexes, because the save keys are named after them.
  data->removeFromSlot(10, 0);
  data->removeFromSlot(1, 2);
  data->removeFromSlot(1, 2);
  ASSERT_EQ(data->getTypeAt(1), ITEM_BANANA);
  ASSERT_EQ(data->getTypeAt(3), ITEM_AXE);

  auto map = std::make_shared<DataMap>();
  ASSERT_TRUE(data->save("Entity_3", map));
  std::vector<std::string> keys;
  for (const auto& entry : map->getEntries()) keys.push_back(entry.first);
  // The whole list is compared, so a key written for the empty entry 0 or 2 would fail the test.
  EXPECT_EQ(keys, (std::vector<std::string>{"Entity_3/Count_1", "Entity_3/Count_3", "Entity_3/MaxCount_1",
                                            "Entity_3/MaxCount_3", "Entity_3/NumItems", "Entity_3/Type_1",
                                            "Entity_3/Type_3"}));
  // NumItems is the number of entries, empty ones included, and not the 5 items held.
  EXPECT_EQ(map->getOr<std::uint32_t>("Entity_3/NumItems", 0), 4u);
  EXPECT_EQ(map->getOr<std::uint32_t>("Entity_3/Count_1", 0), 4u);
  EXPECT_EQ(map->getOr<std::uint32_t>("Entity_3/MaxCount_3", 0), 10u);
  EXPECT_EQ(map->getOr<std::uint32_t>("Entity_3/Type_3", 0), static_cast<std::uint32_t>(ITEM_AXE));

  auto loaded = std::make_shared<InventoryData>(4);
  // Four full slots of sugar are in the way, so the test sees whether load clears the entries for
  // which the map has no keys.
  loaded->add(40, ITEM_SUGAR);
  ASSERT_TRUE(loaded->load("Entity_3", map));
  EXPECT_EQ(loaded->getSlotCount(), 4u);
  EXPECT_FALSE(loaded->isSlotFilled(0));
  EXPECT_FALSE(loaded->isSlotFilled(2));
  EXPECT_EQ(loaded->getTypeAt(1), ITEM_BANANA);
  EXPECT_EQ(loaded->getSlot(1)->getCount(), 4u);
  EXPECT_EQ(loaded->getTypeAt(3), ITEM_AXE);
  EXPECT_EQ(loaded->countOfType(ITEM_SUGAR), 0u);
  // The map holds counts, maxima and types but no entity, so load has to make one for the slot
  // from its type.
  EXPECT_NE(loaded->getSlot(3)->getItem()->entity, nullptr) << "every slot keeps an entity of its type";
}

TEST_F(InventorySaving, ASlotLoadedWithoutItsMaximumTakesNoMoreItems) {
  auto map = std::make_shared<DataMap>();
  map->set("NumItems", std::uint32_t{1});
  map->set("Count_0", std::uint32_t{3});
  map->set("Type_0", std::uint32_t{ITEM_STICK});
  auto data = std::make_shared<InventoryData>(1);
  data->load("", map);
  ASSERT_EQ(data->countOfType(ITEM_STICK), 3u);
  // A missing maximum reads as 0. The 3 sticks are kept although they exceed it, but the slot
  // counts as full and the inventory has no other entry.
  EXPECT_EQ(data->getSlot(0)->getMaxCount(), 0u);
  EXPECT_EQ(data->add(1, ITEM_STICK), 0u);
  EXPECT_FALSE(data->hasRoomFor(ITEM_STICK));
}

// What a damaged or foreign file may hold, and what comes of it.
struct DamagedCase {
  const char* what;
  std::function<void(DataMap&)> write;
  // Slots the inventory has after the load; a file can lower the number but not raise it.
  std::size_t entries;
  std::uint32_t bananas;  // entry 0 holds this many bananas afterwards
  const char* warning;    // a piece of the "[warn ] " line; empty: none
};

TEST_F(InventorySaving, ADamagedFileLoadsSafelyAndSaysWhatItLeftOut) {
  // The sound base of each case: three entries with 4 bananas in entry 0. Each case then adds or
  // overwrites keys, so the bananas show that damage elsewhere doesn't cost a good entry.
  auto goodEntry = [](DataMap& map) {
    map.set("NumItems", std::uint32_t{3});
    map.set("Count_0", std::uint32_t{4});
    map.set("MaxCount_0", std::uint32_t{10});
    map.set("Type_0", std::uint32_t{ITEM_BANANA});
  };
  const std::vector<DamagedCase> cases = {
      {"a type past the table",
       [&](DataMap& map) {
         goodEntry(map);
         map.set("Count_1", std::uint32_t{2});
         map.set("Type_1", std::uint32_t{4000000});
       },
       3, 4, "no item type 4000000"},
      {"a type without a record",
       [&](DataMap& map) {
         goodEntry(map);
         map.set("Count_2", std::uint32_t{2});
         map.set("Type_2", std::uint32_t{50});
       },
       3, 4, "no item type 50"},
      {"a negative count written as unsigned",
       [&](DataMap& map) {
         goodEntry(map);
         // All 32 bits set, read as a signed number, give -1, which is how the warning names it.
         map.set("Count_1", std::uint32_t{0xFFFFFFFFu});
         map.set("Type_1", std::uint32_t{ITEM_SUGAR});
       },
       3, 4, "count -1"},
      {"a negative count of the wrong type",
       [&](DataMap& map) {
         goodEntry(map);
         map.set("Count_1", std::int32_t{-3});
         map.set("Type_1", std::uint32_t{ITEM_SUGAR});
       },
       3, 4, "Count_1"},
      {"a count of 0",
       [&](DataMap& map) {
         goodEntry(map);
         // An empty entry is saved without keys, so a written 0 is treated as damage.
         map.set("Count_1", std::uint32_t{0});
         map.set("Type_1", std::uint32_t{ITEM_SUGAR});
       },
       3, 4, "count 0"},
      {"more entries than the inventory has",
       [&](DataMap& map) {
         goodEntry(map);
         // The million is refused and the inventory stays at its own 3 entries. Entry 5 then lies
         // past the end, so its sugar is not stored.
         map.set("NumItems", std::uint32_t{1000000});
         map.set("Count_5", std::uint32_t{2});
         map.set("Type_5", std::uint32_t{ITEM_SUGAR});
       },
       3, 4, "NumItems is 1000000"},
      {"a count of the wrong type for the number of entries",
       [&](DataMap& map) {
         goodEntry(map);
         map.set("NumItems", std::string("three"));
       },
       3, 4, "NumItems"},
      {"fewer entries than the inventory has", [&](DataMap& map) {
         goodEntry(map);
         // One entry is fewer than the 3 the inventory was made with, so it shrinks to 1 without
         // complaint.
         map.set("NumItems", std::uint32_t{1});
       },
       1, 4, ""},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_shared<DataMap>();
    c.write(*map);
    testsupport::LogCapture log;
    auto data = std::make_shared<InventoryData>(3);
    ASSERT_TRUE(data->load("", map));
    EXPECT_EQ(data->getSlotCount(), c.entries);
    EXPECT_EQ(data->countOfType(ITEM_BANANA), c.bananas);
    EXPECT_EQ(data->countAll(), c.bananas) << "nothing else came in";
    if (*c.warning) {
      // Exactly one line with both pieces: the fault is reported, and not repeated.
      EXPECT_EQ(log.count({"[warn ] ", c.warning}), 1u);
    } else {
      // A stand-in item may say once that its creator is missing; nothing
      // else may warn about a sound file.
      EXPECT_EQ(log.count("[warn ] "), log.count("the full creator is missing"));
    }
  }
}

}  // namespace inventory_save_test
