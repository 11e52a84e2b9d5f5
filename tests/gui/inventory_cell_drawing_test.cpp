// What the grid windows draw: every receiver cell in opaque black, an
// item's solid cells in green (red while dragged where it does not fit),
// each with a one-pixel margin, and nothing without a known "BlockImage".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/DragDropToolkit.h"
#include "gui/RecordingImage.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventoryReceiver;

using guitest::drawnBy;
using DrawnCells = std::vector<guitest::RecordedDraw>;

const CEGUI::String kBlockImage("DragDropTest/Block");

class InventoryCellDrawingTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the image is registered once the screen
  // exists.
  InventoryCellDrawingTest() { guitest::RecordingImage::ensure(kBlockImage); }

  guitest::DragDropScreen screen;
};

TEST_F(InventoryCellDrawingTest, TheReceiverDrawsEveryCellBlackWithAMargin) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 3, 2, 40.0f);
  // One cell is occupied on purpose: the grid has to draw it like the free ones, giving 3 * 2 = 6
  // draws.
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 1, 1));
  receiver.setUserString("BlockImage", kBlockImage);

  const DrawnCells drawn = drawnBy(receiver);
  ASSERT_EQ(drawn.size(), 6u) << "occupied and free cells alike";
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Cells are expected row by row. Draw 4 is column 1, row 1, so its 40-pixel cell starts at 40,
    // 40 and the drawn area runs from 41, 41 to 79, 79.
    const float x = static_cast<float>(i % 3);
    const float y = static_cast<float>(i / 3);
    // In the window's own coordinates: the cell less one pixel all round.
    EXPECT_EQ(drawn[i].area, CEGUI::Rectf(x * 40.0f + 1.0f, y * 40.0f + 1.0f, x * 40.0f + 39.0f, y * 40.0f + 39.0f))
        << "cell " << i;
    // Alpha, red, green, blue from the highest byte down: full alpha and no colour.
    EXPECT_EQ(drawn[i].colour, 0xFF000000u);
    EXPECT_TRUE(drawn[i].monochrome);
    EXPECT_FALSE(drawn[i].clipped);
  }
}

TEST_F(InventoryCellDrawingTest, AnItemDrawsOnlyItsSolidCellsInGreen) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1, 50.0f);
  InventoryItem& item = screen.makeItem(3, 1);
  // Makes a hole in the middle, so that cells 0 and 2 remain. With the receiver's 50-pixel cells
  // they span 0 to 50 and 100 to 150, less a pixel at each side.
  item.setCellSolid(1, 0, false);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  item.setUserString("BlockImage", kBlockImage);

  const DrawnCells drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].area, CEGUI::Rectf(1.0f, 1.0f, 49.0f, 49.0f));
  EXPECT_EQ(drawn[1].area, CEGUI::Rectf(101.0f, 1.0f, 149.0f, 49.0f));
  for (const guitest::RecordedDraw& cell : drawn) EXPECT_EQ(cell.colour, 0xFF00FF00u);
}

TEST_F(InventoryCellDrawingTest, ADraggedItemIsRedOnlyWhereItWouldNotFit) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1);
  InventoryItem& item = screen.makeItem(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  // Fills the last column, so the drag passes beside an occupied cell and still ends on a free
  // one.
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 3, 0));
  item.setUserString("BlockImage", kBlockImage);

  // Goes from the centre of column 0 to the centre of column 2. The final false keeps the button
  // down, so the item is drawn in mid-drag.
  screen.drag(CEGUI::Vector2f(150.0f, 150.0f), CEGUI::Vector2f(350.0f, 150.0f), false);
  DrawnCells drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFF00FF00u) << "over a free cell";

  // The grid covers y 100 to 200, so at y 400 the pointer has left it.
  screen.moveTo(CEGUI::Vector2f(350.0f, 400.0f));
  drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFFFF0000u) << "over no receiver";
  screen.release();

  // Back in place and not dragged: green again, whatever the last validity.
  drawn = drawnBy(item);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].colour, 0xFF00FF00u);
}

TEST_F(InventoryCellDrawingTest, WithoutAKnownBlockImageNothingIsDrawn) {
  // Two separate cases: the user string is missing, or it names an image the toolkit does not
  // know. The second needs a check before the lookup, because the toolkit's image manager throws
  // for unknown names.
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 2, 1);
  EXPECT_TRUE(drawnBy(receiver).empty()) << "no user string";
  receiver.setUserString("BlockImage", "DragDropTest/NoSuchImage");
  EXPECT_TRUE(drawnBy(receiver).empty()) << "an image nobody made";
}

}  // namespace
