// Which cell of a grid lies under a screen point, and how big a cell is:
// the edges of the grid's rectangle are truncated to whole pixels for the
// bounds, a point on the right or bottom edge is outside, and a grid
// without cells has no cell under any point.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/gui/dragdrop/InventoryBase.h"

namespace {

class GridOver : public grelk::gui::InventoryBase {
 public:
  GridOver(CEGUI::Rectf rect, std::int32_t columns, std::int32_t rows) : m_Rect(rect) { setGridSize(columns, rows); }
  CEGUI::Rectf gridPixelRect() const override { return m_Rect; }

 private:
  CEGUI::Rectf m_Rect;
};

struct PixelCase {
  float at;
  std::int32_t cell;
};

TEST(InventoryGridPixelsTest, ColumnsAndRowsUnderAPoint) {
  // Four columns of 100 pixels from x 100 to 500; two rows of 50 from y 20 to 120.
  const GridOver grid(CEGUI::Rectf(100.0f, 20.0f, 500.0f, 120.0f), 4, 2);
  const PixelCase columns[] = {{99.9f, -1}, {100.0f, 0},  {199.9f, 0},   {200.0f, 1},
                               {499.9f, 3}, {500.0f, -1}, {5000.0f, -1}, {-300.0f, -1}};
  for (const PixelCase& c : columns) EXPECT_EQ(grid.columnAtPixel(c.at), c.cell) << "x " << c.at;
  const PixelCase rows[] = {{19.0f, -1}, {20.0f, 0}, {69.9f, 0}, {70.0f, 1}, {119.9f, 1}, {120.0f, -1}};
  for (const PixelCase& c : rows) EXPECT_EQ(grid.rowAtPixel(c.at), c.cell) << "y " << c.at;
}

TEST(InventoryGridPixelsTest, FractionalEdgesAreTruncatedForTheBounds) {
  // Left 10.9 counts from pixel 10; right 20.1 ends before pixel 20.
  const GridOver grid(CEGUI::Rectf(10.9f, 0.0f, 20.1f, 10.0f), 1, 1);
  EXPECT_EQ(grid.columnAtPixel(10.0f), 0);
  EXPECT_EQ(grid.columnAtPixel(9.9f), -1);
  EXPECT_EQ(grid.columnAtPixel(20.0f), -1);
  // 19.95 lies inside; measured from the truncated left edge in cells of
  // the exact width (9.2) it would compute a second column of a
  // one-column grid: it is the last one.
  EXPECT_EQ(grid.columnAtPixel(19.95f), 0);
}

TEST(InventoryGridPixelsTest, CellSizeIsTheRectangleDividedByTheCells) {
  const GridOver grid(CEGUI::Rectf(100.0f, 20.0f, 500.0f, 120.0f), 4, 2);
  EXPECT_EQ(grid.cellPixelSize(), CEGUI::Sizef(100.0f, 50.0f));
}

TEST(InventoryGridPixelsTest, AGridWithoutCellsHasNoCellAnywhere) {
  const GridOver grid(CEGUI::Rectf(0.0f, 0.0f, 100.0f, 100.0f), 0, 0);
  EXPECT_EQ(grid.columnAtPixel(50.0f), -1);
  EXPECT_EQ(grid.rowAtPixel(50.0f), -1);
  EXPECT_EQ(grid.cellPixelSize(), CEGUI::Sizef(0.0f, 0.0f));
}

}  // namespace
