// The component's handlers, the explore window and the inventory window
// change and read one inventory from different threads: every operation
// runs whole, and a notice handler that reads the inventory again does not
// deadlock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "game/items/InventoryData.h"
#include "tests/items/ItemsTestSupport.h"

namespace inventory_threads_test {

using namespace grelk;

using InventoryThreads = itemstest::RegisteredItems;

TEST_F(InventoryThreads, ChangesFromSeveralThreadsKeepEveryItem) {
  itemstest::NoticeCounter notices;
  auto data = std::make_shared<InventoryData>(20);
  data->setNotify(true);
  constexpr int kRounds = 300;
  std::atomic<std::uint32_t> added{0};
  std::atomic<std::uint32_t> removed{0};
  std::atomic<bool> stop{false};

  auto trader = [&](InventoryItemType type) {
    for (int round = 0; round < kRounds; ++round) {
      added += data->add(3, type);
      removed += data->removeOfType(2, type);
    }
  };
  // The windows' side: reads every slot while they change, and pays recipes.
  auto reader = [&] {
    while (!stop.load()) {
      std::uint32_t seen = 0;
      for (const auto& slot : data->getSlots())
        if (slot) seen += slot->getCount();
      EXPECT_LE(seen, 200u) << "no more than 20 slots of 10";
      if (data->removeIngredients(InventoryFactory::getCost(ITEM_SUGAR).getIngredients())) removed += 1;
    }
  };
  std::vector<std::thread> threads;
  threads.emplace_back(trader, ITEM_BANANA);
  threads.emplace_back(trader, ITEM_STICK);
  threads.emplace_back(trader, ITEM_FUEL);
  std::thread watcher(reader);
  for (auto& thread : threads) thread.join();
  stop = true;
  watcher.join();

  EXPECT_EQ(data->countAll(), added.load() - removed.load());
  EXPECT_GT(notices.count(), 0);
}

TEST_F(InventoryThreads, ANoticeHandlerMayReadAndChangeTheInventory) {
  itemstest::NoticeCounter notices;
  auto data = std::make_shared<InventoryData>(2);
  data->setNotify(true);
  std::uint32_t countInHandler = 0;
  auto processing = Gamestate::get().getProcessing();
  auto connection = processing->getDispatcher().connect<UpdateInventoryWindowCountMessage>(
      [&](const UpdateInventoryWindowCountMessage& message) {
        countInHandler = message.getInventory()->countAll();
        // The window moves one banana on: a nested change.
        if (countInHandler == 5) message.getInventory()->removeOfType(1, ITEM_BANANA);
      });
  data->add(5, ITEM_BANANA);
  connection.disconnect();
  EXPECT_EQ(data->countOfType(ITEM_BANANA), 4u);
  EXPECT_EQ(countInHandler, 4u) << "the nested change announced itself too";
}

}  // namespace inventory_threads_test
