// Where items may go in the inventory grid: inside it, and with no solid
// cell over an occupied one; what placing, moving and detaching do to the
// cells, the parents and the item windows' positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/DragDropToolkit.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventoryReceiver;
using guitest::occupancy;

struct PlacementCase {
  const char* what;
  std::int32_t width;
  std::int32_t height;
  std::int32_t column;
  std::int32_t row;
  bool fits;
  const char* cellsAfter;  // the 4 by 2 grid after placeItem
};

// A 4 by 2 grid holding one 1 by 1 item at column 1, row 0.
const PlacementCase kPlacements[] = {
    {"free cell", 1, 1, 0, 0, true, "1100/0000"},
    {"free cell below the other item", 1, 1, 1, 1, true, "0100/0100"},
    {"taken cell", 1, 1, 1, 0, false, "0100/0000"},
    {"wide item over the taken cell", 2, 1, 0, 0, false, "0100/0000"},
    {"wide item against the right edge", 2, 1, 2, 0, true, "0111/0000"},
    {"wide item on the last column", 2, 1, 3, 0, false, "0100/0000"},
    {"tall item against the bottom edge", 1, 2, 0, 0, true, "1100/1000"},
    {"tall item on the last row", 1, 2, 0, 1, false, "0100/0000"},
    {"left of the grid", 1, 1, -1, 0, false, "0100/0000"},
    {"above the grid", 1, 1, 0, -1, false, "0100/0000"},
    {"right of the grid", 1, 1, 4, 0, false, "0100/0000"},
    {"below the grid", 1, 1, 0, 2, false, "0100/0000"},
    {"bottom-right corner", 1, 1, 3, 1, true, "0100/0001"},
    {"block filling the rest", 2, 2, 2, 0, true, "0111/0011"},
    {"item larger than the grid", 5, 1, 0, 1, false, "0100/0000"},
    {"item covering the whole grid", 4, 2, 0, 0, false, "0100/0000"},
};

class InventoryPlacementTest : public ::testing::Test {
 protected:
  guitest::DragDropScreen screen;
};

TEST_F(InventoryPlacementTest, AnItemFitsOnlyInsideTheGridOnFreeCells) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.what);
    // A grid of its own for each case, on the one screen.
    InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 2);
    ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 1, 0));
    InventoryItem& item = screen.makeItem(c.width, c.height);

    EXPECT_EQ(receiver.canPlaceItem(item, c.column, c.row), c.fits);
    EXPECT_EQ(occupancy(receiver), "0100/0000") << "the test alone changes nothing";
    EXPECT_EQ(receiver.placeItem(item, c.column, c.row), c.fits);
    EXPECT_EQ(occupancy(receiver), c.cellsAfter);
    if (c.fits) {
      EXPECT_EQ(item.getParent(), &receiver);
      EXPECT_EQ(item.receiverColumn(), c.column);
      EXPECT_EQ(item.receiverRow(), c.row);
    } else {
      EXPECT_EQ(item.getParent(), nullptr);
      EXPECT_EQ(item.receiverColumn(), -1);
      EXPECT_EQ(item.receiverRow(), -1);
    }
  }
}

TEST_F(InventoryPlacementTest, APlacedItemTakesItsCellsPositionAndSizeInGridUnits) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 2);
  InventoryItem& item = screen.makeItem(2, 1);
  ASSERT_TRUE(receiver.placeItem(item, 1, 1));
  EXPECT_EQ(item.getPosition(), CEGUI::UVector2(CEGUI::UDim(0.25f, 0.0f), CEGUI::UDim(0.5f, 0.0f)));
  EXPECT_EQ(item.getSize(), CEGUI::USize(CEGUI::UDim(0.5f, 0.0f), CEGUI::UDim(0.5f, 0.0f)));
  // On the screen: the receiver's cells are 100 pixels square.
  const CEGUI::Rectf onScreen = item.getUnclippedOuterRect().get();
  EXPECT_FLOAT_EQ(onScreen.left(), 200.0f);
  EXPECT_FLOAT_EQ(onScreen.top(), 200.0f);
  EXPECT_FLOAT_EQ(onScreen.getWidth(), 200.0f);
  EXPECT_FLOAT_EQ(onScreen.getHeight(), 100.0f);
}

