// Moving items between two inventories (the explore window's moves): a
// slot moves what it holds when it moves, as far as the target takes it; a
// slot that left its inventory moves nothing; each inventory announces
// once; and moves both ways at once with other changes keep every item and
// never deadlock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "game/items/InventoryData.h"
#include "tests/items/ItemsTestSupport.h"

namespace inventory_move_test {

using namespace grelk;

using InventoryMoves = itemstest::RegisteredItems;

TEST_F(InventoryMoves, ASlotMovesWhatItHoldsNowAsFarAsTheTargetTakesIt) {
  struct Case {
    const char* what;
    std::uint32_t inSlot;       // sticks in the source slot when listed
    std::uint32_t takenSince;   // taken from it before the move
    std::uint32_t targetRoom;   // sticks the target still takes
    std::uint32_t moved;
    std::uint32_t left;         // in the source afterwards
  };
  const std::vector<Case> cases = {
      {"all of it", 5, 0, 100, 5, 0},
      {"what fits", 5, 0, 2, 2, 3},
      {"what is left of it", 5, 3, 100, 2, 0},
      {"no room", 5, 0, 0, 0, 5},
      {"emptied since", 5, 5, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = std::make_shared<InventoryData>(4);
    auto target = std::make_shared<InventoryData>(2);
    source->add(c.inSlot, ITEM_STICK);
    const InventoryData::SlotPtr slot = source->getSlot(0);
    source->removeOfType(c.takenSince, ITEM_STICK);
    // The target: one slot of bananas and sticks up to the room asked for.
    target->add(10, ITEM_BANANA);
    if (c.targetRoom < 10) target->add(10 - c.targetRoom, ITEM_STICK);

    const std::uint32_t targetBefore = target->countOfType(ITEM_STICK);
    EXPECT_EQ(source->moveSlotTo(slot, *target), c.moved);
    EXPECT_EQ(target->countOfType(ITEM_STICK) - targetBefore, c.moved);
    EXPECT_EQ(source->countOfType(ITEM_STICK), c.left);
    EXPECT_EQ(source->isSlotFilled(0), c.left != 0);
  }
}

TEST_F(InventoryMoves, ASlotThatLeftItsInventoryMovesNothing) {
  auto source = std::make_shared<InventoryData>(4);
  auto target = std::make_shared<InventoryData>(4);
  source->add(5, ITEM_STICK);
  const InventoryData::SlotPtr slot = source->getSlot(0);
  ASSERT_TRUE(source->removeSlot(slot));
  ASSERT_EQ(slot->getCount(), 5u) << "the slot itself still reads its count";
  EXPECT_EQ(source->moveSlotTo(slot, *target), 0u);
  EXPECT_EQ(target->countAll(), 0u);
  // Nor does a move of an inventory into itself.
  source->add(3, ITEM_SUGAR);
  EXPECT_EQ(source->moveSlotTo(source->getSlot(0), *source), 0u);
  EXPECT_EQ(source->moveAllTo(*source), 0u);
  EXPECT_EQ(source->countAll(), 3u);
}

TEST_F(InventoryMoves, MovingEverythingKeepsWhatDoesNotFitAndAnnouncesOncePerInventory) {
  itemstest::NoticeCounter notices;
  auto storehouse = std::make_shared<InventoryData>(100);
  auto player = std::make_shared<InventoryData>(10);
  player->setNotify(true);
  storehouse->add(1000, ITEM_STICK);
  // One slot of sugar and nine full slots of sticks: no room for a stick.
  player->add(3, ITEM_SUGAR);
  player->add(90, ITEM_STICK);
  const int before = notices.count();

  EXPECT_EQ(storehouse->moveAllTo(*player), 0u);
  EXPECT_EQ(notices.count(), before) << "nothing changed, nothing announced";

  // Two free entries in the storehouse: the sugar and one slot of sticks
  // go there, the other sticks stay.
  storehouse->removeOfType(20, ITEM_STICK);
  EXPECT_EQ(player->moveAllTo(*storehouse), 13u);
  EXPECT_EQ(notices.count(), before + 1) << "the player's counts fell: one notice";
  EXPECT_EQ(notices.lastInventory(), player.get());
  EXPECT_EQ(player->countAll(), 80u);
  EXPECT_EQ(storehouse->countOfType(ITEM_SUGAR), 3u);

  // In the storehouse's order: the sugar, then one slot of sticks fill the
  // player's two free entries.
  EXPECT_EQ(storehouse->moveAllTo(*player), 13u);
  EXPECT_EQ(notices.count(), before + 2) << "one notice for the whole take";
  EXPECT_EQ(player->countOfType(ITEM_SUGAR), 3u);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 90u);
}

TEST_F(InventoryMoves, MovesBothWaysAmongOtherChangesKeepEveryItem) {
  auto left = std::make_shared<InventoryData>(20);
  auto right = std::make_shared<InventoryData>(20);
  left->add(100, ITEM_STICK);
  right->add(100, ITEM_BANANA);
  constexpr int kRounds = 300;
  std::atomic<std::uint32_t> eaten{0};

  // Each mover lists the slots first and moves them afterwards, as a window
  // does with the lines it shows.
  auto mover = [&](const std::shared_ptr<InventoryData>& from, const std::shared_ptr<InventoryData>& to) {
    for (int round = 0; round < kRounds; ++round) {
      const auto listed = from->getSlots();
      for (const auto& slot : listed)
        if (slot) from->moveSlotTo(slot, *to);
      if (round % 10 == 0) to->moveAllTo(*from);
    }
  };
  auto eater = [&] {
    for (int round = 0; round < kRounds; ++round) {
      eaten += left->removeOfType(1, ITEM_BANANA);
      eaten += right->removeOfType(1, ITEM_STICK);
    }
  };
  std::vector<std::thread> threads;
  threads.emplace_back(mover, left, right);
  threads.emplace_back(mover, right, left);
  threads.emplace_back(eater);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(left->countAll() + right->countAll() + eaten.load(), 200u);
}

}  // namespace inventory_move_test
