// Dragging item windows over the inventory grid with the mouse, through
// the toolkit's own drag handling: a drop where the item fits moves it and
// frees its old cells; a drop where it does not fit leaves every cell,
// parent and position as it was.
#include <gtest/gtest.h>

#include <string>

#include "gui/DragDropToolkit.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventoryReceiver;
using guitest::occupancy;

// Four cells of 100 pixels from (100, 100): cell c spans x 100 + 100 c to
// 200 + 100 c, y 100 to 200; its centre is (150 + 100 c, 150).
CEGUI::Vector2f centreOfCell(int column, float top = 100.0f) {
  return CEGUI::Vector2f(150.0f + 100.0f * static_cast<float>(column), top + 50.0f);
}

class InventoryDragTest : public ::testing::Test {
 protected:
  guitest::DragDropScreen screen;
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1);
};

TEST_F(InventoryDragTest, ADropOnAFreeCellMovesTheItemAndFreesItsOldCell) {
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));

  screen.drag(centreOfCell(0), centreOfCell(2), false);
  ASSERT_TRUE(item.isBeingDragged());
  EXPECT_EQ(item.getCurrentDropTarget(), &receiver);
  EXPECT_TRUE(item.isDropTargetValid());
  screen.release();

  EXPECT_FALSE(item.isBeingDragged());
  EXPECT_EQ(occupancy(receiver), "0010");
  EXPECT_EQ(item.getParent(), &receiver);
  EXPECT_EQ(item.receiverColumn(), 2);
  EXPECT_EQ(item.receiverRow(), 0);
  // The drag ends at the new cell, not back where it started.
  EXPECT_EQ(item.getPosition(), CEGUI::UVector2(CEGUI::UDim(0.5f, 0.0f), CEGUI::UDim(0.0f, 0.0f)));
  EXPECT_FLOAT_EQ(item.getUnclippedOuterRect().get().left(), 300.0f);

  // And it can be picked up again from there.
  screen.drag(centreOfCell(2), centreOfCell(1));
  EXPECT_EQ(occupancy(receiver), "0100");
  EXPECT_EQ(item.receiverColumn(), 1);
}

TEST_F(InventoryDragTest, ADropWhereTheItemDoesNotFitLeavesEverythingAsItWas) {
  InventoryItem& wide = screen.makeItem(2, 1);
  InventoryItem& other = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(wide, 0, 0));
  ASSERT_TRUE(receiver.placeItem(other, 3, 0));
  const CEGUI::UVector2 wideAt = wide.getPosition();
  const CEGUI::UVector2 otherAt = other.getPosition();

  struct RefusedDrop {
    const char* what;
    CEGUI::Vector2f to;  // where the pointer lets go, holding the left cell's centre
  };
  const RefusedDrop refused[] = {
      {"over the other item (columns 2 and 3)", centreOfCell(2)},
      {"over the other item itself", centreOfCell(3)},
      {"past the grid's right edge", CEGUI::Vector2f(550.0f, 150.0f)},
      {"left of the grid", CEGUI::Vector2f(60.0f, 150.0f)},
      {"below the grid", CEGUI::Vector2f(150.0f, 260.0f)},
  };
  for (const RefusedDrop& drop : refused) {
    SCOPED_TRACE(drop.what);
    screen.drag(centreOfCell(0), drop.to, false);
    ASSERT_TRUE(wide.isBeingDragged());
    EXPECT_FALSE(wide.isDropTargetValid());
    screen.release();

    EXPECT_FALSE(wide.isBeingDragged());
    EXPECT_EQ(occupancy(receiver), "1101");
    EXPECT_EQ(wide.getParent(), &receiver);
    EXPECT_EQ(wide.receiverColumn(), 0);
    EXPECT_EQ(wide.getPosition(), wideAt);
    EXPECT_EQ(other.getParent(), &receiver);
    EXPECT_EQ(other.receiverColumn(), 3);
    EXPECT_EQ(other.getPosition(), otherAt);
  }
}

TEST_F(InventoryDragTest, AForeignDragContainerIsNotTaken) {
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 3, 0));
  CEGUI::Window* foreign = CEGUI::WindowManager::getSingleton().createWindow("DragContainer");
  screen.root().addChild(foreign);
  foreign->setPosition(guitest::pixelsAt(100.0f, 300.0f));
  foreign->setSize(guitest::pixelSize(100.0f, 100.0f));
  const CEGUI::UVector2 startedAt = foreign->getPosition();

  screen.drag(CEGUI::Vector2f(150.0f, 350.0f), centreOfCell(1), false);
  ASSERT_TRUE(static_cast<CEGUI::DragContainer*>(foreign)->isBeingDragged());
  EXPECT_EQ(static_cast<CEGUI::DragContainer*>(foreign)->getCurrentDropTarget(), &receiver);
  screen.release();

  EXPECT_EQ(occupancy(receiver), "0001");
  EXPECT_EQ(foreign->getParent(), &screen.root());
  EXPECT_EQ(foreign->getPosition(), startedAt);
}

TEST_F(InventoryDragTest, AWideItemMovesOntoCellsItPartlyHoldsItself) {
  InventoryItem& wide = screen.makeItem(2, 1);
  ASSERT_TRUE(receiver.placeItem(wide, 0, 0));
  screen.drag(centreOfCell(0), centreOfCell(1));
  EXPECT_EQ(occupancy(receiver), "0110");
  EXPECT_EQ(wide.receiverColumn(), 1);
}

TEST_F(InventoryDragTest, ADragToAnotherReceiverMovesTheItemThere) {
  InventoryReceiver& lower = screen.addReceiver(100.0f, 300.0f, 4, 1);
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 1, 0));

  screen.drag(centreOfCell(1), centreOfCell(3, 300.0f));
  EXPECT_EQ(occupancy(receiver), "0000");
  EXPECT_EQ(occupancy(lower), "0001");
  EXPECT_EQ(item.getParent(), &lower);
  EXPECT_FALSE(receiver.isChild(&item));
  EXPECT_EQ(item.receiverColumn(), 3);
}

TEST_F(InventoryDragTest, TheItemAnswersThePointerOnlyOverItsSolidCells) {
  InventoryItem& corner = screen.makeItem(2, 1);
  corner.setCellSolid(1, 0, false);
  ASSERT_TRUE(receiver.placeItem(corner, 0, 0));
  EXPECT_TRUE(corner.isHit(centreOfCell(0)));
  EXPECT_FALSE(corner.isHit(centreOfCell(1)));
  EXPECT_FALSE(corner.isHit(centreOfCell(2)));

  // Pressing over the empty cell does not pick the item up.
  screen.drag(centreOfCell(1), centreOfCell(3));
  EXPECT_EQ(corner.receiverColumn(), 0);
  EXPECT_EQ(occupancy(receiver), "1000");
}

}  // namespace