TEST_F(InventoryPlacementTest, AnItemDoesNotCollideWithItself) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1);
  InventoryItem& item = screen.makeItem(2, 1);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  // Its own cell, and one step over onto a cell it holds itself.
  EXPECT_TRUE(receiver.canPlaceItem(item, 0, 0));
  EXPECT_TRUE(receiver.canPlaceItem(item, 1, 0));
  // The test put its cells back, whatever the answer.
  EXPECT_FALSE(receiver.canPlaceItem(item, 3, 0));
  EXPECT_EQ(occupancy(receiver), "1100");

  ASSERT_TRUE(receiver.placeItem(item, 1, 0));
  EXPECT_EQ(occupancy(receiver), "0110");
  ASSERT_TRUE(receiver.placeItem(item, 1, 0));
  EXPECT_EQ(occupancy(receiver), "0110");
  EXPECT_EQ(item.getParent(), &receiver);
}

TEST_F(InventoryPlacementTest, AnEmptyCellOfAnItemMayLieOverAnotherItemsSolidCell) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 3, 2);
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 1, 0));
  // An L of three cells, its top-right cell empty.
  InventoryItem& corner = screen.makeItem(2, 2);
  corner.setCellSolid(1, 0, false);
  EXPECT_TRUE(receiver.placeItem(corner, 0, 0));
  EXPECT_EQ(occupancy(receiver), "110/110");
  // Taking the L out leaves the other item's cell occupied.
  receiver.detachItem(corner);
  EXPECT_EQ(occupancy(receiver), "010/000");
}

TEST_F(InventoryPlacementTest, MovingAnItemToAnotherReceiverFreesItsCellsInTheFirst) {
  InventoryReceiver& first = screen.addReceiver(0.0f, 0.0f, 3, 1);
  InventoryReceiver& second = screen.addReceiver(0.0f, 200.0f, 3, 1);
  InventoryItem& item = screen.makeItem(2, 1);
  ASSERT_TRUE(first.placeItem(item, 1, 0));
  ASSERT_TRUE(second.placeItem(item, 0, 0));
  EXPECT_EQ(occupancy(first), "000");
  EXPECT_EQ(occupancy(second), "110");
  EXPECT_EQ(item.getParent(), &second);
  EXPECT_FALSE(first.isChild(&item));
}

TEST_F(InventoryPlacementTest, OnlyTheHoldingReceiverDetachesAnItem) {
  InventoryReceiver& holder = screen.addReceiver(0.0f, 0.0f, 3, 1);
  InventoryReceiver& other = screen.addReceiver(0.0f, 200.0f, 3, 1);
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(holder.placeItem(item, 2, 0));

  other.detachItem(item);
  EXPECT_EQ(item.getParent(), &holder);
  EXPECT_EQ(item.receiverColumn(), 2);
  EXPECT_EQ(occupancy(holder), "001");

  holder.detachItem(item);
  EXPECT_EQ(item.getParent(), nullptr);
  EXPECT_EQ(item.receiverColumn(), -1);
  EXPECT_EQ(item.receiverRow(), -1);
  EXPECT_EQ(occupancy(holder), "000");
  // Detached, not destroyed: it can be placed again.
  EXPECT_TRUE(holder.placeItem(item, 0, 0));
  EXPECT_EQ(occupancy(holder), "100");
}

TEST_F(InventoryPlacementTest, ResizingAReceiverFreesItsCellsAndKeepsItsItems) {
  InventoryReceiver& receiver = screen.addReceiver(0.0f, 0.0f, 4, 1);
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 3, 0));
  receiver.setGridSize(2, 1);
  EXPECT_EQ(occupancy(receiver), "00");
  EXPECT_EQ(item.getParent(), &receiver);
  // The item now lies beyond the smaller grid: moving it still works.
  EXPECT_TRUE(receiver.placeItem(item, 0, 0));
  EXPECT_EQ(occupancy(receiver), "10");
}

TEST_F(InventoryPlacementTest, AGridWithoutCellsTakesNothing) {
  InventoryReceiver& receiver = screen.addReceiver(0.0f, 0.0f, 0, 0);
  InventoryItem& shapeless = screen.makeItem(0, 0);
  EXPECT_FALSE(receiver.placeItem(shapeless, 0, 0));
  EXPECT_FALSE(receiver.placeItem(screen.makeItem(1, 1), 0, 0));
  EXPECT_EQ(shapeless.getParent(), nullptr);
}

TEST_F(InventoryPlacementTest, AnItemsShapeAnswersOnlyInsideItsGrid) {
  InventoryItem& item = screen.makeItem(2, 1);
  EXPECT_TRUE(item.isCellSolid(0, 0));
  EXPECT_TRUE(item.isCellSolid(1, 0));
  EXPECT_THROW(item.isCellSolid(2, 0), std::out_of_range);
  EXPECT_THROW(item.isCellSolid(0, 1), std::out_of_range);
}

}  // namespace
